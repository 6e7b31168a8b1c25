// gl_context.cpp: shader programs, streamed buffers, the offscreen target and pixel read-back.
#include "platform/render/gl_context.h"

#include <algorithm>
#include <cstring>

#include "platform/render/renderer.h"

namespace hs::render {

namespace {

GLuint CompileShader(GLenum type, const char* source, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint LinkProgram(const char* vs, const char* fs, const char* name, std::string& error) {
  GLuint v = CompileShader(GL_VERTEX_SHADER, vs, error);
  if (!v) {
    error = std::string(name) + " " + error;
    return 0;
  }
  GLuint f = CompileShader(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    error = std::string(name) + " " + error;
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string(name) + " program: " + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// ---- streamed buffers ---------------------------------------------------------------------------

StreamBuffer::~StreamBuffer() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void StreamBuffer::Create() {
  if (!buffer_) glGenBuffers(1, &buffer_);
}

void StreamBuffer::Upload(GLenum target, const void* data, size_t bytes) {
  glBindBuffer(target, buffer_);
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  // Orphaning: a fresh store each frame, so the upload never waits for last frame's draws.
  glBufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// ---- offscreen target and read-back ------------------------------------------------------------

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

OffscreenTarget::~OffscreenTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteFramebuffers(1, &framebuffer_);
}

void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom-up; images are stored top-down.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> line(row);
  for (int r = 0; r < height / 2; ++r) {
    uint8_t* a = &pixels[static_cast<size_t>(r) * row];
    uint8_t* b = &pixels[static_cast<size_t>(height - 1 - r) * row];
    std::memcpy(line.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, line.data(), row);
  }
  return pixels;
}

}  // namespace hs::render
