// particle_pass.cpp: collecting and drawing particles and ball trails.
#include "platform/render/particle_pass.h"

#include <algorithm>

#include "platform/effects/effect_registry.h"
#include "platform/effects/particle_system.h"
#include "platform/render/render_constants.h"
#include "platform/render/shaders.h"

namespace hs::render {

namespace {

// How much a particle adds light rather than covering: warm, saturated, bright colours glow.
float GlowOf(const Rgba& c) {
  const float bright = std::max({c.r, c.g, c.b});
  const float dull = std::min({c.r, c.g, c.b});
  return Clamp01((bright - 0.55f) * 2.5f) * Clamp01((bright - dull) * 3.0f + 0.2f);
}

}  // namespace

bool ParticlePass::Init(std::string& error) {
  program_ = LinkProgram(shaders::kParticleVertex, shaders::kParticleFragment, "particle", error);
  if (!program_) return false;
  viewProj_ = glGetUniformLocation(program_, "uViewProj");
  right_ = glGetUniformLocation(program_, "uRight");
  up_ = glGetUniformLocation(program_, "uUp");

  // A quad of two triangles from corner offsets, instanced per particle.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &corners_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, BufferOffset(0));
  buffer_.Create();
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), BufferOffset(offsetof(Instance, pos)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), BufferOffset(offsetof(Instance, color)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), BufferOffset(offsetof(Instance, glow)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
  return true;
}

void ParticlePass::Collect(Engine& engine, const TrailSet& trails) {
  instances_.clear();
  trails.ForEach([&](const Trail& t) {
    for (int i = 1; i < t.count; ++i) {
      const float k = 1.0f - static_cast<float>(i) / static_cast<float>(t.count);
      const Vec3 a = t.points[i];
      instances_.push_back({{a.x, a.y, a.z},
                            t.size * (kTrailTailSize + kTrailSizeRamp * k),
                            {t.color.r, t.color.g, t.color.b, kTrailAlpha * k},
                            t.glow});
    }
  });
  const EffectRegistry* registry = EffectRegistry::Find(engine);
  if (!registry) return;
  registry->particleSystems.ForEach([&](const ParticleSystem& ps) {
    for (const Particle& p : ps.particles()) {
      if (p.color.a <= kInvisibleAlpha || p.size <= 0) continue;
      const Vec3 w = ps.WorldPosition(p);
      instances_.push_back({{w.x, w.y, w.z}, p.size, {p.color.r, p.color.g, p.color.b, p.color.a}, GlowOf(p.color)});
    }
  });
}

void ParticlePass::Draw(const SceneView& view, FrameStats& stats) {
  if (instances_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, view.viewProj.m);
  glUniform3f(right_, view.right.x, view.right.y, view.right.z);
  glUniform3f(up_, view.up.x, view.up.y, view.up.z);
  glBindVertexArray(vao_);
  buffer_.Upload(GL_ARRAY_BUFFER, instances_.data(), instances_.size() * sizeof(Instance));
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(instances_.size()));
  ++stats.drawCalls;
  stats.particles = static_cast<int>(instances_.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace hs::render
