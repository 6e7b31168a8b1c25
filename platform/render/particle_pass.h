// particle_pass.h: particles and ball trails, all in one instanced draw of camera-facing soft discs.
//
// Particles come from the engine's EffectRegistry (the enabled particle systems, in the order they
// were enabled); trails from the scene pass's TrailSet. Warm, bright particles (fire, sparks,
// blasts) add light, dull ones (dust, smoke) cover. Drawn after the scene, before the HUD.
//
// Needs a current GL ES 3.0 context.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/gl_context.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_view.h"
#include "platform/render/trails.h"

namespace hs::render {

class ParticlePass {
 public:
  ParticlePass() = default;
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  [[nodiscard]] bool Init(std::string& error);
  void Collect(Engine& engine, const TrailSet& trails);
  void Draw(const SceneView& view, FrameStats& stats);

 private:
  struct Instance {
    float pos[3];
    float size;
    float color[4];
    float glow;
  };

  GLuint program_ = 0;
  GLint viewProj_ = -1, right_ = -1, up_ = -1;
  GLuint vao_ = 0, corners_ = 0;
  StreamBuffer buffer_;
  std::vector<Instance> instances_;
};

}  // namespace hs::render
