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
# The compiler reads the list, but neither the build nor ccache sees it as an
# input: a copy named after its contents changes the command line with them.
file(MD5 ${CMAKE_CURRENT_LIST_DIR}/coverage-ignore.txt tamblor_ignore_hash)
set(tamblor_ignore_list ${CMAKE_BINARY_DIR}/coverage-ignore-${tamblor_ignore_hash}.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/coverage-ignore.txt ${tamblor_ignore_list} COPYONLY)
string(APPEND tamblor_sanitize " -fsanitize-coverage-ignorelist=${tamblor_ignore_list}")
set(CMAKE_C_FLAGS_INIT "-O1 -g ${tamblor_sanitize}")
set(CMAKE_CXX_FLAGS_INIT "-O1 -g ${tamblor_sanitize}")
set(tamblor_sanitize_link "-fsanitize=address,undefined -shared-libasan -Wl,-rpath,${tamblor_sanitizer_dir}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${tamblor_sanitize_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${tamblor_sanitize_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${tamblor_sanitize_link}")
