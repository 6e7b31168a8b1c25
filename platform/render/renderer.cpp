#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/camera/camera.h"
#include "platform/effects/cutout_mask.h"
#include "platform/effects/floating_number.h"
#include "platform/effects/particle_system.h"
#include "platform/effects/ui_particle_emitter.h"
#include "platform/render/gl.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/pose.h"
#include "platform/render/shaders.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/visual/mesh_renderer.h"

namespace hs::render {

namespace {

// ---- GL helpers ---------------------------------------------------------------------------------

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

// Orphans the buffer and uploads `bytes`, growing it by doubling.
void Upload(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  } else {
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// ---- per-frame data -----------------------------------------------------------------------------

struct MeshInstance {
  float row[12];
  float scale[4];
  float color[4];
  float material[4];
};
static_assert(sizeof(MeshInstance) == 96);

struct ShadowInstance {
  float x, z, radius, strength;
};

struct ParticleInstance {
  float pos[3];
  float size;
  float color[4];
  float glow;
};

struct UiVertex {
  float x, y, u, v;
  uint8_t rgba[4];
  float lx, ly, hx, hy;
  float params[4];
  float extra[4];
};

constexpr int kMaxQuadsPerBatch = 16383;

// A canvas whose object is scaled below this in the world is anchored in the world (a health number
// riding above an enemy) rather than laid over the screen.
constexpr float kWorldCanvasScale = 0.5f;

Mat4 Translation(Vec3 t) { return Mat4::TRS(t, Quat::Identity(), {1, 1, 1}); }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

int PatternFor(MeshShape shape) {
  switch (shape) {
    case MeshShape::Ball: return shaders::kPatternBall;
    case MeshShape::Box: return shaders::kPatternBox;
    case MeshShape::Cylinder: return shaders::kPatternBands;
    case MeshShape::Plane: return shaders::kPatternFloor;
    default: return shaders::kPatternNone;
  }
}

// The figure a part belongs to: its animation state, read once per frame per figure.
struct Figure {
  Motion motion = Motion::None, previous = Motion::None;
  float time = 0, previousTime = 0, weight = 1;
  Mat4 adjust;  // the whole figure's pose, in world space
  bool animated = false;
};

struct Trail {
  Vec3 points[10];
  int count = 0;
  Color color;
  float size = 0.3f;
  float glow = 0;
  int64_t seenFrame = 0;
};

}  // namespace

// ---- the renderer -------------------------------------------------------------------------------

struct Renderer::Impl {
  GLuint meshProgram = 0, shadowProgram = 0, particleProgram = 0, uiProgram = 0;
  struct {
    GLint viewProj, torus, cameraPos, eye, lightDir, sunColor, sky, ground, fogColor, fog;
  } mesh{};
  GLint shadowViewProj = -1;
  GLint particleViewProj = -1, particleRight = -1, particleUp = -1;
  GLint uiScreen = -1, uiAtlas = -1, uiPixel = -1;

  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  GpuMesh meshes[kShapeCount];
  GLuint instanceBuffer = 0;
  size_t instanceCapacity = 0;
  GLuint shadowVao = 0, shadowBuffer = 0;
  size_t shadowCapacity = 0;
  GLuint particleVao = 0, cornerBuffer = 0, particleBuffer = 0;
  size_t particleCapacity = 0;
  GLuint uiVao = 0, uiBuffer = 0, uiIndices = 0;
  size_t uiCapacity = 0;
  GLuint atlasTexture = 0;

  Atlas atlas{1024, 2048};
  Font font;
  SpriteBook sprites;

  // Reused every frame so that a steady frame allocates nothing.
  std::vector<MeshInstance> buckets[kShapeCount][2];
  std::vector<MeshInstance> instanceData;
  std::vector<ShadowInstance> shadows;
  std::vector<ParticleInstance> particles;
  std::vector<UiVertex> ui;
  std::unordered_map<uint64_t, Figure> figures;
  std::unordered_map<uint64_t, Trail> trails;
  std::vector<const CutoutMask*> masks;

  bool Init(std::vector<unsigned char> fontData, std::string& error);
  void DrawScene(Engine& engine, Camera& camera, FrameStats& stats);
  void DrawUi(Engine& engine, Camera* camera, const std::string& overlay, int screenW, int screenH,
              float pixelScale, FrameStats& stats);

  const Figure* FigureFor(const GameObject& object, int64_t frame);
  void CollectTrails(Engine& engine, Vec3 cameraPos);

