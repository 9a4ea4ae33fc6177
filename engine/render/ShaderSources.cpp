/*
 * Holds the GLSL text for two programs: lit instanced meshes, and the coloured, optionally
 * textured triangle stream. Each vertex stage's outputs match its fragment stage's inputs by name
 * and type, so the two must change together. The text has no #version line; that line and the VAT
 * or UNLIT switches have to be put ahead of it before compiling. Attribute locations must match
 * the vertex layouts the device binds.
 */
#include "engine/render/ShaderSources.h"

namespace engine {

// With VAT, each texture row is a frame and each bone has two columns, move then turn: bone 3
// reads columns 6 and 7. Texels are fetched unfiltered, since high and low bytes cannot be blended
// separately. Time times speed gives the frame: 0.5 at speed 30 is frame 15, and 15.25 would mix
// rows 15 and 16 by a quarter. Playback stops at the last frame instead of looping.
// Opposite-signed quaternions mean the same turn, so one is flipped to blend the short way. The
// lean moves a point 1 above the instance's origin by 0.7.
const char* ShaderSources::LitVertex() {
  return R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in float aPaint;
layout(location = 4) in float aBone;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iDark;
layout(location = 11) in vec4 iTint;
layout(location = 12) in vec4 iParams;

uniform mat4 uViewProjection;
// The battle camera's blend between its angled and straight-down views, for materials that follow it.
uniform float _VertexPosOffset;
uniform vec3 uViewDirection;
uniform vec3 uViewOrigin;

#ifdef VAT
uniform highp sampler2D _PosTex0;
uniform highp sampler2D _PosTex1;
uniform float _posMax;
uniform float _posMin;
uniform float _numOfFrames;
uniform float _speed;

// Two 8-bit textures hold the high and low byte of each 16-bit channel.
vec4 FetchBaked(int column, int row) {
  vec4 high = floor(texelFetch(_PosTex0, ivec2(column, row), 0) * 255.0 + 0.5);
  vec4 low = floor(texelFetch(_PosTex1, ivec2(column, row), 0) * 255.0 + 0.5);
  return (high * 256.0 + low) / 65535.0;
}

vec3 Rotate(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
#endif

out vec3 vNormal;
out vec3 vColor;
flat out float vPaint;
out vec4 vMain;
out vec4 vDark;
out vec4 vTint;

void main() {
  vec3 position = aPosition;
  vec3 normal = aNormal;
#ifdef VAT
  float frames = max(_numOfFrames, 1.0);
  float frame = clamp(iParams.x * _speed, 0.0, frames - 1.0);
  int frame0 = int(floor(frame));
  int frame1 = min(frame0 + 1, int(frames) - 1);
  float blend = frame - float(frame0);
  int bone = int(aBone + 0.5);
  vec3 move0 = mix(vec3(_posMin), vec3(_posMax), FetchBaked(bone * 2, frame0).xyz);
  vec3 move1 = mix(vec3(_posMin), vec3(_posMax), FetchBaked(bone * 2, frame1).xyz);
  vec4 turn0 = FetchBaked(bone * 2 + 1, frame0) * 2.0 - 1.0;
  vec4 turn1 = FetchBaked(bone * 2 + 1, frame1) * 2.0 - 1.0;
  if (dot(turn0, turn1) < 0.0) turn1 = -turn1;
  vec4 turn = normalize(mix(turn0, turn1, blend));
  position = Rotate(turn, position) + mix(move0, move1, blend);
  normal = Rotate(turn, normal);
#endif
#ifdef VAT
  // Rim vertices (a copy of the body the device appends) swell a little along their normals.
  bool rim = aPaint > 2.5;
  if (rim) position += normalize(normal) * 0.03;
#endif
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(position, 1.0);
#ifdef VAT
  // Soldiers lean back along the view, feet in place, so a camera looking down sees their
  // figures and not only the tops of their heads.
  vec3 away = vec3(uViewDirection.x, 0.0, uViewDirection.z);
  away = dot(away, away) > 1e-4 ? normalize(away) : vec3(0.0, 0.0, 1.0);
  world.xyz += away * (world.y - iModel3.y) * 0.7;
  // Set back along the view so the rim shows only around the figure, never over it.
  if (rim) world.xyz += normalize(world.xyz - uViewOrigin) * 0.12;
#endif
  vNormal = mat3(model) * normal;
  vColor = aColor;
  vPaint = aPaint;
  vMain = iColor;
  vDark = iDark;
  vTint = iTint;
  gl_Position = uViewProjection * world;
}
)GLSL";
}

// Paint is a whole number tested at the halves: 0 keeps the vertex colour, 1 multiplies it by the
// instance's main colour, 2 by its dark colour, and 3 is the rim, which returns early and so
// ignores light and tint. The light direction points away from the light, hence the minus sign.
// Light is capped at 1 before the tint, so strong light cannot wash the tint out.
const char* ShaderSources::LitFragment() {
  return R"GLSL(
in vec3 vNormal;
in vec3 vColor;
flat in float vPaint;
in vec4 vMain;
in vec4 vDark;
in vec4 vTint;

uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;

out vec4 fragColor;

void main() {
  if (vPaint > 2.5) {
    fragColor = vec4(0.06, 0.07, 0.12, 1.0);
    return;
  }
  vec3 base = vColor;
  if (vPaint > 1.5) {
    base = vDark.rgb * vColor;
  } else if (vPaint > 0.5) {
    base = vMain.rgb * vColor;
  }
#ifdef UNLIT
  vec3 lit = base;
#else
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 lit = base * (uAmbient + uLightColor * diffuse);
#endif
  fragColor = vec4(min(lit, vec3(1.0)), 1.0) * vTint;
}
)GLSL";
}

// There is no model matrix: stream vertices must arrive in world space, which lets triangles from
// different objects share one draw.
const char* ShaderSources::StreamVertex() {
  return R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;

uniform mat4 uViewProjection;

out vec4 vColor;
out vec2 vUv;

void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)GLSL";
}

// The texture vector holds scale in xy and offset in zw: scale 2 with offset 0.5 turns u 0.25 into
// 1.0. Without a texture the colours alone decide. Nearly transparent pixels are discarded, so
// they write neither colour nor depth.
const char* ShaderSources::StreamFragment() {
  return R"GLSL(
in vec4 vColor;
in vec2 vUv;

uniform vec4 uColor;
uniform vec4 uTextureScale;
uniform float uHasTexture;
uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
  vec4 color = vColor * uColor;
  if (uHasTexture > 0.5) color *= texture(_MainTex, vUv * uTextureScale.xy + uTextureScale.zw);
  if (color.a < 0.01) discard;
  fragColor = color;
}
)GLSL";
}

}  // namespace engine
