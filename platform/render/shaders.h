// shaders.h: the GLSL ES 3.00 sources of the renderer's five programs.
//
//   mesh      every MeshRenderer part, instanced per shape: hemisphere ambient, a sun with
//             Blinn-Phong highlights set by roughness and metalness, a rim light that keeps
//             silhouettes readable against the floor, emissive glow, distance fog, and a few surface
//             patterns of the game's own (basketball seams, bevelled box edges, barrel hoops and
//             coin rims, floor planks) computed from the unit-mesh position.
//   surface   the large flat surfaces (floor, stands): the mesh look with the light per vertex and
//             only the pattern, emissive mix and fog per pixel, for the pixels that most of a
//             frame is made of.
//   shadow    soft round contact shadows under the figures, instanced.
//   particle  camera-facing soft discs, instanced; each particle blends between normal and
//             additive by its glow.
//   ui        every HUD quad in one batch: flat, rounded-rectangle and disc surfaces computed per
//             pixel, atlas icons, distance-field text with an outline, the tutorial's dim cover
//             with its hole, radial fills, and the greyscale look (effect and brightness amounts).
#pragma once

namespace hs::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// UI modes, as the ui program's params.x reads them.
enum UiMode : int { kUiPlain = 0, kUiRounded = 1, kUiCircle = 2, kUiTexture = 3, kUiText = 4, kUiCutout = 5 };

// Surface patterns, as the mesh program's material.w reads them.
enum Pattern : int { kPatternNone = 0, kPatternBall = 1, kPatternBox = 2, kPatternBands = 3, kPatternFloor = 4 };

}  // namespace hs::render::shaders