  // UI building.
  void Quad(const std::array<Vec2, 4>& corners, const AtlasRegion& uv, Color color, int mode, float radius,
            Vec2 half, float grey, float bright, const float* extra = nullptr);
  void DrawImage(const Image& image, const UISystem& uiSystem, bool pressed);
  void DrawLabel(const Label& label);
  void DrawText(std::string_view text, Vec2 topLeft, Vec2 size, TextAlignment align, Color color, float px,
                float outline, bool rich, const Affine2D* frame = nullptr);
  void DrawMask(const CutoutMask& mask, int screenW, int screenH);
};

bool Renderer::Impl::Init(std::vector<unsigned char> fontData, std::string& error) {
  meshProgram = LinkProgram(shaders::kMeshVertex, shaders::kMeshFragment, "mesh", error);
  shadowProgram = LinkProgram(shaders::kShadowVertex, shaders::kShadowFragment, "shadow", error);
  particleProgram = LinkProgram(shaders::kParticleVertex, shaders::kParticleFragment, "particle", error);
  uiProgram = LinkProgram(shaders::kUiVertex, shaders::kUiFragment, "ui", error);
  if (!meshProgram || !shadowProgram || !particleProgram || !uiProgram) return false;

  mesh.viewProj = glGetUniformLocation(meshProgram, "uViewProj");
  mesh.torus = glGetUniformLocation(meshProgram, "uTorus");
  mesh.cameraPos = glGetUniformLocation(meshProgram, "uCameraPos");
  mesh.lightDir = glGetUniformLocation(meshProgram, "uLightDir");
  mesh.sunColor = glGetUniformLocation(meshProgram, "uSunColor");
  mesh.sky = glGetUniformLocation(meshProgram, "uSky");
  mesh.ground = glGetUniformLocation(meshProgram, "uGround");
  mesh.fogColor = glGetUniformLocation(meshProgram, "uFogColor");
  mesh.fog = glGetUniformLocation(meshProgram, "uFogRange");
  mesh.eye = glGetUniformLocation(meshProgram, "uEye");
  shadowViewProj = glGetUniformLocation(shadowProgram, "uViewProj");
  particleViewProj = glGetUniformLocation(particleProgram, "uViewProj");
  particleRight = glGetUniformLocation(particleProgram, "uRight");
  particleUp = glGetUniformLocation(particleProgram, "uUp");
  uiScreen = glGetUniformLocation(uiProgram, "uScreen");
  uiAtlas = glGetUniformLocation(uiProgram, "uAtlas");
  uiPixel = glGetUniformLocation(uiProgram, "uPixel");

  // Meshes: one VAO per shape, sharing the instance buffer (re-pointed per draw).
  glGenBuffers(1, &instanceBuffer);
  for (int s = 0; s < kShapeCount; ++s) {
    const MeshData data = BuildMesh(static_cast<MeshShape>(s));
    GpuMesh& m = meshes[s];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(24));
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 2), data.indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int a = 3; a <= 8; ++a) {
      glEnableVertexAttribArray(static_cast<GLuint>(a));
      glVertexAttribDivisor(static_cast<GLuint>(a), 1);
    }
  }

  // Shadows: the plane mesh with a per-instance disc.
  glGenVertexArrays(1, &shadowVao);
  glBindVertexArray(shadowVao);
  glBindBuffer(GL_ARRAY_BUFFER, meshes[static_cast<int>(MeshShape::Plane)].vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshes[static_cast<int>(MeshShape::Plane)].ibo);
  glGenBuffers(1, &shadowBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(0));
  glVertexAttribDivisor(3, 1);

  // Particles: a corner quad, instanced.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &particleVao);
  glBindVertexArray(particleVao);
  glGenBuffers(1, &cornerBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, Offset(0));
  glGenBuffers(1, &particleBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(0));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(16));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(32));
  glVertexAttribDivisor(3, 1);

  // UI: one vertex stream and a fixed index buffer of quads.
  glGenVertexArrays(1, &uiVao);
  glBindVertexArray(uiVao);
  glGenBuffers(1, &uiBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), Offset(offsetof(UiVertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, lx)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, params)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, extra)));
  std::vector<uint16_t> idx;
  idx.reserve(kMaxQuadsPerBatch * 6);
  for (int q = 0; q < kMaxQuadsPerBatch; ++q) {
    const auto b = static_cast<uint16_t>(q * 4);
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(b + k));
  }
  glGenBuffers(1, &uiIndices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);

  // The atlas: painted sprites, then the glyphs.
  if (!sprites.Paint(atlas)) {
    error = "the sprite atlas is full";
    return false;
  }
  if (!font.Load(std::move(fontData), atlas)) {
    error = "the font could not be read (or the glyph atlas is full)";
    return false;
  }
  glGenTextures(1, &atlasTexture);
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               atlas.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return glGetError() == GL_NO_ERROR || (error = "GL error while setting up", false);
}

// ---- figures ------------------------------------------------------------------------------------

