#ifndef TAMBLOR_EDITOR_PNG_SILENT_HANDLERS_H
#define TAMBLOR_EDITOR_PNG_SILENT_HANDLERS_H

/* libpng's error and warning handlers for our C codec files: nothing is
   printed; an error jumps back to the setjmp of the function that created the
   png struct, which then reports failure. */

#include <png.h>

static void png_silent_error(png_structp png, png_const_charp message) {
  (void)message;
  png_longjmp(png, 1);
}

static void png_silent_warning(png_structp png, png_const_charp message) {
  (void)png;
  (void)message;
}

#endif
