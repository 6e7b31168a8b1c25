// scene_pass.cpp: collecting, sorting and drawing the mesh parts and their contact shadows.
#include "platform/render/scene_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_constants.h"
#include "platform/render/shaders.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/visual_registry.h"

namespace hs::render {

namespace {

constexpr int kInstanceAttributes = 6;  // vec4s of MeshInstance, at locations 3..8
constexpr GLuint kFirstInstanceAttribute = 3;

int PatternFor(MeshShape shape) {
  switch (shape) {
    case MeshShape::Ball: return shaders::kPatternBall;
    case MeshShape::Box: return shaders::kPatternBox;
    case MeshShape::Cylinder: return shaders::kPatternBands;
    case MeshShape::Plane: return shaders::kPatternFloor;
    default: return shaders::kPatternNone;
  }
}

// The radius of the shape's bounding sphere in its unit frame, from its instance scale.
float BoundingRadius(MeshShape shape, const ShapeScale& s) {
  if (shape == MeshShape::Torus) return s.x + s.y;
  return 0.5f * std::max({std::fabs(s.x), std::fabs(s.y) + s.w, std::fabs(s.z)});
}

// The radius of the shape's round outline (what the detail step must keep round).
float RoundRadius(MeshShape shape, const ShapeScale& s) {
  switch (shape) {
    case MeshShape::Torus: return s.x + s.y;
    case MeshShape::Sphere: return 0.5f * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    default: return 0.5f * std::fabs(s.x);
  }
}

float LargestAxis(const Mat4& m) {
  return std::max({Length(m.MultiplyVector({1, 0, 0})), Length(m.MultiplyVector({0, 1, 0})),
                   Length(m.MultiplyVector({0, 0, 1}))});
}

bool IsLargeSurface(MeshShape shape, const ShapeScale& s, float axis, bool seeThrough) {
  if (seeThrough || (shape != MeshShape::Plane && shape != MeshShape::Box)) return false;
  return std::max({std::fabs(s.x), std::fabs(s.z), shape == MeshShape::Box ? std::fabs(s.y) : 0.0f}) * axis >=
         kLargeSurfaceSize;
}

// A box drawn as a line: its two thinner sides (a speed line's cross-section; a pane of glass has
// only one thin side and is kept) narrower than kSeeThroughMinPixels where it stands. Its largest
// scale is taken, so that a box is kept rather than dropped when in doubt.
bool IsSubPixelLine(MeshShape shape, const ShapeScale& s, float axis, Vec3 centre, const SceneView& view) {
  if (shape != MeshShape::Box) return false;
  float side[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  std::sort(std::begin(side), std::end(side));
  return view.PixelsAcross(centre, side[1] * axis) < kSeeThroughMinPixels;
}

// m * Translation(t), without the product: only the last column changes.
Mat4 Translated(const Mat4& m, Vec3 t) {
  Mat4 r = m;
  for (int row = 0; row < 4; ++row)
    r.At(row, 3) = m.At(row, 0) * t.x + m.At(row, 1) * t.y + m.At(row, 2) * t.z + m.At(row, 3);
  return r;
}

// m * the part's own turn, skipped when it has none (most parts).
Mat4 Turned(const Mat4& m, Vec3 euler) {
  if (euler.x == 0 && euler.y == 0 && euler.z == 0) return m;
  return m * Mat4::TRS({}, Quat::Euler(euler), {1, 1, 1});
}

// The part's model matrix: its object's world pose, the figure's pose and its own swing.
Mat4 PartMatrix(const MeshRenderer& part, const Mat4& world, const Figure* fig) {
  Mat4 m;
  if (fig && fig->animated && part.role != AnimRole::None && part.role != AnimRole::Body) {
    const Vec3 joint = JointOf(part.role, part.offset, part.size);
    const Pose pp = fig->PartSwing(part.role);
    m = Translated(Translated(world, joint) *
                       Mat4::TRS(pp.translate, Quat::Euler(pp.euler), {pp.scale, pp.scale, pp.scale}),
                   part.offset - joint);
  } else {
    m = Translated(world, part.offset);
  }
  m = Turned(m, part.rotation);
  return fig && fig->animated ? fig->adjust * m : m;
}

MeshInstance InstanceOf(const MeshRenderer& part, const Mat4& m, const ShapeScale& s, const Figure* fig) {
  MeshInstance inst;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) inst.row[r * 4 + c] = m.At(r, c);
  inst.scale[0] = s.x;
  inst.scale[1] = s.y;
  inst.scale[2] = s.z;
  inst.scale[3] = s.w;
  inst.color[0] = part.color.r;
  inst.color[1] = part.color.g;
  inst.color[2] = part.color.b;
  inst.color[3] = part.color.a;
  inst.material[0] = std::max(part.emissive, fig ? fig->HitFlash() : 0.0f);
  inst.material[1] = part.metallic;
  inst.material[2] = part.roughness;
  inst.material[3] = static_cast<float>(PatternFor(part.shape));
  return inst;
}

// Whose shadow a part's would be: its figure's, when it is part of one (the parts of a game figure
// sit on objects of their own under the animated one), else its own object's.
uint64_t ShadowOwner(const MeshRenderer& part, const Figure* fig) {
  return fig ? fig->owner : part.objectId().Key();
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

ScenePass::PendingPrograms ScenePass::StartPrograms() {
  PendingPrograms pending;
  pending[0] = StartProgram(shaders::kMeshVertex, shaders::kMeshFragment);
  for (int pattern = 0; pattern < shaders::kPatternCount; ++pattern) {
    const std::string vs = shaders::LitSource(shaders::kLitVertex, pattern);
    const std::string fs = shaders::LitSource(shaders::kLitFragment, pattern);
    pending[1 + pattern] = StartProgram(vs.c_str(), fs.c_str());
  }
  pending[kPrograms - 1] = StartProgram(shaders::kShadowVertex, shaders::kShadowFragment);
  return pending;
}

bool ScenePass::FinishPrograms(const PendingPrograms& pending, std::string& error) {
  GLuint* ids[kPrograms];
  ids[0] = &full_.id;
  for (int pattern = 0; pattern < shaders::kPatternCount; ++pattern) ids[1 + pattern] = &lit_[pattern].id;
  ids[kPrograms - 1] = &shadowProgram_;
  bool linked = true;
  for (int i = 0; i < kPrograms; ++i) {
    // All are finished, even after a failure; the first failure is the one told.
    const char* name = i == 0 ? "mesh" : i == kPrograms - 1 ? "shadow" : "lit";
    std::string programError;
    *ids[i] = FinishProgram(pending[i], name, programError);
    if (!*ids[i] && linked) {
      error = programError;
      linked = false;
    }
  }
  if (!linked) return false;
  auto locate = [](Program* p) {
    p->viewProj = glGetUniformLocation(p->id, "uViewProj");
    p->torus = glGetUniformLocation(p->id, "uTorus");
    p->cameraPos = glGetUniformLocation(p->id, "uCameraPos");
    p->lightDir = glGetUniformLocation(p->id, "uLightDir");
    p->sunColor = glGetUniformLocation(p->id, "uSunColor");
    p->sky = glGetUniformLocation(p->id, "uSky");
    p->ground = glGetUniformLocation(p->id, "uGround");
    p->fogColor = glGetUniformLocation(p->id, "uFogColor");
    p->fog = glGetUniformLocation(p->id, "uFogRange");
    p->eye = glGetUniformLocation(p->id, "uEye");
  };
  locate(&full_);
  for (Program& p : lit_) locate(&p);
  shadowViewProj_ = glGetUniformLocation(shadowProgram_, "uViewProj");
  return true;
}

void ScenePass::BuildShapes() {
  instances_.Create();
  for (int s = 0; s < kShapeCount; ++s) {
    const auto shape = static_cast<MeshShape>(s);
    const int steps = (shape == MeshShape::Box || shape == MeshShape::Plane) ? 1 : kDetailSteps;
    MeshData all;
    GpuShape& g = shapes_[s];
    for (int d = 0; d < kDetailSteps; ++d) {
      if (d >= steps) {  // shapes with one step draw it at every step
        g.first[d] = g.first[0];
        g.count[d] = g.count[0];
        continue;
      }
      const MeshData m = BuildMesh(shape, d);
      const auto base = static_cast<uint16_t>(all.vertices.size());
      g.first[d] = static_cast<GLsizei>(all.indices.size());
      g.count[d] = static_cast<GLsizei>(m.indices.size());
      all.vertices.insert(all.vertices.end(), m.vertices.begin(), m.vertices.end());
      for (uint16_t i : m.indices) all.indices.push_back(static_cast<uint16_t>(base + i));
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.vertices.size() * sizeof(MeshVertex)),
                 all.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), BufferOffset(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), BufferOffset(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), BufferOffset(offsetof(MeshVertex, cap)));
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.indices.size() * sizeof(uint16_t)),
                 all.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    for (int a = 0; a < kInstanceAttributes; ++a) {
      glEnableVertexAttribArray(kFirstInstanceAttribute + static_cast<GLuint>(a));
      glVertexAttribDivisor(kFirstInstanceAttribute + static_cast<GLuint>(a), 1);
    }
  }