const Figure* Renderer::Impl::FigureFor(const GameObject& object, int64_t frame) {
  (void)frame;
  const Animator* animator = object.GetComponentInParent<Animator>();
  const ClipPlayer* clips = animator ? nullptr : object.GetComponentInParent<ClipPlayer>();
  const Component* source = animator ? static_cast<const Component*>(animator) : clips;
  if (!source) return nullptr;
  const uint64_t key = source->objectId().Key();
  auto [it, fresh] = figures.try_emplace(key);
  Figure& f = it->second;
  if (!fresh) return &f;
  if (animator) {
    const auto& controller = animator->controller();
    auto motionOf = [&](int state, std::string_view name) {
      if (controller && state >= 0 && state < static_cast<int>(controller->states().size())) {
        const Motion clip = MotionFromStateName(controller->states()[static_cast<size_t>(state)].clipName);
        if (clip != Motion::Idle && clip != Motion::None) return clip;
      }
      return MotionFromStateName(name);
    };
    f.motion = motionOf(animator->currentState(), animator->currentStateName());
    f.time = animator->normalizedTime();
    f.weight = animator->blendWeight();
    if (animator->previousState() >= 0 && controller) {
      f.previous = motionOf(animator->previousState(), animator->previousStateName());
      const float len = controller->states()[static_cast<size_t>(animator->previousState())].length;
      f.previousTime = len > 0 ? animator->previousClipTime() / len : 1;
    } else {
      f.weight = 1;
    }
  } else {
    auto normalized = [&](std::string_view name, float time) {
      for (const LegacyClip& c : clips->clips())
        if (c.name == name) return c.length > 0 ? time / c.length : 1.0f;
      return 0.0f;
    };
    f.motion = MotionFromStateName(clips->currentClip());
    f.time = normalized(clips->currentClip(), clips->time());
    f.weight = clips->weight();
    f.previous = MotionFromStateName(clips->previousClip());
    f.previousTime = normalized(clips->previousClip(), clips->previousTime());
  }
  f.animated = f.motion != Motion::None;
  const Pose pose = f.weight < 1 ? Blend(FigurePose(f.previous, f.previousTime), FigurePose(f.motion, f.time), f.weight)
                                 : FigurePose(f.motion, f.time);
  const Transform& root = source->transform();
  const Mat4 rootWorld = root.localToWorld();
  const Mat4 local = Mat4::TRS(pose.translate, Quat::Euler(pose.euler), {pose.scale, pose.scale, pose.scale});
  f.adjust = rootWorld * local * Inverse(rootWorld);
  return &f;
}

// ---- the 3D scene -------------------------------------------------------------------------------

void Renderer::Impl::CollectTrails(Engine& engine, Vec3 cameraPos) {
  (void)cameraPos;
  const int64_t frame = engine.clock().frameCount();
  for (auto it = trails.begin(); it != trails.end();) {
    if (it->second.seenFrame != frame) it = trails.erase(it);
    else ++it;
  }
  for (const auto& [key, t] : trails) {
    (void)key;
    for (int i = 1; i < t.count; ++i) {
      const float k = 1.0f - static_cast<float>(i) / t.count;
      ParticleInstance p;
      const Vec3 a = t.points[i];
      p.pos[0] = a.x;
      p.pos[1] = a.y;
      p.pos[2] = a.z;
      p.size = t.size * (0.35f + 0.55f * k);
      p.color[0] = t.color.r;
      p.color[1] = t.color.g;
      p.color[2] = t.color.b;
      p.color[3] = 0.45f * k;
      p.glow = t.glow;
      particles.push_back(p);
    }
  }
}

