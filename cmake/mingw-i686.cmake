# 32-bit Windows with the MinGW-w64 posix-thread compilers. SSE2 arithmetic
# (not the x87 unit) so that doubles round and denormals behave as on x86_64.
set(CMAKE_SYSTEM_PROCESSOR X86)
set(TAMBLOR_MINGW_TRIPLE i686-w64-mingw32)
set(TAMBLOR_WINDOWS_ARCH x86-win)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
