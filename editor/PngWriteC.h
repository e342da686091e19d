#pragma once

// C side of the PNG encoder; keeps libpng's setjmp/longjmp inside C frames.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Writes width × height pixels packed A·2^24 + R·2^16 + G·2^8 + B (rows top
// to bottom, `stride` pixels apart) as an 8-bit RGBA PNG file. Returns 1 on
// success, 0 on any failure (the file may then be incomplete). Prints nothing.
int tamblor_png_write(const char* path, const uint32_t* pixels, int width, int height, int stride);

#ifdef __cplusplus
}
#endif