void Renderer::Impl::DrawScene(Engine& engine, Camera& camera, FrameStats& stats) {
  const int64_t frame = engine.clock().frameCount();
  figures.clear();
  for (auto& shape : buckets)
    for (auto& list : shape) list.clear();
  shadows.clear();
  particles.clear();

  const Vec3 camPos = camera.transform().position();
  const Mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
  // The view's six planes (left, right, bottom, top, near, far) from the clip matrix: a part whose
  // bounding sphere lies wholly outside one of them is not drawn.
  float planes[6][4];
  for (int i = 0; i < 6; ++i) {
    const int row = i / 2;
    const float sign = (i % 2) ? -1.0f : 1.0f;
    float len = 0;
    for (int c = 0; c < 4; ++c) {
      planes[i][c] = viewProj.At(3, c) + sign * viewProj.At(row, c);
      if (c < 3) len += planes[i][c] * planes[i][c];
    }
    len = std::sqrt(std::max(len, 1e-12f));
    for (float& v : planes[i]) v /= len;
  }
  auto visible = [&](Vec3 c, float radius) {
    for (const auto& pl : planes)
      if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -radius) return false;
    return true;
  };
  for (MeshRenderer* mr : engine.FindObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled()) continue;
    const GameObject& go = mr->gameObject();
    if (go.isBeingDestroyed()) continue;
    const Mat4 world = go.transform().localToWorld();
    const Figure* fig = FigureFor(go, frame);
    const Mat4 rot = Mat4::TRS({}, Quat::Euler(mr->rotation), {1, 1, 1});
    Mat4 m;
    if (fig && fig->animated && mr->role != AnimRole::None && mr->role != AnimRole::Body) {
      const Vec3 joint = JointOf(mr->role, mr->offset, mr->size);
      const Pose pp = fig->weight < 1 ? Blend(PartPose(fig->previous, fig->previousTime, mr->role),
                                              PartPose(fig->motion, fig->time, mr->role), fig->weight)
                                      : PartPose(fig->motion, fig->time, mr->role);
      m = world * Translation(joint) *
          Mat4::TRS(pp.translate, Quat::Euler(pp.euler), {pp.scale, pp.scale, pp.scale}) *
          Translation(mr->offset - joint) * rot;
    } else {
      m = world * Translation(mr->offset) * rot;
    }
    if (fig && fig->animated) m = fig->adjust * m;

    const ShapeScale s = ScaleForShape(mr->shape, mr->size);
    {
      const Vec3 centre = m.MultiplyPoint({0, 0, 0});
      const float axis = std::max({Length(m.MultiplyVector({1, 0, 0})), Length(m.MultiplyVector({0, 1, 0})),
                                   Length(m.MultiplyVector({0, 0, 1}))});
      const float extent = mr->shape == MeshShape::Torus ? s.x + s.y
                                                         : 0.5f * std::max({std::fabs(s.x), std::fabs(s.y) + s.w, std::fabs(s.z)});
      if (!visible(centre, extent * axis * 1.8f)) continue;
    }
    MeshInstance inst;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) inst.row[r * 4 + c] = m.At(r, c);
    inst.scale[0] = s.x;
    inst.scale[1] = s.y;
    inst.scale[2] = s.z;
    inst.scale[3] = s.w;
    inst.color[0] = mr->color.r;
    inst.color[1] = mr->color.g;
    inst.color[2] = mr->color.b;
    inst.color[3] = mr->color.a;
    // A figure that has just been hit flashes bright for a moment.
    float flash = 0;
    if (fig && fig->motion == Motion::Hit && fig->time < 0.35f) flash = 0.7f * (1 - fig->time / 0.35f);
    inst.material[0] = std::max(mr->emissive, flash);
    inst.material[1] = mr->metallic;
    inst.material[2] = mr->roughness;
    inst.material[3] = static_cast<float>(PatternFor(mr->shape));
    const bool seeThrough = mr->color.a < 0.999f;
    buckets[static_cast<int>(mr->shape)][seeThrough ? 1 : 0].push_back(inst);

    // A contact shadow under each figure's body and each loose object (balls, coins, barrels).
    // A figure (an object with a body part) casts one shadow, from its body; a loose object casts
    // one per part.
    bool casts = mr->castShadow && mr->shape != MeshShape::Plane;
    if (casts && mr->role != AnimRole::Body) {
      if (mr->role != AnimRole::None) casts = false;
      else
        for (const MeshRenderer* other : go.GetComponents<MeshRenderer>())
          if (other->role == AnimRole::Body) casts = false;
    }
    if (casts) {
      const Vec3 centre = m.MultiplyPoint({0, 0, 0});
      const Vec3 lossy = go.transform().lossyScale();
      const float footprint = std::max(std::fabs(mr->size.x * lossy.x), std::fabs(mr->size.z * lossy.z));
      const float height = std::max(centre.y, 0.0f);
      // Higher up, the shadow grows fainter and softer; far above the floor it is not worth a quad.
      if (footprint > 0.01f && height < 4) {
        const float fade = 1.0f / (1.0f + height * 0.5f);
        shadows.push_back({centre.x, centre.z, footprint * (0.55f + 0.08f * height), 0.55f * fade * mr->color.a});
      }
    }
    // Balls in flight leave a short trail.
    if (mr->shape == MeshShape::Ball) {
      Trail& t = trails[go.id().Key()];
      const Vec3 p = m.MultiplyPoint({0, 0, 0});
      // One point a frame: a ball at rest folds its trail into itself.
      for (int i = std::min(t.count, 9); i > 0; --i) t.points[i] = t.points[i - 1];
      t.points[0] = p;
      t.count = std::min(t.count + 1, 10);
      t.color = mr->emissive > 0.2f ? mr->color : Color{1, 1, 1, 1};
      t.glow = mr->emissive > 0.2f ? 1.0f : 0.3f;
      t.size = std::fabs(mr->size.x * go.transform().lossyScale().x);
      t.seenFrame = frame;
    }
  }
  CollectTrails(engine, camPos);

  // Particle systems and their live particles.
  for (ParticleSystem* ps : engine.FindObjectsOfType<ParticleSystem>()) {
    if (!ps->enabled()) continue;
    for (const Particle& p : ps->particles()) {
      if (p.color.a <= 0.002f || p.size <= 0) continue;
      ParticleInstance pi;
      const Vec3 w = ps->WorldPosition(p);
      pi.pos[0] = w.x;
      pi.pos[1] = w.y;
      pi.pos[2] = w.z;
      pi.size = p.size;
      pi.color[0] = p.color.r;
      pi.color[1] = p.color.g;
      pi.color[2] = p.color.b;
      pi.color[3] = p.color.a;
      // Warm, bright particles (fire, sparks, blasts) add light; dull ones (dust, smoke) cover.
      const float bright = std::max(p.color.r, std::max(p.color.g, p.color.b));
      const float dull = std::min(p.color.r, std::min(p.color.g, p.color.b));
      pi.glow = Clamp01((bright - 0.55f) * 2.5f) * Clamp01((bright - dull) * 3.0f + 0.2f);
      particles.push_back(pi);
    }
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  // Opaque parts near to far, so that the depth test spares the pixels hidden behind them (the
  // court in front of the ground around it, the wall in front of the court); see-through parts far
  // to near, so that they blend over what is behind them.
  auto depthOf = [&](const MeshInstance& i) {
    const float dx = i.row[3] - camPos.x, dy = i.row[7] - camPos.y, dz = i.row[11] - camPos.z;
    return dx * dx + dy * dy + dz * dz;
  };
  for (auto& shape : buckets) {
    std::sort(shape[0].begin(), shape[0].end(),
              [&](const MeshInstance& a, const MeshInstance& b) { return depthOf(a) < depthOf(b); });
    std::sort(shape[1].begin(), shape[1].end(),
              [&](const MeshInstance& a, const MeshInstance& b) { return depthOf(a) > depthOf(b); });
  }

  // All instances go up in one buffer: opaque shapes, then see-through ones.
  instanceData.clear();
  size_t offsets[kShapeCount][2];
  for (int pass = 0; pass < 2; ++pass)
    for (int s = 0; s < kShapeCount; ++s) {
      offsets[s][pass] = instanceData.size();
      instanceData.insert(instanceData.end(), buckets[s][pass].begin(), buckets[s][pass].end());
    }
  Upload(GL_ARRAY_BUFFER, instanceBuffer, instanceCapacity, instanceData.data(),
         instanceData.size() * sizeof(MeshInstance));
  stats.meshInstances = static_cast<int>(instanceData.size());

  glUseProgram(meshProgram);
  glUniformMatrix4fv(mesh.viewProj, 1, GL_FALSE, viewProj.m);
  glUniform3f(mesh.cameraPos, camPos.x, camPos.y, camPos.z);
  glUniform3f(mesh.eye, camPos.x, camPos.y, camPos.z);
  const Vec3 sun = Normalized(Vec3{-0.45f, 0.85f, -0.35f});
  glUniform3f(mesh.lightDir, sun.x, sun.y, sun.z);
  glUniform3f(mesh.sunColor, 0.92f, 0.88f, 0.8f);
  glUniform3f(mesh.sky, 0.52f, 0.6f, 0.75f);
  glUniform3f(mesh.ground, 0.3f, 0.24f, 0.2f);
  glUniform3f(mesh.fogColor, 0.42f, 0.5f, 0.66f);
  // Fog starts past the spawn line (the level cameras stand 90 to 110 units from it), so the
  // enemies coming in stay clear; only the far end of the hall fades.
  glUniform2f(mesh.fog, 95.0f, 175.0f);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    for (int s = 0; s < kShapeCount; ++s) {
      const auto count = static_cast<GLsizei>(buckets[s][pass].size());
      if (!count) continue;
      const GpuMesh& gm = meshes[s];
      glBindVertexArray(gm.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      const size_t base = offsets[s][pass] * sizeof(MeshInstance);
      for (int a = 0; a < 6; ++a)
        glVertexAttribPointer(static_cast<GLuint>(3 + a), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(base + static_cast<size_t>(a) * 16));
      glUniform1i(mesh.torus, s == static_cast<int>(MeshShape::Torus) ? 1 : 0);
      // Planes are seen from above only, but a flipped one should still show.
      if (s == static_cast<int>(MeshShape::Plane) || s == static_cast<int>(MeshShape::Torus)) glDisable(GL_CULL_FACE);
      glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
      glEnable(GL_CULL_FACE);
      ++stats.drawCalls;
    }
    // Contact shadows go down after the opaque pass, before anything see-through.
    if (pass == 0 && !shadows.empty()) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
      glUseProgram(shadowProgram);
      glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, viewProj.m);
      glBindVertexArray(shadowVao);
      Upload(GL_ARRAY_BUFFER, shadowBuffer, shadowCapacity, shadows.data(), shadows.size() * sizeof(ShadowInstance));
      glDrawElementsInstanced(GL_TRIANGLES, meshes[static_cast<int>(MeshShape::Plane)].indexCount, GL_UNSIGNED_SHORT,
                              nullptr, static_cast<GLsizei>(shadows.size()));
      ++stats.drawCalls;
      stats.shadows = static_cast<int>(shadows.size());
      glUseProgram(meshProgram);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
  }

  if (!particles.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(particleProgram);
    glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, viewProj.m);
    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    glUniform3f(particleRight, right.x, right.y, right.z);
    glUniform3f(particleUp, up.x, up.y, up.z);
    glBindVertexArray(particleVao);
    Upload(GL_ARRAY_BUFFER, particleBuffer, particleCapacity, particles.data(),
           particles.size() * sizeof(ParticleInstance));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles.size()));
    ++stats.drawCalls;
    stats.particles = static_cast<int>(particles.size());
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// ---- the HUD ------------------------------------------------------------------------------------

