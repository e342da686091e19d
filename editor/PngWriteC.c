/*
 * Writes packed pixels to a PNG file through libpng. tamblor_png_write checks the arguments, opens
 * the file and creates the structs, and encode does the writing under a setjmp. Cleanup follows in
 * one place, whether encode succeeded, failed or was not reached.
 */
#include "editor/PngWriteC.h"

#include <png.h>
#include <setjmp.h>
#include <stdio.h>

#include "editor/PngSilentHandlers.h"

/* Survives a longjmp because it lives in the caller's frame. */
typedef struct {
  png_structp png;
  png_infop info;
  FILE* file;
} EncodeState;

static int encode(EncodeState* s, const uint32_t* pixels, int width, int height, int stride) {
  if (setjmp(png_jmpbuf(s->png))) return 0;
  png_init_io(s->png, s->file);
  png_set_IHDR(s->png, s->info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(s->png, 9);
  png_write_info(s->png, s->info);
  png_set_bgr(s->png); /* a little-endian A·2^24 + ... word is B, G, R, A in memory */
  /* stride counts pixels, not bytes: with a stride of 128, row 2 starts at pixels + 256. */
  for (int y = 0; y < height; ++y) png_write_row(s->png, (png_const_bytep)(pixels + (size_t)y * (size_t)stride));
  png_write_end(s->png, NULL);
  return 1;
}

int tamblor_png_write(const char* path, const uint32_t* pixels, int width, int height, int stride) {
  if (!path || !pixels || width <= 0 || height <= 0 || stride < width) return 0;
  EncodeState state = {NULL, NULL, NULL};
  state.file = fopen(path, "wb");
  if (!state.file) return 0;
  int ok = 0;
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, png_silent_error, png_silent_warning);
  if (state.png) state.info = png_create_info_struct(state.png);
  if (state.info) ok = encode(&state, pixels, width, height, stride);
  png_destroy_write_struct(&state.png, state.info ? &state.info : NULL);
  /* Buffered data may reach the disk only at fclose, so an error here turns a finished encode into
     a failure. */
  if (fclose(state.file) != 0) ok = 0;
  return ok;
}