  // Shadows: the plane's quad with a disc per instance.
  const GpuShape& plane = shapes_[static_cast<int>(MeshShape::Plane)];
  shadowBuffer_.Create();
  glGenVertexArrays(1, &shadowVao_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, plane.vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), BufferOffset(0));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, plane.ibo);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_.id());
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), BufferOffset(0));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
}

bool ScenePass::Init(std::string& error) {
  // Every program is started before any is asked about, and the shapes are built meanwhile: the
  // driver (in a browser, another process) compiles while this thread makes the meshes.
  const PendingPrograms pending = StartPrograms();
  glFlush();  // a browser sends its GL commands on only when asked to, or at its next wait
  BuildShapes();
  return FinishPrograms(pending, error);
}

// ---- collecting ---------------------------------------------------------------------------------

void ScenePass::NoteBodies(const FigureTable& figures) {
  bodies_.Clear();
  const VisualRegistry* registry = VisualRegistry::Find(*engine_);
  if (!registry) return;
  registry->meshes.ForEach([&](const MeshRenderer& part) {
    bool fresh = false;
    if (part.role == AnimRole::Body)
      bodies_.Insert(ShadowOwner(part, figures.Find(part.gameObject())), fresh) = true;
  });
}

void ScenePass::Collect(const Engine& engine, const SceneView& view, const FigureTable& figures, TrailSet& trails) {
  engine_ = &engine;
  for (auto& shape : parts_)
    for (auto& step : shape)
      for (auto& light : step)
        for (Bucket& b : light) b.Clear();
  for (Bucket& b : surfaces_) b.Clear();
  shadows_.clear();
  const VisualRegistry* registry = VisualRegistry::Find(engine);
  sibling_ = {};
  if (registry) {
    NoteBodies(figures);
    registry->meshes.ForEach([&](const MeshRenderer& part) {
      if (!part.gameObject().isBeingDestroyed()) AddPart(part, view, figures, trails);
    });
  }
  trails.Forget(view.frame);
  Sort(view);
}

