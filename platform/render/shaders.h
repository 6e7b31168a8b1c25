// shaders.h: the GLSL ES 3.00 sources of the renderer's programs.
//
//   mesh      every MeshRenderer part, instanced per shape: hemisphere ambient, a sun with
//             Blinn-Phong highlights set by roughness and metalness, a rim light that keeps
//             silhouettes readable against the floor, emissive glow, distance fog, and a few surface
//             patterns of the game's own (basketball seams, bevelled box edges, barrel hoops and
//             coin rims, floor planks) computed from the unit-mesh position.
//   lit       the mesh look with the light, emissive mix and fog per vertex and only the pattern
//             per pixel, one program per pattern: for parts small on screen (a crowd's figures)
//             and the large flat surfaces (floor, stands), the pixels most of a frame is made of.
//   shadow    soft round contact shadows under the figures, instanced.
//   particle  camera-facing soft discs, instanced; each particle blends between normal and
//             additive by its glow.
//   ui        every HUD quad in one vertex stream, drawn in runs by family (see UiFamily): flat,
//             rounded-rectangle and disc surfaces computed per pixel, atlas icons, distance-field
//             text with an outline, the tutorial's dim cover with its hole, radial fills, and the
//             greyscale look (effect and brightness amounts).
#pragma once

#include <string>

namespace hs::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The lit program's sources start without a version line: LitSource puts it and the pattern first.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
// Without a version line: UiSource puts it and the family first.
extern const char* const kUiFragment;

// UI modes, as the ui program's params.x reads them.
enum UiMode : int { kUiPlain = 0, kUiRounded = 1, kUiCircle = 2, kUiTexture = 3, kUiText = 4, kUiCutout = 5 };

// The ui program comes in three families, each compiled with only its own modes' work, so that a
// large panel's pixels do not pay for the atlas reads of icons and text (a software rasteriser
// runs every branch): shapes (plain, rounded, circle, cutout), images (texture), text.
enum UiFamily : int { kUiShapes = 0, kUiImages = 1, kUiTextFamily = 2 };
inline constexpr int kUiFamilyCount = 3;
[[nodiscard]] constexpr int UiFamilyOf(int mode) noexcept {
  return mode == kUiTexture ? kUiImages : mode == kUiText ? kUiTextFamily : kUiShapes;
}
// The ui fragment source for one family.
[[nodiscard]] std::string UiSource(int family);

// Surface patterns, as the mesh program's material.w and the lit program's PATTERN read them.
enum Pattern : int { kPatternNone = 0, kPatternBall = 1, kPatternBox = 2, kPatternBands = 3, kPatternFloor = 4 };
inline constexpr int kPatternCount = 5;

// The lit program's vertex or fragment source (kLitVertex, kLitFragment) for one pattern.
[[nodiscard]] std::string LitSource(const char* body, int pattern);

}  // namespace hs::render::shaders
