// gl_context.h: the renderer's GL plumbing: programs, streamed buffers and the read-back.
//
// Every pass builds its programs with LinkProgram and streams its per-frame data through a
// StreamBuffer, which orphans the store each frame (so the driver never waits for the previous
// frame's draws) and grows by doubling, so that a steady frame allocates nothing on either side.
// OffscreenTarget and ReadPixels (declared in renderer.h) live in gl_context.cpp too.
//
// Needs a current GL ES 3.0 context.
#pragma once

#include <cstddef>
#include <string>

#include "platform/render/gl.h"

namespace hs::render {

// A linked program from two sources, or 0 with the reason in `error` (which names `name`).
[[nodiscard]] GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                                 std::string& error);

// A byte offset into the bound buffer, as the GL entry points take it.
[[nodiscard]] inline const void* BufferOffset(size_t bytes) noexcept { return reinterpret_cast<const void*>(bytes); }

class StreamBuffer {
 public:
  StreamBuffer() = default;
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  void Create();
  [[nodiscard]] GLuint id() const noexcept { return buffer_; }
  // Binds the buffer to `target` and replaces its contents with `bytes` bytes of `data`.
  void Upload(GLenum target, const void* data, size_t bytes);

 private:
  GLuint buffer_ = 0;
  size_t capacity_ = 0;
};

}  // namespace hs::render
