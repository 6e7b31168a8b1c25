// stb_impl.cpp: the one translation unit that compiles the stb single-file library the renderer
// uses (PNG writing, on the desktop only). Built without warnings: the code is not ours to tidy.
// Glyphs are baked at build time (tools/font_bake), so no TrueType code ships.
#ifndef __EMSCRIPTEN__
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#endif
