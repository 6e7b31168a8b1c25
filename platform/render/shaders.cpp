#include "platform/render/shaders.h"

#include <string>

namespace hs::render::shaders {

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iScale;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iMaterial;
uniform mat4 uViewProj;
uniform int uTorus;
uniform vec3 uEye;
uniform vec2 uFogRange;
out float vFog;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vUnit;
out vec3 vScale;
out vec4 vColor;
out vec4 vMaterial;
void main() {
  vec3 lp;
  vec3 ln;
  if (uTorus == 1) {
    lp = aPos * iScale.x + aNormal * iScale.y;
    ln = aNormal;
  } else {
    lp = aPos * iScale.xyz + vec3(0.0, aCap * iScale.w * 0.5, 0.0);
    ln = aNormal / max(abs(iScale.xyz), vec3(1e-4));
  }
  mat4 model = transpose(mat4(iRow0, iRow1, iRow2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(lp, 1.0);
  vWorld = world.xyz;
  // Fog by distance, per vertex: it changes slowly across a surface.
  vFog = smoothstep(uFogRange.x, uFogRange.y, length(uEye - world.xyz)) * 0.85;
  vNormal = mat3(model) * ln;
  vUnit = aPos;
  vScale = iScale.xyz;
  vColor = iColor;
  vMaterial = iMaterial;
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in float vFog;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vUnit;
in vec3 vScale;
in vec4 vColor;
in vec4 vMaterial;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;  // unit length, towards the sun
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
out vec4 fragColor;

// A cheap hash: the software rasteriser pays dearly for sin() on every pixel.
float Hash(float n) { return fract(fract(n * 0.1031) * (n * 0.1031 + 33.33) * 17.17); }

float Line(float d, float w) { return 1.0 - smoothstep(w * 0.5, w, abs(d)); }

vec3 ApplyPattern(int pattern, vec3 base, vec3 n) {
  if (pattern == 1) {
    // Basketball: the equator, a meridian and two curved seams round the x axis.
    vec3 p = normalize(vUnit);
    float w = 0.05;
    float seam = max(max(Line(p.y, w), Line(p.z, w)), Line(abs(p.x) - 0.72, w));
    // A faint pebbled grain.
    return mix(base, vec3(0.06, 0.04, 0.03), seam);
  }
  if (pattern == 2) {
    // Box: darker along the edges so that every block reads as a solid.
    vec3 a = abs(vUnit) * 2.0;
    vec3 e = a * vScale;
    vec3 s = vScale;
    // Distance to the nearest edge on this face, in world units.
    float d;
    if (a.x > 0.999) d = min(s.y - e.y, s.z - e.z);
    else if (a.y > 0.999) d = min(s.x - e.x, s.z - e.z);
    else d = min(s.x - e.x, s.y - e.y);
    d *= 0.5;
    float edge = 1.0 - smoothstep(0.0, min(0.12, 0.25 * min(min(s.x, s.y), s.z)), d);
    return base * (1.0 - 0.28 * edge);
  }
  if (pattern == 3) {
    // Cylinder: hoops round the side, a rim on the caps.
    if (abs(n.y) > 0.9 && abs(vUnit.y) > 0.49) {
      float r = length(vUnit.xz) * 2.0;
      return base * (1.0 - 0.3 * Line(r - 0.78, 0.08)) * (0.92 + 0.08 * smoothstep(0.9, 0.6, r));
    }
    float band = max(Line(vUnit.y - 0.3, 0.07), Line(vUnit.y + 0.3, 0.07));
    return mix(base, base * 0.45, band);
  }
  if (pattern == 4) {
    // Floor: boards along the lane, each a slightly different tone, with a dark joint.
    float x = vWorld.x / 1.1;
    float board = floor(x);
    float joint = 1.0 - smoothstep(0.0, 0.04, min(fract(x), 1.0 - fract(x)));
    float z = vWorld.z / 6.0 + Hash(board) * 3.0;
    float endJoint = 1.0 - smoothstep(0.0, 0.015, min(fract(z), 1.0 - fract(z)));
    float tone = 0.9 + 0.12 * Hash(board * 7.0 + floor(z));
    return base * tone * (1.0 - 0.35 * max(joint, endJoint));
  }
  return base;
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  int pattern = int(vMaterial.w + 0.5);
  vec3 base = ApplyPattern(pattern, clamp(vColor.rgb, 0.0, 1.0), n);
  float emissive = clamp(vMaterial.x, 0.0, 1.0);
  float metallic = clamp(vMaterial.y, 0.0, 1.0);
  float rough = clamp(vMaterial.z, 0.05, 1.0);

  vec3 v = normalize(uCameraPos - vWorld);
  vec3 h = normalize(uLightDir + v);
  float ndl = max(dot(n, uLightDir), 0.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  float shininess = mix(90.0, 6.0, rough);
  float gloss = 1.0 - rough;
  float specAmount = mix(0.25, 1.0, metallic) * gloss * gloss;
  vec3 specColor = mix(vec3(1.0), base, metallic);
  float highlight = ndl > 0.0 ? exp2(shininess * log2(max(dot(n, h), 1e-4))) * specAmount : 0.0;
  float f = 1.0 - max(dot(n, v), 0.0);
  float rim = f * f * f * 0.35;

  vec3 color = base * (ambient + uSunColor * ndl * (1.0 - 0.5 * metallic));
  color += specColor * highlight * uSunColor;
  color += uSky * rim * (0.4 + 0.6 * (1.0 - emissive));
  color = mix(color, base * 1.6 + vec3(0.1), emissive * 0.85);
  fragColor = vec4(mix(color, uFogColor, vFog), clamp(vColor.a, 0.0, 1.0));
}
)";

// The lit program: the same look as kMeshFragment with the light worked out per vertex, for the
// parts that are small on screen (a figure among a crowd, where a part is a few pixels across and
// per-pixel light cannot show) and for the large flat surfaces (the floor, the stands, the end
// wall: a face of a box or a plane has one normal, so ambient and sun are exact there, and the
// highlight and rim, which change across a surface, are faint on these rough surfaces anyway).
// The vertex folds the emissive mix and the fog in too: the fragment's colour is linear in the
// patterned base colour, base * vMul + vAdd, the same sum kMeshFragment makes. Each shape's pattern
// is compiled in (PATTERN, defined before the source by the renderer), so that a fragment
// interpolates only what its pattern reads: with a crowd or the floor on screen this program runs
// on most of the frame's pixels, and a software rasteriser pays per pixel for every interpolated
// value.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iScale;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iMaterial;
uniform mat4 uViewProj;
uniform int uTorus;
uniform vec3 uEye;
uniform vec2 uFogRange;
uniform vec3 uLightDir;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
#if PATTERN == 0
out vec4 vLit;  // no pattern: the lit colour itself, and the part's alpha
#else
out vec3 vMul;  // multiplies the patterned colour
out vec3 vAdd;  // added to it
flat out vec4 vColor;
#endif
#if PATTERN == 4
out vec2 vFloor;  // world x and z
#elif PATTERN != 0
out vec3 vUnit;
#endif
#if PATTERN == 2
flat out vec3 vScale;
#elif PATTERN == 3
out float vFlatY;  // the unit mesh's normal y: exactly 1 or -1 across a cylinder's caps
#endif
void main() {
  vec3 lp;
  vec3 ln;
  if (uTorus == 1) {
    lp = aPos * iScale.x + aNormal * iScale.y;
    ln = aNormal;
  } else {
    lp = aPos * iScale.xyz + vec3(0.0, aCap * iScale.w * 0.5, 0.0);
    ln = aNormal / max(abs(iScale.xyz), vec3(1e-4));
  }
  mat4 model = transpose(mat4(iRow0, iRow1, iRow2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(lp, 1.0);
  vec3 n = normalize(mat3(model) * ln);
  vec3 v = normalize(uEye - world.xyz);
  float emissive = clamp(iMaterial.x, 0.0, 1.0);
  float metallic = clamp(iMaterial.y, 0.0, 1.0);
  float rough = clamp(iMaterial.z, 0.05, 1.0);
  float ndl = max(dot(n, uLightDir), 0.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  float gloss = 1.0 - rough;
  float specAmount = mix(0.25, 1.0, metallic) * gloss * gloss;
  vec3 h = normalize(uLightDir + v);
  float highlight = ndl > 0.0 ? exp2(mix(90.0, 6.0, rough) * log2(max(dot(n, h), 1e-4))) * specAmount : 0.0;
  float f = 1.0 - max(dot(n, v), 0.0);
  vec3 light = ambient + uSunColor * ndl * (1.0 - 0.5 * metallic);
  vec3 add = mix(vec3(1.0), clamp(iColor.rgb, 0.0, 1.0), metallic) * highlight * uSunColor +
             uSky * (f * f * f * 0.35) * (0.4 + 0.6 * (1.0 - emissive));
  // mix(base * light + add, base * 1.6 + 0.1, glow), then mix(that, fog colour, fog): linear in base.
  float glow = emissive * 0.85;
  float fog = smoothstep(uFogRange.x, uFogRange.y, length(uEye - world.xyz)) * 0.85;
  vec3 mul = (1.0 - fog) * mix(light, vec3(1.6), glow);
  vec3 plus = (1.0 - fog) * mix(add, vec3(0.1), glow) + fog * uFogColor;
#if PATTERN == 0
  // Without a pattern the base colour is the part's own all over, so the sum is made here and
  // a pixel only reads it (one value interpolated instead of two and a flat colour).
  vLit = vec4(clamp(iColor.rgb, 0.0, 1.0) * mul + plus, clamp(iColor.a, 0.0, 1.0));
#else
  vMul = mul;
  vAdd = plus;
  vColor = iColor;
#endif
#if PATTERN == 4
  vFloor = world.xz;
#elif PATTERN != 0
  vUnit = aPos;
#endif
#if PATTERN == 2
  vScale = iScale.xyz;
#elif PATTERN == 3
  vFlatY = aNormal.y;
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
precision highp float;
#if PATTERN == 0
in vec4 vLit;
#else
in vec3 vMul;
in vec3 vAdd;
flat in vec4 vColor;
#endif
#if PATTERN == 4
in vec2 vFloor;
#elif PATTERN != 0
in vec3 vUnit;
#endif
#if PATTERN == 2
flat in vec3 vScale;
#elif PATTERN == 3
in float vFlatY;
#endif
out vec4 fragColor;

float Hash(float n) { return fract(fract(n * 0.1031) * (n * 0.1031 + 33.33) * 17.17); }

float Line(float d, float w) { return 1.0 - smoothstep(w * 0.5, w, abs(d)); }

void main() {
#if PATTERN == 0
  fragColor = vLit;
#else
  vec3 base = clamp(vColor.rgb, 0.0, 1.0);
#endif
#if PATTERN == 4
  // Floor: boards along the lane, each a slightly different tone, with a dark joint.
  float x = vFloor.x / 1.1;
  float board = floor(x);
  float joint = 1.0 - smoothstep(0.0, 0.04, min(fract(x), 1.0 - fract(x)));
  float z = vFloor.y / 6.0 + Hash(board) * 3.0;
  float endJoint = 1.0 - smoothstep(0.0, 0.015, min(fract(z), 1.0 - fract(z)));
  base *= (0.9 + 0.12 * Hash(board * 7.0 + floor(z))) * (1.0 - 0.35 * max(joint, endJoint));
#elif PATTERN == 2
  // Box: darker along the edges of each face.
  vec3 a = abs(vUnit) * 2.0;
  vec3 e = (vScale - a * vScale) * 0.5;
  float d = a.x > 0.999 ? min(e.y, e.z) : (a.y > 0.999 ? min(e.x, e.z) : min(e.x, e.y));
  base *= 1.0 - 0.28 * (1.0 - smoothstep(0.0, min(0.12, 0.25 * min(min(vScale.x, vScale.y), vScale.z)), d));
#elif PATTERN == 1
  // Basketball: the equator, a meridian and two curved seams round the x axis.
  vec3 p = normalize(vUnit);
  float seam = max(max(Line(p.y, 0.05), Line(p.z, 0.05)), Line(abs(p.x) - 0.72, 0.05));
  base = mix(base, vec3(0.06, 0.04, 0.03), seam);
#elif PATTERN == 3
  // Cylinder: hoops round the side, a rim on the caps.
  if (abs(vFlatY) > 0.9) {
    float r = length(vUnit.xz) * 2.0;
    base *= (1.0 - 0.3 * Line(r - 0.78, 0.08)) * (0.92 + 0.08 * smoothstep(0.9, 0.6, r));
  } else {
    base = mix(base, base * 0.45, max(Line(vUnit.y - 0.3, 0.07), Line(vUnit.y + 0.3, 0.07)));
  }
#endif
#if PATTERN != 0
  fragColor = vec4(base * vMul + vAdd, clamp(vColor.a, 0.0, 1.0));
#endif
}
)";

std::string UiSource(int family) {
  return "#version 300 es\n#define UI_FAMILY " + std::to_string(family) + "\n" + kUiFragment;
}

std::string LitSource(const char* body, int pattern) {
  return "#version 300 es\n#define PATTERN " + std::to_string(pattern) + "\n" + body;
}

const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iShadow;
uniform mat4 uViewProj;
out vec2 vUv;
out float vStrength;
void main() {
  vUv = aPos.xz * 2.0;
  vStrength = iShadow.w;
  // iShadow: the centre on the floor (x, z), the radius, the darkness.
  gl_Position = uViewProj * vec4(iShadow.x + aPos.x * 2.0 * iShadow.z, 0.02, iShadow.y + aPos.z * 2.0 * iShadow.z, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in float vStrength;
out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a = (1.0 - smoothstep(0.35, 1.0, r)) * vStrength;
  fragColor = vec4(0.02, 0.02, 0.05, a);
}
)";

const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iGlow;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
out float vGlow;
void main() {
  vUv = aCorner;
  vColor = iColor;
  vGlow = iGlow;
  vec3 world = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w * 0.5;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vGlow;
out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a = clamp(vColor.a, 0.0, 1.0) * (1.0 - smoothstep(0.2, 1.0, r));
  if (a <= 0.002) discard;
  vec3 c = clamp(vColor.rgb, 0.0, 1.0);
  // A hot core for glowing particles.
  c = mix(c, vec3(1.0, 1.0, 0.9), vGlow * (1.0 - smoothstep(0.0, 0.45, r)) * 0.6);
  // Premultiplied: glow 1 adds light, glow 0 covers like paint.
  fragColor = vec4(c * a, a * (1.0 - vGlow));
}
)";

const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocalHalf;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aExtra;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocalHalf;
flat out vec4 vParams;
flat out vec4 vExtra;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocalHalf = aLocalHalf;
  vParams = aParams;
  vExtra = aExtra;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The rounded box and the disc share their edge and surface, worked out once from the distance to
// the edge of either: a software rasteriser runs both sides of an if on every pixel.
const char* const kUiFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vLocalHalf;
flat in vec4 vParams;
flat in vec4 vExtra;
uniform sampler2D uAtlas;
uniform float uPixel;
out vec4 fragColor;

float RoundBox(vec2 p, vec2 ext, float r) {
  vec2 q = abs(p) - ext + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// The lit look of HUD surfaces: lighter at the top, a darker rim inside the edge.
vec3 Surface(vec3 c, float d, vec2 p, vec2 ext) {
  float top = clamp(-p.y / max(ext.y, 1.0), -1.0, 1.0);
  c *= 1.0 + 0.14 * top;
  float rim = smoothstep(-3.0 * uPixel, -1.0 * uPixel, d);
  return mix(c, c * 0.62, rim);
}

void main() {
  int mode = int(vParams.x + 0.5);
  vec2 p = vLocalHalf.xy;
  vec2 ext = vLocalHalf.zw;
  vec4 c = vColor;

#if UI_FAMILY == 0
  if (mode == 5) {
    // Dim cover with a hole: extra is the hole's rectangle, or its circle when params.y is 1.
    float d;
    if (vParams.y > 0.5) d = length(p - vExtra.xy) - vExtra.z;
    else d = RoundBox(p - (vExtra.xy + vExtra.zw * 0.5), vExtra.zw * 0.5, 12.0 * uPixel);
    float outside = smoothstep(-1.5 * uPixel, 1.5 * uPixel, d);
    if (vExtra.z <= 0.0 && vExtra.w <= 0.0) outside = 1.0;
    fragColor = vec4(c.rgb * c.a * outside, c.a * outside);
    return;
  }
#endif

#if UI_FAMILY != 2
  // Radial fill: extra = (amount, start angle, direction, on).
  if (vExtra.w > 0.5) {
    float a = atan(p.y, p.x) - vExtra.y;
    a *= vExtra.z;
    a = mod(a, 6.28318530718);
    if (a > vExtra.x * 6.28318530718) discard;
  }
#endif

#if UI_FAMILY == 0
  if (mode == 1 || mode == 2) {
    // A rounded box (params.y: the corner radius) or a disc (a ring when params.y gives its width).
    float d = mode == 1 ? RoundBox(p, ext, min(vParams.y, min(ext.x, ext.y))) : length(p) - min(ext.x, ext.y);
    if (mode == 2 && vParams.y > 0.0) d = abs(d + vParams.y * 0.5) - vParams.y * 0.5;
    // Never zero: down the middle of a box its distance has a kink whose two sides cancel in the
    // pixel differences, and smoothstep with equal edges is undefined (some GPUs give a clear
    // one-pixel seam there).
    float aa = max(fwidth(d), 1e-3);
    c.a *= 1.0 - smoothstep(-aa, aa, d);
    c.rgb = Surface(c.rgb, d, p, ext);
  }
#elif UI_FAMILY == 1
  c *= texture(uAtlas, vUv);
#else
  {
    float s = texture(uAtlas, vUv).a;
    float w = max(fwidth(s) * 0.7, 1e-3);
    float fill = smoothstep(0.5 - w, 0.5 + w, s);
    float edge = 0.5 - vParams.y;
    float outline = smoothstep(edge - w, edge + w, s);
    vec3 rgb = mix(vec3(0.04, 0.03, 0.08), c.rgb, fill);
    float alpha = max(fill, outline * 0.8 * step(0.001, vParams.y));
    c = vec4(rgb, alpha * c.a);
  }
#endif

  // The greyscale look: params.z blends to grey, params.w scales brightness.
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  c.rgb = mix(c.rgb, vec3(grey), clamp(vParams.z, 0.0, 1.0)) * vParams.w;
  if (c.a <= 0.002) discard;
  fragColor = vec4(c.rgb * c.a, c.a);
}
)";

}  // namespace hs::render::shaders