void Renderer::Impl::Quad(const std::array<Vec2, 4>& c, const AtlasRegion& uv, Color color, int mode, float radius,
                          Vec2 half, float grey, float bright, const float* extra) {
  const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
  const float vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
  const float lx[4] = {-half.x, half.x, half.x, -half.x};
  const float ly[4] = {-half.y, -half.y, half.y, half.y};
  for (int k = 0; k < 4; ++k) {
    UiVertex v;
    v.x = c[static_cast<size_t>(k)].x;
    v.y = c[static_cast<size_t>(k)].y;
    v.u = us[k];
    v.v = vs[k];
    std::memcpy(v.rgba, rgba, 4);
    v.lx = lx[k];
    v.ly = ly[k];
    v.hx = half.x;
    v.hy = half.y;
    v.params[0] = static_cast<float>(mode);
    v.params[1] = radius;
    v.params[2] = grey;
    v.params[3] = bright;
    for (int e = 0; e < 4; ++e) v.extra[e] = extra ? extra[e] : 0.0f;
    ui.push_back(v);
  }
}

namespace {

float AxisScale(float a, float b) { return std::sqrt(a * a + b * b); }

// The element's local point (canvas units from its pivot) to the screen.
Vec2 Map(const Affine2D& f, float x, float y) { return f.Apply({x, y}); }

}  // namespace