void ScenePass::AddPart(const MeshRenderer& part, const SceneView& view, const FigureTable& figures,
                        TrailSet& trails) {
  // A figure's parts sit side by side under one model object and come one after another: its
  // world matrix and figure are worked out once for them all.
  const Transform& own = part.transform();
  const Transform* parent = own.parent();
  const Figure* fig = figures.Own(part.gameObject());
  Mat4 world;
  if (parent) {
    if (parent != sibling_.parent) sibling_ = {parent, parent->localToWorld(), figures.Find(parent->gameObject())};
    if (!fig) fig = sibling_.figure;
    world = sibling_.world * Mat4::TRS(own.localPosition(), own.localRotation(), own.localScale());
  } else {
    world = own.localToWorld();
  }
  const Mat4 m = PartMatrix(part, world, fig);
  const ShapeScale s = ScaleForShape(part.shape, part.size);
  const Vec3 centre = m.MultiplyPoint({0, 0, 0});
  const float axis = LargestAxis(m);
  if (!view.Visible(centre, BoundingRadius(part.shape, s) * axis * kCullMargin)) return;

  const bool seeThrough = part.color.a < 0.999f;
  if (seeThrough && IsSubPixelLine(part.shape, s, axis, centre, view)) return;
  const auto shape = static_cast<size_t>(part.shape);
  Bucket* bucket = nullptr;
  if (IsLargeSurface(part.shape, s, axis, seeThrough)) {
    bucket = &surfaces_[shape];
  } else {
    const float radius = view.PixelsAcross(centre, RoundRadius(part.shape, s) * axis);
    const Lighting light = radius < kVertexLitBelowPixels ? kPerVertex : kPerPixel;
    const int step = DetailStepFor(part.shape, radius, light == kPerVertex ? kVertexLitLodErrorPixels : kLodErrorPixels);
    bucket = &parts_[shape][static_cast<size_t>(step)][light][seeThrough ? kSeeThrough : kOpaque];
  }
  bucket->parts.push_back(InstanceOf(part, m, s, fig));
  AddShadow(part, centre, fig);

  // Balls in flight leave a short trail.
  if (part.shape == MeshShape::Ball) {
    const bool glows = part.emissive > kGlowingEmissive;
    trails.Note(part.objectId().Key(), centre, glows ? part.color : Color{1, 1, 1, 1}, glows ? 1.0f : kPlainTrailGlow,
                std::fabs(part.size.x * part.transform().lossyScale().x), view.frame);
  }
}

