#include "game/scenes/level_scenery.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/visual/mesh_renderer.h"

namespace hs::game {

namespace {

// The court's colours, chosen by the kind of place the level's name tells.
struct Palette {
  Color floor;
  Color paint;   // the painted areas under the hoop and the centre circle
  Color lines;
  Color stands;
  Color surround;  // the ground outside the court
};

Palette PaletteFor(const std::string& name) {
  auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
  if (has("Street") || has("Schoolyard") || has("Rooftop"))
    return {{0.36f, 0.42f, 0.5f}, {0.75f, 0.3f, 0.22f}, {0.95f, 0.95f, 0.9f}, {0.3f, 0.32f, 0.38f}, {0.25f, 0.27f, 0.3f}};
  if (has("Beach"))
    return {{0.86f, 0.74f, 0.5f}, {0.2f, 0.55f, 0.75f}, {1, 1, 1}, {0.55f, 0.42f, 0.3f}, {0.9f, 0.8f, 0.58f}};
  if (has("Night"))
    return {{0.2f, 0.26f, 0.42f}, {0.55f, 0.2f, 0.55f}, {0.6f, 0.95f, 1.0f}, {0.16f, 0.17f, 0.25f}, {0.1f, 0.11f, 0.17f}};
  if (has("Harbour"))
    return {{0.5f, 0.52f, 0.5f}, {0.15f, 0.45f, 0.4f}, {1, 0.9f, 0.3f}, {0.35f, 0.3f, 0.28f}, {0.22f, 0.32f, 0.42f}};
  // An indoor arena: a wooden floor.
  return {{0.78f, 0.55f, 0.32f}, {0.2f, 0.35f, 0.7f}, {0.98f, 0.97f, 0.92f}, {0.22f, 0.24f, 0.32f}, {0.3f, 0.22f, 0.18f}};
}

MeshRenderer& Part(Engine& e, Transform* parent, const char* name, MeshShape shape, Vec3 size, Color color, Vec3 at,
                   Vec3 euler = {}) {
  GameObject& o = e.CreateObject(name, parent);
  o.transform().SetLocalPosition(at);
  MeshRenderer& mr = o.AddComponent<MeshRenderer>(shape, size, color);
  mr.rotation = euler;
  mr.castShadow = false;
  return mr;
}

// A small deterministic hash so the crowd looks the same on every run.
float Hash(uint32_t n) {
  n = (n << 13U) ^ n;
  n = n * (n * n * 15731U + 789221U) + 1376312589U;
  return static_cast<float>(n & 0x7fffffffU) / 2147483647.0f;
}

void BuildCourt(Engine& e, Transform* root, const Palette& p) {
  // The court runs on well behind the shooters, so that its near end never shows at the bottom of
  // the screen, whatever the level's camera and the screen's shape.
  constexpr float kHalfWidth = 11, kNear = -30, kFar = 66;
  const float length = kFar - kNear, mid = (kFar + kNear) / 2;
  Part(e, root, "Surround", MeshShape::Plane, {90, 1, 200}, p.surround, {0, -0.02f, 60});
  MeshRenderer& floor = Part(e, root, "Court", MeshShape::Plane, {kHalfWidth * 2, 1, length}, p.floor, {0, 0, mid});
  floor.roughness = 0.45f;
  const float line = 0.18f;
  auto stripe = [&](const char* name, Vec3 size, Vec3 at) {
    MeshRenderer& m = Part(e, root, name, MeshShape::Box, size, p.lines, at);
    m.emissive = 0.15f;
  };
  stripe("SideLineL", {line, 0.02f, length}, {-kHalfWidth, 0.01f, mid});
  stripe("SideLineR", {line, 0.02f, length}, {kHalfWidth, 0.01f, mid});
  stripe("EndLine", {kHalfWidth * 2, 0.02f, line}, {0, 0.01f, kFar});
  stripe("HalfLine", {kHalfWidth * 2, 0.02f, line}, {0, 0.01f, 30});
  // The centre circle and the far key, where the enemies come from.
  Part(e, root, "CentreCircle", MeshShape::Torus, {7.2f, 0.18f, 7.2f}, p.lines, {0, 0.01f, 30});
  Part(e, root, "CentrePaint", MeshShape::Cylinder, {2.4f, 0.01f, 2.4f}, p.paint, {0, 0.005f, 30});
  Part(e, root, "Key", MeshShape::Box, {5, 0.01f, 9}, p.paint, {0, 0.005f, kFar - 4.5f});
  stripe("KeyLineL", {line, 0.02f, 9}, {-2.5f, 0.012f, kFar - 4.5f});
  stripe("KeyLineR", {line, 0.02f, 9}, {2.5f, 0.012f, kFar - 4.5f});
  stripe("FreeThrow", {5, 0.02f, line}, {0, 0.012f, kFar - 9});
  Part(e, root, "ThreePoint", MeshShape::Torus, {16, 0.18f, 16}, p.lines, {0, 0.011f, kFar - 1.5f});

  // The far hoop: pole, backboard, rim and net.
  Part(e, root, "HoopPole", MeshShape::Cylinder, {0.3f, 4.2f, 0.3f}, {0.3f, 0.3f, 0.34f}, {0, 2.1f, kFar + 1.6f}).metallic =
      0.6f;
  Part(e, root, "HoopArm", MeshShape::Box, {0.2f, 0.2f, 1.2f}, {0.3f, 0.3f, 0.34f}, {0, 4.1f, kFar + 1.0f});
  MeshRenderer& board = Part(e, root, "Backboard", MeshShape::Box, {3.6f, 2.2f, 0.12f}, {0.95f, 0.97f, 1.0f}, {0, 4.6f, kFar + 0.4f});
  board.color.a = 0.85f;
  Part(e, root, "BoardSquare", MeshShape::Box, {1.2f, 0.9f, 0.02f}, {0.9f, 0.25f, 0.15f}, {0, 4.25f, kFar + 0.33f});
  MeshRenderer& rim = Part(e, root, "Rim", MeshShape::Torus, {1.0f, 0.08f, 1.0f}, {1.0f, 0.4f, 0.1f}, {0, 3.6f, kFar - 0.25f});
  rim.metallic = 0.7f;
  MeshRenderer& net = Part(e, root, "Net", MeshShape::Cone, {0.95f, 0.8f, 0.95f}, {1, 1, 1, 0.55f}, {0, 3.2f, kFar - 0.25f},
                           {180, 0, 0});
  net.roughness = 1;
}

void BuildFarEnd(Engine& e, Transform* root, const Palette& p) {
  // Beyond the far hoop: the arena's end wall with a scoreboard and banners.
  Part(e, root, "EndWall", MeshShape::Box, {70, 16, 1}, p.stands, {0, 8, 80});
  Part(e, root, "EndStand", MeshShape::Box, {40, 3, 6}, p.surround, {0, 1.5f, 74});
  MeshRenderer& board = Part(e, root, "Scoreboard", MeshShape::Box, {9, 3.2f, 0.4f}, {0.08f, 0.09f, 0.12f}, {0, 10, 79.3f});
  board.metallic = 0.3f;
  MeshRenderer& screen = Part(e, root, "ScoreScreen", MeshShape::Box, {8.2f, 2.5f, 0.1f}, {1.0f, 0.55f, 0.15f}, {0, 10, 79.05f});
  screen.emissive = 0.9f;
  const Color banners[] = {{0.85f, 0.2f, 0.2f}, {0.2f, 0.45f, 0.9f}, {1.0f, 0.8f, 0.2f}, {0.25f, 0.75f, 0.4f}};
  for (int i = 0; i < 6; ++i) {
    const float x = -22.5f + static_cast<float>(i) * 9;
    if (std::abs(x) < 6) continue;
    Part(e, root, "Banner", MeshShape::Box, {3, 5, 0.1f}, banners[i % 4], {x, 9, 79.4f});
  }
}

void BuildStands(Engine& e, Transform* root, const Palette& p) {
  // Three stepped rows on each side, each seat with a spectator: a body and a head.
  constexpr int kRows = 3, kSeats = 15;
  for (int side = -1; side <= 1; side += 2) {
    for (int row = 0; row < kRows; ++row) {
      const float x = static_cast<float>(side) * (14.5f + row * 1.6f);
      const float h = 0.6f + row * 0.8f;
      Part(e, root, "Stand", MeshShape::Box, {1.6f, h, 70}, p.stands, {x, h / 2, 28});
      for (int s = 0; s < kSeats; ++s) {
        const auto seed = static_cast<uint32_t>((side + 2) * 1000 + row * 100 + s);
        if (Hash(seed) < 0.2f) continue;  // an empty seat here and there
        const float z = -2 + s * 4.2f + Hash(seed + 7) * 1.5f;
        const Color shirt{0.25f + 0.7f * Hash(seed + 1), 0.2f + 0.6f * Hash(seed + 2), 0.25f + 0.7f * Hash(seed + 3)};
        const float skin = 0.45f + 0.45f * Hash(seed + 4);
        Part(e, root, "Fan", MeshShape::Capsule, {0.6f, 1.0f, 0.6f}, shirt, {x, h + 0.5f, z});
        Part(e, root, "FanHead", MeshShape::Sphere, {0.42f, 0.42f, 0.42f}, {skin, skin * 0.78f, skin * 0.62f},
             {x, h + 1.2f, z});
      }
    }
  }
}

void BuildWallMasonry(Engine& e, Transform* wall) {
  // A low castle wall across the court: a stone body, a walkway on top and battlements.
  const Color stone{0.58f, 0.55f, 0.52f}, dark{0.42f, 0.4f, 0.38f}, brick{0.66f, 0.3f, 0.22f};
  Part(e, wall, "WallBody", MeshShape::Box, {22.4f, 1.4f, 0.9f}, stone, {0, 0.7f, 0});
  Part(e, wall, "WallBand", MeshShape::Box, {22.5f, 0.25f, 0.95f}, brick, {0, 0.75f, 0});
  Part(e, wall, "WallTop", MeshShape::Box, {22.8f, 0.2f, 1.1f}, dark, {0, 1.5f, 0});
  for (int i = 0; i < 15; ++i) {
    const float x = -10.8f + static_cast<float>(i) * (21.6f / 14);
    Part(e, wall, "Merlon", MeshShape::Box, {0.8f, 0.45f, 0.8f}, stone, {x, 1.82f, 0.1f});
  }
  for (float x : {-11.6f, 11.6f}) {
    Part(e, wall, "Tower", MeshShape::Cylinder, {1.8f, 3.0f, 1.8f}, dark, {x, 1.5f, 0});
    Part(e, wall, "TowerRoof", MeshShape::Cone, {2.2f, 1.4f, 2.2f}, brick, {x, 3.7f, 0});
  }
}

}  // namespace

void BuildLevelScenery(GameObject& root, GameObject& wall, const LevelDef& def) {
  Engine& e = root.engine();
  GameObject& scenery = e.CreateObject("Scenery", &root.transform());
  const Palette palette = PaletteFor(def.name);
  BuildCourt(e, &scenery.transform(), palette);
  BuildStands(e, &scenery.transform(), palette);
  BuildFarEnd(e, &scenery.transform(), palette);
  if (wall.GetComponentsInChildren<MeshRenderer>(true).empty()) BuildWallMasonry(e, &wall.transform());
}

}  // namespace hs::game