void Renderer::Impl::DrawImage(const Image& image, const UISystem& uiSystem, bool pressed) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return;
  Color color = image.color();
  color.a = image.EffectiveAlpha();
  if (color.a <= 0.002f) return;
  if (pressed) color = {color.r * 0.82f, color.g * 0.82f, color.b * 0.82f, color.a};
  const Affine2D f = rt->LocalToScreen();
  Rect r = rt->rect();
  const SpriteStyle style = sprites.StyleFor(uiSystem.sprites().Name(image.sprite()));
  float grey = 0, bright = 1;
  if (const MaterialRef& mat = image.material()) {
    grey = mat->GetFloat("_EffectAmount", 0);
    bright = mat->GetFloat("_BrightnessAmount", 1);
  }
  // Painted icons keep their square shape, centred in the rectangle.
  if (style.kind == SpriteKind::Painted && style.keepAspect) {
    const float side = std::min(r.w, r.h);
    r = {r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f, side, side};
  }
  AtlasRegion uv = style.kind == SpriteKind::Painted ? style.region : sprites.white();
  float extra[4] = {0, 0, 0, 0};
  const float fill = image.fillAmount();
  if (fill <= 0) return;
  if (fill < 1) {
    if (image.fillMethod() == FillMethod::Radial360) {
      float start = kPi / 2;  // Bottom
      switch (image.fillOrigin()) {
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = -kPi / 2; break;
        case FillOrigin::Left: start = kPi; break;
        default: break;
      }
      extra[0] = fill;
      extra[1] = start;
      extra[2] = image.fillClockwise() ? 1.0f : -1.0f;
      extra[3] = 1;
    } else if (image.fillMethod() == FillMethod::Horizontal) {
      const float w = r.w * fill;
      const float du = (uv.u1 - uv.u0) * fill;
      if (image.fillOrigin() == FillOrigin::Right) {
        r.x += r.w - w;
        uv.u0 = uv.u1 - du;
      } else {
        uv.u1 = uv.u0 + du;
      }
      r.w = w;
    } else {
      const float h = r.h * fill;
      const float dv = (uv.v1 - uv.v0) * fill;
      if (image.fillOrigin() == FillOrigin::Top) {
        uv.v1 = uv.v0 + dv;
      } else {
        r.y += r.h - h;
        uv.v0 = uv.v1 - dv;
      }
      r.h = h;
    }
  }
  const std::array<Vec2, 4> corners{Map(f, r.x, r.y), Map(f, r.xMax(), r.y), Map(f, r.xMax(), r.yMax()),
                                    Map(f, r.x, r.yMax())};
  const float sx = AxisScale(f.a, f.b), sy = AxisScale(f.c, f.d);
  const Vec2 half{r.w * 0.5f * sx, r.h * 0.5f * sy};
  int mode = shaders::kUiPlain;
  float radius = 0;
  switch (style.kind) {
    case SpriteKind::Plain: mode = shaders::kUiPlain; break;
    case SpriteKind::Rounded:
      mode = shaders::kUiRounded;
      radius = style.radius * std::min(rt->rect().w * sx, rt->rect().h * sy);
      break;
    case SpriteKind::Circle:
      mode = shaders::kUiCircle;
      radius = style.ring ? 0.1f * std::min(half.x, half.y) * 2 : 0;
      break;
    case SpriteKind::Painted: mode = shaders::kUiTexture; break;
  }
  // A partly filled bar keeps the rounding of its full length at the far end only when it is long
  // enough; a short stub would otherwise turn into a dot.
  if (mode == shaders::kUiRounded) radius = std::min(radius, std::min(half.x, half.y));
  Quad(corners, uv, color, mode, radius, half, grey, bright, extra);

  // A skill icon's badge: a disc in the lower right corner with a small icon or a count on it.
  if ((style.badge || style.badgeText) && fill >= 1) {
    const float side = std::min(r.w, r.h) * 0.5f;
    const float bx = r.xMax() - side * 0.95f, by = r.yMax() - side * 0.95f;
    const std::array<Vec2, 4> bc{Map(f, bx, by), Map(f, bx + side, by), Map(f, bx + side, by + side), Map(f, bx, by + side)};
    const Vec2 bh{side * 0.5f * sx, side * 0.5f * sy};
    const Color disc{style.badgeDisc[0], style.badgeDisc[1], style.badgeDisc[2], color.a};
    Quad(bc, sprites.white(), disc, shaders::kUiCircle, 0, bh, grey, bright);
    if (style.badge) {
      const float in = side * 0.16f;
      const std::array<Vec2, 4> ic{Map(f, bx + in, by + in), Map(f, bx + side - in, by + in),
                                   Map(f, bx + side - in, by + side - in), Map(f, bx + in, by + side - in)};
      Quad(ic, *style.badge, {1, 1, 1, color.a}, shaders::kUiTexture, 0, bh, grey, bright);
    } else {
      DrawText(style.badgeText, {bx, by}, {side, side}, TextAlignment::Center, {1, 1, 1, color.a}, side * 0.62f, 0.12f,
               false, &f);
    }
  }
}

