/*
 * Decodes a PNG in memory into one block of 32-bit pixels. tamblor_png_decode checks the signature
 * and creates the libpng structs, decode_into does the reading under a setjmp, and release then
 * frees the structs and the row table on success and failure alike. The pixels reach the caller
 * only when decode_into returns 1.
 */
#include "editor/PngReadC.h"

#include <png.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

#include "editor/PngSilentHandlers.h"

/* Largest edge accepted; keeps a hostile header from asking for gigabytes. */
enum { kMaxEdge = 16384 };

typedef struct {
  const unsigned char* data;
  size_t size;
  size_t offset;
} MemoryReader;

static void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
  MemoryReader* reader = (MemoryReader*)png_get_io_ptr(png);
  /* offset never passes size, so this subtraction cannot wrap, while offset + length could.
     png_error does not return, so the copy below is skipped. */
  if (reader->size - reader->offset < length) png_error(png, "truncated");
  memcpy(out, reader->data + reader->offset, length);
  reader->offset += length;
}

/* Everything that must survive a longjmp lives in this struct, not in locals. */
typedef struct {
  png_structp png;
  png_infop info;
  uint32_t* pixels;
  png_bytep* rows;
} DecodeState;

static void release(DecodeState* s) {
  /* The pixels are not freed here: the caller returns them on success and frees them on failure. */
  png_destroy_read_struct(&s->png, s->info ? &s->info : NULL, NULL);
  free(s->rows);
}

static int decode_into(DecodeState* s, MemoryReader* reader, int* width, int* height) {
  /* An error in the calls below comes back here with a non-zero value and ends the decode; buffers
     already stored in s are still found by the caller. */
  if (setjmp(png_jmpbuf(s->png))) return 0;

  png_set_read_fn(s->png, reader, read_from_memory);
  png_set_user_limits(s->png, kMaxEdge, kMaxEdge);
  png_read_info(s->png, s->info);

  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(s->png, s->info, &w, &h, &depth, &colour, NULL, NULL, NULL);

  /* Together these settings bring each colour type to four 8-bit channels: palettes, low-depth
     greys and transparency chunks are expanded, and the filler adds opaque alpha where there is
     none. */
  png_set_expand(s->png);
  png_set_strip_16(s->png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s->png);
  png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(s->png); /* B, G, R, A in memory: one little-endian A·2^24 + ... word */
  png_set_interlace_handling(s->png);
  png_read_update_info(s->png, s->info);
  /* The row table below assumes four bytes per pixel, so a width of 100 must report 400 bytes; a
     longer row would overrun its slot. */
  if (png_get_rowbytes(s->png, s->info) != (size_t)w * 4) return 0;

  s->pixels = (uint32_t*)malloc((size_t)w * h * 4);
  s->rows = (png_bytep*)malloc(sizeof(png_bytep) * h);
  if (!s->pixels || !s->rows) return 0;
  for (png_uint_32 y = 0; y < h; ++y) s->rows[y] = (png_bytep)(s->pixels + (size_t)y * w);
  png_read_image(s->png, s->rows);
  png_read_end(s->png, NULL);

  *width = (int)w;
  *height = (int)h;
  return 1;
}

uint32_t* tamblor_png_decode(const unsigned char* data, size_t size, int* width, int* height) {
  if (!data || size < 8 || png_sig_cmp((png_const_bytep)data, 0, 8) != 0) return NULL;

  MemoryReader reader = {data, size, 0};
  DecodeState state = {NULL, NULL, NULL, NULL};
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, png_silent_error, png_silent_warning);
  if (!state.png) return NULL;
  state.info = png_create_info_struct(state.png);
  if (!state.info) {
    release(&state);
    return NULL;
  }

  const int ok = decode_into(&state, &reader, width, height);
  release(&state);
  if (ok) return state.pixels;
  free(state.pixels);
  return NULL;
}