void ScenePass::AddShadow(const MeshRenderer& part, Vec3 centre, const Figure* fig) {
  // A contact shadow under each figure's body and each loose object (balls, coins, barrels). A
  // figure (an object, or an animated one with its parts below it, that has a body part) casts one
  // shadow, from its body; a loose object casts one per part.
  if (!part.castShadow || part.shape == MeshShape::Plane) return;
  if (part.role != AnimRole::Body && (part.role != AnimRole::None || bodies_.Find(ShadowOwner(part, fig)))) return;
  const Vec3 lossy = part.transform().lossyScale();
  const float footprint = std::max(std::fabs(part.size.x * lossy.x), std::fabs(part.size.z * lossy.z));
  const float height = std::max(centre.y, 0.0f);
  // Higher up, the shadow grows fainter and softer; far above the floor it is not worth a quad.
  if (footprint <= kShadowMinFootprint || height >= kShadowMaxHeight) return;
  const float fade = 1.0f / (1.0f + height * kShadowFadePerUnit);
  shadows_.push_back({centre.x, centre.z, footprint * (kShadowRadiusShare + kShadowGrowthPerUnit * height),
                      kShadowStrength * fade * part.color.a});
}

void ScenePass::Sort(const SceneView& view) {
  // Opaque parts near to far, so that the depth test spares the pixels hidden behind them (the
  // court in front of the ground around it, the wall in front of the court); see-through parts far
  // to near, so that they blend over what is behind them.
  auto sortBucket = [&](Bucket& b, bool nearFirst) {
    b.order.resize(b.parts.size());
    for (size_t i = 0; i < b.parts.size(); ++i) {
      const MeshInstance& p = b.parts[i];
      const float dx = p.row[3] - view.eye.x, dy = p.row[7] - view.eye.y, dz = p.row[11] - view.eye.z;
      const float d = dx * dx + dy * dy + dz * dz;
      b.order[i] = {nearFirst ? d : -d, static_cast<uint32_t>(i)};
    }
    std::sort(b.order.begin(), b.order.end());
  };
  for (auto& shape : parts_)
    for (auto& step : shape)
      for (auto& light : step) {
        sortBucket(light[kOpaque], true);
        sortBucket(light[kSeeThrough], false);
      }
  for (Bucket& b : surfaces_) sortBucket(b, true);
  Upload();
}

void ScenePass::Upload() {
  // All instances go up in one buffer: opaque parts, surfaces, then see-through parts.
  upload_.clear();
  auto append = [&](Bucket& b) {
    b.offset = upload_.size();
    for (const auto& [depth, index] : b.order) upload_.push_back(b.parts[index]);
  };
  for (auto& shape : parts_)
    for (auto& step : shape)
      for (auto& light : step) append(light[kOpaque]);
  for (Bucket& b : surfaces_) append(b);
  for (auto& shape : parts_)
    for (auto& step : shape)
      for (auto& light : step) append(light[kSeeThrough]);
  instances_.Upload(GL_ARRAY_BUFFER, upload_.data(), upload_.size() * sizeof(MeshInstance));
}

// ---- drawing ------------------------------------------------------------------------------------

void ScenePass::UseProgram(const Program& p, const SceneView& view) const {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProj.m);
  glUniform3f(p.cameraPos, view.eye.x, view.eye.y, view.eye.z);
  glUniform3f(p.eye, view.eye.x, view.eye.y, view.eye.z);
  glUniform3f(p.lightDir, kSunDirection.x, kSunDirection.y, kSunDirection.z);
  glUniform3f(p.sunColor, kSunColor.x, kSunColor.y, kSunColor.z);
  glUniform3f(p.sky, kSkyLight.x, kSkyLight.y, kSkyLight.z);
  glUniform3f(p.ground, kGroundLight.x, kGroundLight.y, kGroundLight.z);
  glUniform3f(p.fogColor, kFogColor.x, kFogColor.y, kFogColor.z);
  glUniform2f(p.fog, kFogStart, kFogEnd);
}