void Renderer::Impl::DrawText(std::string_view text, Vec2 topLeft, Vec2 size, TextAlignment align, Color color,
                              float px, float outline, bool rich, const Affine2D* frame) {
  if (text.empty() || px <= 0.5f || color.a <= 0.002f) return;
  auto chars = ParseRichText(text, color, px, rich);
  TextLayout layout = LayoutText(font, chars, size.x, size.y, align, true);
  // Text that would spill out of its rectangle (a title that wraps onto the line below) is made
  // smaller until it fits, down to half its size.
  for (int step = 0; step < 6 && size.y > 0 && layout.height > size.y * 1.05f; ++step) {
    for (RichChar& c : chars) c.size *= 0.88f;
    layout = LayoutText(font, chars, size.x, size.y, align, true);
  }
  for (const PlacedGlyph& g : layout.glyphs) {
    const float w = g.glyph->region.w * g.scale, h = g.glyph->region.h * g.scale;
    const float x0 = topLeft.x + g.x, y0 = topLeft.y + g.y;
    std::array<Vec2, 4> c{Vec2{x0, y0}, Vec2{x0 + w, y0}, Vec2{x0 + w, y0 + h}, Vec2{x0, y0 + h}};
    if (frame)
      for (Vec2& p : c) p = frame->Apply(p);
    Quad(c, g.glyph->region, g.color, shaders::kUiText, outline, {w * 0.5f, h * 0.5f}, 0, 1);
  }
}

void Renderer::Impl::DrawLabel(const Label& label) {
  const RectTransform* rt = label.rectTransform();
  if (!rt || label.text().empty()) return;
  Color color = label.color();
  color.a = label.EffectiveAlpha();
  if (color.a <= 0.002f) return;
  const Rect r = rt->rect();
  const Affine2D f = rt->LocalToScreen();
  // Laid out in canvas units in the element's frame, then mapped to the screen with its scale and
  // turn; the outline is a fixed share of the glyph so that it scales with the text.
  DrawText(label.text(), {r.x, r.y}, {r.w, r.h}, label.alignment(), color, label.fontSize(), 0.14f, label.richText(), &f);
}

void Renderer::Impl::DrawMask(const CutoutMask& mask, int screenW, int screenH) {
  const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
  float extra[4] = {0, 0, 0, 0};
  float shape = 0;
  if (mask.hasHole()) {
    if (mask.shape == HoleShape::Circle) {
      shape = 1;
      extra[0] = mask.holeCenter().x;
      extra[1] = mask.holeCenter().y;
      extra[2] = mask.holeRadius();
      extra[3] = 1;
    } else {
      const ScreenRect hole = mask.hole();
      extra[0] = hole.x;
      extra[1] = hole.y;
      extra[2] = hole.width;
      extra[3] = hole.height;
    }
  }
  const Color dim{mask.dimColor.r, mask.dimColor.g, mask.dimColor.b, mask.dimColor.a};
  // The cover's local coordinates are plain screen pixels, so the hole is placed directly.
  const size_t first = ui.size();
  Quad({Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}}, sprites.white(), dim, shaders::kUiCutout, shape,
       {w * 0.5f, h * 0.5f}, 0, 1, extra);
  const float lx[4] = {0, w, w, 0}, ly[4] = {0, 0, h, h};
  for (int k = 0; k < 4; ++k) {
    ui[first + static_cast<size_t>(k)].lx = lx[k];
    ui[first + static_cast<size_t>(k)].ly = ly[k];
  }
}

