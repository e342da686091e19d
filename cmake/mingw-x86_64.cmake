# 64-bit Windows with the MinGW-w64 posix-thread compilers.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TAMBLOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(TAMBLOR_WINDOWS_ARCH x86_64-win)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
