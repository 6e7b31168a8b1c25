// gl.h: the one place that names the GL headers. The renderer speaks OpenGL ES 3.0 (WebGL 2 in the
// browser), so the same calls and the same GLSL ES 3.00 shaders run on the desktop and on the web.
#pragma once

#include <GLES3/gl3.h>
