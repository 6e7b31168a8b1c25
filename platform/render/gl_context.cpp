// gl_context.cpp: shader programs, streamed buffers, the offscreen target and pixel read-back.
#include "platform/render/gl_context.h"

#include <algorithm>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/render/renderer.h"

namespace hs::render {

namespace {

GLuint StartShader(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// A shader's info log, read only after a failure.
std::string CompileLog(GLuint shader) {
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  return log;
}

bool Compiled(GLuint shader) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  return ok != 0;
}

}  // namespace

void KeepFreedHeapMapped() noexcept {
#if defined(__GLIBC__)
  // Blocks up to 32 MB come from the heap rather than a mapping of their own, and up to 512 MB
  // of free memory at its top stays mapped.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}

PendingProgram StartProgram(const char* vs, const char* fs) {
  PendingProgram p;
  p.vertex = StartShader(GL_VERTEX_SHADER, vs);
  p.fragment = StartShader(GL_FRAGMENT_SHADER, fs);
  p.program = glCreateProgram();
  glAttachShader(p.program, p.vertex);
  glAttachShader(p.program, p.fragment);
  glLinkProgram(p.program);
  return p;
}

GLuint FinishProgram(const PendingProgram& p, const char* name, std::string& error) {
  // One wait for the driver: a program links only if both shaders compiled, so their own status
  // is asked only to say which failed.
  GLint linked = 0;
  glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
  if (!linked) {
    if (!Compiled(p.vertex)) {
      error = std::string(name) + " vertex shader: " + CompileLog(p.vertex);
    } else if (!Compiled(p.fragment)) {
      error = std::string(name) + " fragment shader: " + CompileLog(p.fragment);
    } else {
      char log[2048] = {};
      glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
      error = std::string(name) + " program: " + log;
    }
  }
  // Attached shaders go with their program: deleted now, freed when it is.
  glDeleteShader(p.vertex);
  glDeleteShader(p.fragment);
  if (linked) return p.program;
  glDeleteProgram(p.program);
  return 0;
}

GLuint LinkProgram(const char* vs, const char* fs, const char* name, std::string& error) {
  return FinishProgram(StartProgram(vs, fs), name, error);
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
  // The store is replaced only to grow. A fresh store every frame (orphaning) costs the software
  // rasteriser an allocation, page faults and a heap trim per frame (a third of the drawing
  // thread's time with a crowd on screen) and costs WebGL a zero-filled store; each buffer is
  // written once a frame, before the frame's draws that read it, when last frame's have finished.
  if (bytes > capacity_) {
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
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