void ScenePass::FlushEvery(int triangles) {
  trianglesSinceFlush_ += triangles;
  if (trianglesSinceFlush_ < (flushedOnce_ ? kFlushTriangles : kFirstFlushTriangles)) return;
  glFlush();
  trianglesSinceFlush_ = 0;
  flushedOnce_ = true;
}

void ScenePass::DrawBucket(const Bucket& b, MeshShape shape, int step, FrameStats& stats) {
  if (b.parts.empty()) return;
  const GpuShape& g = shapes_[static_cast<int>(shape)];
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  const size_t base = b.offset * sizeof(MeshInstance);
  for (int a = 0; a < kInstanceAttributes; ++a)
    glVertexAttribPointer(kFirstInstanceAttribute + static_cast<GLuint>(a), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          BufferOffset(base + static_cast<size_t>(a) * 16));
  // Planes are seen from above only, but a flipped one should still show. Every other shape is
  // closed (a torus too, the tube whole round), so its faces turned away are hidden and skipped.
  const bool twoSided = shape == MeshShape::Plane;
  if (twoSided) glDisable(GL_CULL_FACE);
  glDrawElementsInstanced(GL_TRIANGLES, g.count[step], GL_UNSIGNED_SHORT,
                          BufferOffset(static_cast<size_t>(g.first[step]) * sizeof(uint16_t)),
                          static_cast<GLsizei>(b.parts.size()));
  if (twoSided) glEnable(GL_CULL_FACE);
  const int triangles = static_cast<int>(b.parts.size()) * g.count[step] / 3;
  ++stats.drawCalls;
  stats.triangles += triangles;
  FlushEvery(triangles);
}

void ScenePass::DrawShadows(const SceneView& view, FrameStats& stats) {
  if (shadows_.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, view.viewProj.m);
  glBindVertexArray(shadowVao_);
  shadowBuffer_.Upload(GL_ARRAY_BUFFER, shadows_.data(), shadows_.size() * sizeof(ShadowInstance));
  glDrawElementsInstanced(GL_TRIANGLES, shapes_[static_cast<int>(MeshShape::Plane)].count[0], GL_UNSIGNED_SHORT,
                          nullptr, static_cast<GLsizei>(shadows_.size()));
  ++stats.drawCalls;
  stats.shadows = static_cast<int>(shadows_.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void ScenePass::DrawParts(Pass pass, const SceneView& view, FrameStats& stats) {
  // Large parts get the light per pixel; the others, a few pixels across, the vertex-lit program,
  // whose look they cannot tell apart at that size.
  UseProgram(full_, view);
  for (int s = 0; s < kShapeCount; ++s) {
    glUniform1i(full_.torus, s == static_cast<int>(MeshShape::Torus) ? 1 : 0);
    for (int d = 0; d < kDetailSteps; ++d) DrawBucket(parts_[s][d][kPerPixel][pass], static_cast<MeshShape>(s), d, stats);
  }
  for (int s = 0; s < kShapeCount; ++s) {
    const auto shape = static_cast<MeshShape>(s);
    bool used = false;
    for (int d = 0; d < kDetailSteps; ++d) used = used || !parts_[s][d][kPerVertex][pass].parts.empty();
    if (!used) continue;
    const Program& p = lit_[PatternFor(shape)];
    UseProgram(p, view);
    glUniform1i(p.torus, shape == MeshShape::Torus ? 1 : 0);
    for (int d = 0; d < kDetailSteps; ++d) DrawBucket(parts_[s][d][kPerVertex][pass], shape, d, stats);
  }
}

void ScenePass::Draw(const SceneView& view, FrameStats& stats) {
  trianglesSinceFlush_ = 0;
  flushedOnce_ = false;
  stats.meshInstances = static_cast<int>(upload_.size());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  DrawParts(kOpaque, view, stats);
  // The floor and the stands after the figures, whose pixels the depth test then skips.
  for (int s = 0; s < kShapeCount; ++s) {
    if (surfaces_[s].parts.empty()) continue;
    const Program& p = lit_[PatternFor(static_cast<MeshShape>(s))];
    UseProgram(p, view);
    glUniform1i(p.torus, 0);
    DrawBucket(surfaces_[s], static_cast<MeshShape>(s), 0, stats);
  }

  // Contact shadows go down after the opaque parts, before anything see-through.
  DrawShadows(view, stats);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawParts(kSeeThrough, view, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace hs::render