void Renderer::Impl::DrawUi(Engine& engine, Camera* camera, const std::string& overlay, int screenW, int screenH,
                            float pixelScale, FrameStats& stats) {
  ui.clear();
  // Floating numbers live in the world but read as HUD text: drawn first, under the HUD.
  if (camera) {
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * kDegToRad);
    for (FloatingNumber* fn : engine.FindObjectsOfType<FloatingNumber>()) {
      if (!fn->enabled()) continue;
      const Vec3 s = camera->WorldToScreenPoint(fn->position());
      if (s.z <= camera->nearClip) continue;
      const float pxPerUnit = static_cast<float>(screenH) / (2 * s.z * tanHalf);
      const float px = fn->style().textSize * fn->scale() * pxPerUnit;
      const Rgba c = fn->color();
      const Vec2 box{px * 8, px * 1.5f};
      DrawText(fn->text(), {s.x - box.x * 0.5f, s.y - box.y * 0.5f}, box, TextAlignment::Center, {c.r, c.g, c.b, c.a},
               px, 0.2f, false);
    }
  }

  UISystem* uiSystem = engine.GetSystem<UISystem>();
  masks.clear();
  for (CutoutMask* m : engine.FindObjectsOfType<CutoutMask>())
    if (m->isActiveAndEnabled()) masks.push_back(m);
  if (uiSystem) {
    const Button* pressed = uiSystem->pressedButton();
    const std::vector<Graphic*> order = uiSystem->DrawOrder();
    // World-anchored canvases first (under the HUD): each graphic is laid out as on the screen, then
    // its corners are carried to the canvas's place in the world, facing the camera.
    for (Graphic* g : order) {
      const RectTransform* rt = g->rectTransform();
      const Canvas* canvas = rt ? rt->canvas() : nullptr;
      if (!canvas || !camera) continue;
      const Vec3 scale = canvas->transform().lossyScale();
      if (std::fabs(scale.x) >= kWorldCanvasScale) continue;
      const Vec3 origin = canvas->transform().position();
      const Vec3 toCanvas = camera->WorldToScreenPoint(origin);
      if (toCanvas.z <= camera->nearClip) continue;
      const size_t first = ui.size();
      if (const auto* image = dynamic_cast<const Image*>(g)) DrawImage(*image, *uiSystem, false);
      else if (const auto* label = dynamic_cast<const Label*>(g)) DrawLabel(*label);
      const Vec2 centre = canvas->screenSize() * 0.5f;
      const float perUnit = 1.0f / std::max(canvas->scaleFactor(), 1e-4f);
      const Vec3 right = camera->transform().right() * (scale.x * perUnit);
      const Vec3 up = camera->transform().up() * (scale.y * perUnit);
      for (size_t k = first; k < ui.size(); ++k) {
        UiVertex& v = ui[k];
        const Vec3 world = origin + right * (v.x - centre.x) - up * (v.y - centre.y);
        const Vec3 p = camera->WorldToScreenPoint(world);
        v.x = p.x;
        v.y = p.y;
      }
    }
    for (Graphic* g : order) {
      if (camera) {
        const RectTransform* rt = g->rectTransform();
        const Canvas* canvas = rt ? rt->canvas() : nullptr;
        if (canvas && std::fabs(canvas->transform().lossyScale().x) < kWorldCanvasScale) continue;
      }
      // A cover goes down just before the first graphic of its own subtree (its hand, its text).
      for (auto it = masks.begin(); it != masks.end();) {
        if (g->transform().IsChildOf((*it)->transform()) || &g->gameObject() == &(*it)->gameObject()) {
          DrawMask(**it, screenW, screenH);
          it = masks.erase(it);
        } else {
          ++it;
        }
      }
      if (const auto* image = dynamic_cast<const Image*>(g)) {
        const bool isPressed = pressed && image->gameObject().GetComponent<Button>() == pressed;
        DrawImage(*image, *uiSystem, isPressed);
      } else if (const auto* label = dynamic_cast<const Label*>(g)) {
        DrawLabel(*label);
      }
    }
  }
  for (const CutoutMask* m : masks) DrawMask(*m, screenW, screenH);

  // Coins and stars flying into the HUD, over everything.
  for (UIParticleEmitter* em : engine.FindObjectsOfType<UIParticleEmitter>()) {
    const AtlasRegion* coin = sprites.Icon("coin");
    const Rgba c = em->settings.color;
    for (const UIParticle& p : em->particles()) {
      if (!p.launched()) continue;
      const float half = em->settings.size * 0.5f;
      const Vec2 q = p.position;
      Quad({Vec2{q.x - half, q.y - half}, Vec2{q.x + half, q.y - half}, Vec2{q.x + half, q.y + half},
            Vec2{q.x - half, q.y + half}},
           coin ? *coin : sprites.white(), {c.r, c.g, c.b, c.a}, shaders::kUiTexture, 0, {half, half}, 0, 1);
    }
  }

  if (!overlay.empty()) {
    const float px = 30 * static_cast<float>(screenH) / 1920.0f * 1.6f;
    DrawText(overlay, {12, 8}, {static_cast<float>(screenW), px * 1.4f}, TextAlignment::TopLeft, {1, 1, 0.6f, 1}, px,
             0.2f, false);
  }

  if (ui.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(uiProgram);
  glUniform2f(uiScreen, static_cast<float>(screenW), static_cast<float>(screenH));
  glUniform1f(uiPixel, 1.0f / std::max(pixelScale, 1e-3f));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  glUniform1i(uiAtlas, 0);
  glBindVertexArray(uiVao);
  Upload(GL_ARRAY_BUFFER, uiBuffer, uiCapacity, ui.data(), ui.size() * sizeof(UiVertex));
  const size_t quads = ui.size() / 4;
  stats.uiQuads = static_cast<int>(quads);
  for (size_t first = 0; first < quads; first += kMaxQuadsPerBatch) {
    const size_t n = std::min<size_t>(kMaxQuadsPerBatch, quads - first);
    // Each batch starts its vertices at the right place by re-pointing the stream.
    const size_t base = first * 4 * sizeof(UiVertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(base + offsetof(UiVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(base + offsetof(UiVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), Offset(base + offsetof(UiVertex, rgba)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(base + offsetof(UiVertex, lx)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(base + offsetof(UiVertex, params)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(base + offsetof(UiVertex, extra)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

// ---- public ---------------------------------------------------------------------------------------

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(std::vector<unsigned char> font, std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (!impl->Init(std::move(font), error)) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::Render(Engine& engine, const Viewport& vp, int framebufferWidth, int framebufferHeight) {
  stats_ = {};
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, framebufferWidth, framebufferHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  Camera* camera = Camera::Main(engine);
  // The sky behind the arena; the boot screen paints its own backdrop over it.
  glClearColor(0.36f, 0.45f, 0.62f, 1);
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera) impl_->DrawScene(engine, *camera, stats_);
  const int screenW = engine.input().screenWidth(), screenH = engine.input().screenHeight();
  impl_->DrawUi(engine, camera, overlay_, screenW, screenH, static_cast<float>(vp.height) / screenH, stats_);
  glDisable(GL_SCISSOR_TEST);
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
