// scene_pass.h: the 3D scene: every mesh part culled, posed, given a detail step, sorted and drawn
// instanced, with the contact shadows between the opaque and the see-through parts.
//
// Draws, whatever the crowd: one instanced draw per (shape, detail step, lighting) that has parts,
// for the opaque parts near to far (so the depth test spares hidden pixels) and then for the
// see-through ones far to near. Parts large on screen are lit per pixel (the mesh program), the
// others per vertex (the lit program); large flat surfaces (the floor, the stands) go in the lit
// program after the other opaque parts; one draw for every contact shadow. The draws are flushed
// every few thousand triangles, so that a software rasteriser works on the first ones while the
// later ones are prepared. At most 83 draws (20 shape and step pairs, as boxes and planes have one
// step, times 2 lightings times 2 passes, 2 surface draws, the shadows); a wave-3 frame has about
// twenty.
//
// Parts come from the engine's VisualRegistry; figures' poses from a FigureTable; each ball in view
// is handed to the trail set. Collect allocates only while its buffers grow to the crowd's size.
//
// Needs a current GL ES 3.0 context.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/figures.h"
#include "platform/render/gl_context.h"
#include "platform/render/key_table.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_view.h"
#include "platform/render/shaders.h"
#include "platform/render/trails.h"

namespace hs::render {

// One part as the mesh programs read it per instance.
struct MeshInstance {
  float row[12];      // the first three rows of the model matrix
  float scale[4];     // ShapeScale
  float color[4];
  float material[4];  // emissive, metallic, roughness, pattern
};
static_assert(sizeof(MeshInstance) == 96);

class ScenePass {
 public:
  ScenePass() = default;
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  [[nodiscard]] bool Init(std::string& error);
  void Collect(const Engine& engine, const SceneView& view, const FigureTable& figures, TrailSet& trails);
  void Draw(const SceneView& view, FrameStats& stats);

 private:
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, torus = -1, cameraPos = -1, eye = -1, lightDir = -1, sunColor = -1, sky = -1, ground = -1,
          fogColor = -1, fog = -1;
  };
  // A shape's detail steps share one vertex and one index buffer; a step is a range of indices.
  struct GpuShape {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei first[kDetailSteps] = {}, count[kDetailSteps] = {};
  };
  // The parts of one draw, and their sort keys (depth, index) so that sorting moves 8 bytes a part.
  struct Bucket {
    std::vector<MeshInstance> parts;
    std::vector<std::pair<float, uint32_t>> order;
    size_t offset = 0;  // first instance in the uploaded buffer
    void Clear() noexcept {
      parts.clear();
      order.clear();
    }
  };
  struct ShadowInstance {
    float x, z, radius, strength;
  };
  enum Pass { kOpaque = 0, kSeeThrough = 1 };

  static constexpr int kPrograms = shaders::kPatternCount + 2;  // the full program, one per pattern, shadows
  using PendingPrograms = std::array<PendingProgram, kPrograms>;
  [[nodiscard]] PendingPrograms StartPrograms();
  [[nodiscard]] bool FinishPrograms(const PendingPrograms& pending, std::string& error);
  void BuildShapes();
  void NoteBodies(const FigureTable& figures);
  void AddPart(const MeshRenderer& part, const SceneView& view, const FigureTable& figures, TrailSet& trails);
  // `centre`: the part's centre in the world.
  void AddShadow(const MeshRenderer& part, Vec3 centre, const Figure* fig);
  void Sort(const SceneView& view);
  void Upload();
  void UseProgram(const Program& p, const SceneView& view) const;
  void DrawBucket(const Bucket& bucket, MeshShape shape, int step, FrameStats& stats);
  void FlushEvery(int triangles);
  void DrawParts(Pass pass, const SceneView& view, FrameStats& stats);
  void DrawShadows(const SceneView& view, FrameStats& stats);

  Program full_;
  Program lit_[shaders::kPatternCount];  // by pattern
  GLuint shadowProgram_ = 0;
  GLint shadowViewProj_ = -1;
  GpuShape shapes_[kShapeCount];
  GLuint shadowVao_ = 0;
  StreamBuffer instances_, shadowBuffer_;

  enum Lighting { kPerPixel = 0, kPerVertex = 1 };
  Bucket parts_[kShapeCount][kDetailSteps][2][2];  // by shape, detail step, Lighting, Pass
  Bucket surfaces_[kShapeCount];  // large flat surfaces, opaque only
  std::vector<MeshInstance> upload_;
  std::vector<ShadowInstance> shadows_;
  // The parent of the last part collected, its world matrix and its figure.
  struct Sibling {
    const Transform* parent = nullptr;
    Mat4 world;
    const Figure* figure = nullptr;
  };
  Sibling sibling_;
  KeyTable<bool> bodies_;  // figures and objects that have a body part: they cast one shadow, from it
  const Engine* engine_ = nullptr;
  int trianglesSinceFlush_ = 0;
  bool flushedOnce_ = false;  // this frame
};

}  // namespace hs::render
