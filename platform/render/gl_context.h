// gl_context.h: the renderer's GL plumbing: programs, streamed buffers and the read-back.
//
// Every pass builds its programs with LinkProgram (or StartProgram, then FinishProgram) and
// streams its per-frame data through a StreamBuffer, which keeps its store and grows it by
// doubling, so that a steady frame allocates nothing on either side; it is written once a frame,
// before that frame's draws.
// OffscreenTarget and ReadPixels (declared in renderer.h) live in gl_context.cpp too.
//
// Needs a current GL ES 3.0 context.
#pragma once

#include <cstddef>
#include <string>

#include "platform/render/gl.h"

namespace hs::render {

// Sets the C library's heap to keep freed memory mapped. Mesa's software rasteriser allocates the
// frame's binned triangles (tens of megabytes with a crowd on screen) and frees them every frame;
// with the default settings the heap gives that memory back to the system each time and takes it
// again page by page, a third of the drawing thread's time. Call once, before the first frame;
// does nothing where the C library has no such settings.
void KeepFreedHeapMapped() noexcept;

// A program whose sources are compiled and linked, its result not asked for yet. Asking (any
// status query) waits for the driver, which in a browser works in another process: starting every
// program before asking about any lets that work overlap the caller's own.
struct PendingProgram {
  GLuint program = 0, vertex = 0, fragment = 0;
};
[[nodiscard]] PendingProgram StartProgram(const char* vertexSource, const char* fragmentSource);
// The linked program, or 0 with the reason in `error` (which names `name` and the stage that failed).
[[nodiscard]] GLuint FinishProgram(const PendingProgram& pending, const char* name, std::string& error);

// Both at once: a linked program from two sources, or 0 with the reason in `error`.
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
