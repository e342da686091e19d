# The fuzz build: clang with coverage for libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in every object, the module included. The
# sanitizer runtime is the shared one, so that the dlopened module and the
# fuzzer executable share a single copy; executables find it by their rpath.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)

execute_process(COMMAND clang++ -print-file-name=libclang_rt.asan-x86_64.so
                OUTPUT_VARIABLE tamblor_asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(tamblor_sanitizer_dir "${tamblor_asan_runtime}" DIRECTORY)

set(tamblor_sanitize "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
# The functions libFuzzer is not told about: CoverageIgnore.cmake.
set(CMAKE_C_FLAGS_INIT "-O1 -g ${tamblor_sanitize}")
set(CMAKE_CXX_FLAGS_INIT "-O1 -g ${tamblor_sanitize}")
set(tamblor_sanitize_link "-fsanitize=address,undefined -shared-libasan -Wl,-rpath,${tamblor_sanitizer_dir}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${tamblor_sanitize_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${tamblor_sanitize_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${tamblor_sanitize_link}")
