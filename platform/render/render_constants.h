// render_constants.h: the numbers that set the look of a frame: the light, the fog, the hit flash,
// the contact shadows, the ball trails, the level of detail and the HUD's text.
//
// Kept in one place so that a look can be tuned without reading the passes, and so that the
// passes read as what they do rather than as numbers.
#pragma once

#include "platform/core/color.h"
#include "platform/math/math.h"

namespace hs::render {

// ---- sky, light and fog -------------------------------------------------------------------------
inline constexpr Color kSkyClear{0.36f, 0.45f, 0.62f, 1};  // the sky behind the arena
inline const Vec3 kSunDirection = Normalized(Vec3{-0.45f, 0.85f, -0.35f});  // towards the sun
inline constexpr Vec3 kSunColor{0.92f, 0.88f, 0.8f};
inline constexpr Vec3 kSkyLight{0.52f, 0.6f, 0.75f};     // ambient from above
inline constexpr Vec3 kGroundLight{0.3f, 0.24f, 0.2f};   // ambient from below
inline constexpr Vec3 kFogColor{0.42f, 0.5f, 0.66f};
// Fog starts past the spawn line (the level cameras stand 90 to 110 units from it), so the enemies
// coming in stay clear; only the far end of the hall fades.
inline constexpr float kFogStart = 95, kFogEnd = 175;     // world units from the eye

// ---- figures ------------------------------------------------------------------------------------
// A figure that has just been hit flashes bright, fading out over this much of its hit motion.
inline constexpr float kHitFlashDuration = 0.35f;  // in normalised time of the hit motion
inline constexpr float kHitFlashStrength = 0.7f;   // emissive at the moment of the hit

// ---- culling and level of detail ----------------------------------------------------------------
// A part is culled when its bounding sphere, this much larger than its shape's extent (posing may
// swing a limb out of it), lies wholly outside the view.
inline constexpr float kCullMargin = 1.8f;
// The coarsest detail step whose outline stays within this many pixels of the true round shape is
// drawn (see DetailStepFor).
inline constexpr float kLodErrorPixels = 0.75f;
// A part whose round outline is less than this many pixels from its centre to its rim is lit per
// vertex (the lit program): at that size per-pixel light shows no difference.
inline constexpr float kVertexLitBelowPixels = 12;
// Such a part's outline may stray this far: a crowd's heads, limbs, balls and headbands, a few
// pixels across, where a software rasteriser's cost goes by the triangles more than by the pixels
// they cover. A quarter of a pixel more than a large part's gives a 300-enemy frame a seventh fewer
// triangles (68,128 to 58,138 in render_bench's Frame/enemies, 4.6 % fewer instructions) and no
// difference to see at 540 x 960.
inline constexpr float kVertexLitLodErrorPixels = 1.0f;
// A plane or box at least this long (world units) is a large flat surface (the floor, the stands):
// drawn with the lit program.
inline constexpr float kLargeSurfaceSize = 6;
// A see-through box whose cross-section is thinner than this many pixels on screen (a far
// runner's speed lines) is not drawn: a line that thin only shimmers from frame to frame, and a
// crowd has hundreds of them, each a dozen blended triangles.
inline constexpr float kSeeThroughMinPixels = 1;

// ---- handing work to the rasteriser --------------------------------------------------------------
// The scene pass flushes after every this many triangles drawn. A software rasteriser (Mesa's
// llvmpipe on the desktop, SwiftShader in a browser without a GPU) starts on queued draws only at a
// flush, while the drawing thread shades and bins the vertices of the draws after them: flushed in
// a few pieces, the two overlap instead of taking turns (a 300-enemy frame on two cores: about a
// fifth shorter). A GPU driver takes a flush as a hint and loses nothing by it.
inline constexpr int kFlushTriangles = 8000;
// The frame's first flush comes sooner, so that the rasteriser starts while the drawing thread is
// still at the first draws.
inline constexpr int kFirstFlushTriangles = 2000;

// ---- contact shadows ----------------------------------------------------------------------------
inline constexpr float kShadowStrength = 0.55f;        // darkness of a shadow on the floor
inline constexpr float kShadowRadiusShare = 0.55f;     // of the footprint, at floor height
inline constexpr float kShadowGrowthPerUnit = 0.08f;   // radius added per unit of height
inline constexpr float kShadowFadePerUnit = 0.5f;      // darkness falls as 1 / (1 + h * this)
inline constexpr float kShadowMaxHeight = 4;           // higher up, no shadow is drawn
inline constexpr float kShadowMinFootprint = 0.01f;

// ---- ball trails --------------------------------------------------------------------------------
inline constexpr int kTrailPoints = 10;                // one a frame, newest first
inline constexpr float kTrailAlpha = 0.45f;            // of the point nearest the ball
inline constexpr float kTrailTailSize = 0.35f;         // size share of the last point
inline constexpr float kTrailSizeRamp = 0.55f;         // size share added towards the ball
inline constexpr float kGlowingEmissive = 0.2f;        // a ball above this glows and trails its colour
inline constexpr float kPlainTrailGlow = 0.3f;

// ---- particles ----------------------------------------------------------------------------------
inline constexpr float kInvisibleAlpha = 0.002f;       // below this a particle, text or image is skipped

// ---- the HUD ------------------------------------------------------------------------------------
// A canvas whose object is scaled below this in the world is anchored in the world (a health number
// riding above an enemy) rather than laid over the screen.
inline constexpr float kWorldCanvasScale = 0.5f;
inline constexpr float kPressedShade = 0.82f;          // a held button darkens by this factor
// Outlines of distance-field text, as a share of the glyph: labels, popups, skill badges.
inline constexpr float kLabelOutline = 0.14f;
inline constexpr float kPopupOutline = 0.2f;
inline constexpr float kBadgeOutline = 0.12f;
inline constexpr float kMinTextPixels = 0.5f;          // text smaller than this is not drawn
// Text that spills out of its rectangle shrinks by kShrinkStep up to kShrinkSteps times.
inline constexpr int kShrinkSteps = 6;
inline constexpr float kShrinkStep = 0.88f;
inline constexpr float kSpillTolerance = 1.05f;        // of the rectangle's height
// A floating number's box, in multiples of its text size.
inline constexpr float kPopupBoxWidth = 8, kPopupBoxHeight = 1.5f;
// The overlay line (frame counter): its size at the reference screen height.
inline constexpr float kOverlayPixels = 48;
inline constexpr float kReferenceHeight = 1920;
inline constexpr Color kOverlayColor{1, 1, 0.6f, 1};
// A skill icon's badge: its disc as a share of the icon, its inset icon and its count's size.
inline constexpr float kBadgeShare = 0.5f;
inline constexpr float kBadgeOverhang = 0.95f;
inline constexpr float kBadgeInset = 0.16f;
inline constexpr float kBadgeTextShare = 0.62f;
inline constexpr float kRingShare = 0.1f;              // a ring sprite's width, of its diameter

}  // namespace hs::render
