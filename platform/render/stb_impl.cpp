// stb_impl.cpp: the one translation unit that compiles the stb single-file libraries the renderer
// uses (TrueType glyphs, PNG writing). Built without warnings: the code is not ours to tidy.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#ifndef __EMSCRIPTEN__
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#endif
