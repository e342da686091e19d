#pragma once

// C side of the PNG decoder: libpng reports errors with longjmp, so every
// setjmp/longjmp stays inside C frames and never crosses C++ code.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Decodes a PNG held in memory into malloc'ed pixels packed A·2^24 + R·2^16 +
// G·2^8 + B, rows top to bottom. Returns the pixels (free them with free()) and
// fills width and height, or returns NULL for anything that is not a complete,
// valid PNG. Prints nothing.
uint32_t* tamblor_png_decode(const unsigned char* data, size_t size, int* width, int* height);

#ifdef __cplusplus
}
#endif
