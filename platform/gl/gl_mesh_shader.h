// The lit mesh shader of the 3D pass (GLSL shared by 3.30 core and 3.00 es; the header is
// prepended). Colours arrive in sRGB as authored and are lit in linear light, then encoded back;
// fog fades what is far into the sky's horizon colour, so the draw distance never shows an edge.
#pragma once

namespace GlShaders {

// Per instance: the model matrix (locations 3..6) and its normal matrix (7..9). Merged static
// meshes are in world space and draw with constant identity attributes instead.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uLightDirection;   // the way the light travels, unit length
uniform float uNormalOffset;    // metres: a shadow-map texel and a half
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  vWorld = world.xyz;
  vNormal = n;
  vUv = vec2(aUv.x, 1.0 - aUv.y);  // textures are stored top row first
  // The shadow map is read a little off the surface along its normal, more so where the light
  // grazes it: this keeps lit faces free of acne without the depth bias that would lift shadows
  // off the feet of whatever casts them.
  float grazing = 1.0 - abs(dot(n, uLightDirection));
  vShadow = uLightViewProjection * vec4(world.xyz + n * uNormalOffset * (0.5 + grazing), 1.0);
  gl_Position = uViewProjection * world;
}
)";

// Unlit surfaces return early with the sRGB product untouched; the rest is summed in linear light.
// Ambient blends by the normal: facing up takes the sky, facing down the ground, a wall half of
// each. The shadow map is sampled only on faces turned to the sun, and shadows fade in the outer
// twelfth of the map: 0.05 from the border keeps 0.6 of the shadow. A point light at half its
// range keeps (1 - 0.25) squared, about 0.56, and gives nothing from its range outwards. The loop
// stops at eight lights, the size of the arrays. Fog comes last, so it covers emission too.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2D uEmissionMask;
uniform highp sampler2DShadow uShadowMap;
uniform float uTile;            // metres a repeat for world-placed textures; 0: the mesh's own
uniform int uUnlit;             // 1: the material's own colour, nothing else
uniform vec4 uColor;            // sRGB
uniform vec3 uEmission;         // linear, already scaled by the sky's glow
uniform vec3 uLightDirection;
uniform vec3 uLightColor;       // linear, colour times intensity; black without a light
uniform vec3 uSkyAmbient;       // linear: light from above
uniform vec3 uGroundAmbient;    // linear: light bounced up from the ground
uniform vec3 uFogColor;         // linear
uniform vec2 uFogRange;         // metres: fog starts, fog is full
uniform vec3 uCameraPosition;
uniform int uShadowMode;        // 0: none here, 1: the shadow map
uniform float uShadowTexel;     // 1 / map size
uniform int uPointCount;
uniform vec4 uPointPosition[8]; // xyz metres, w range
uniform vec3 uPointColor[8];    // linear, intensity and glow applied
uniform vec4 uPointSpot[8];     // xyz the way a spot shines (unit), w cos of its outer half-angle
uniform float uPointSpotInner[8];  // cos of a spot's inner half-angle; a point light: all round
layout(location = 0) out vec4 outColor;

const vec2 kDisc[8] = vec2[8](vec2(-0.94, -0.40), vec2(0.95, -0.77), vec2(-0.09, -0.93), vec2(0.34, 0.29),
                              vec2(-0.92, 0.46), vec2(-0.82, -0.88), vec2(0.54, 0.86), vec2(0.10, -0.10));

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

float SunVisibility() {
  if (uShadowMode != 1) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z >= 1.0) return 1.0;
  // Eight filtered taps on a small disc: soft edges from one map.
  float lit = 0.0;
  for (int i = 0; i < 8; ++i) lit += texture(uShadowMap, vec3(p.xy + kDisc[i] * (1.6 * uShadowTexel), p.z));
  lit *= 0.125;
  // Fade out towards the map's border, where the shadow distance ends.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  return mix(1.0, lit, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));
}

// Texture coordinates from the world position on the plane the surface faces most.
vec2 WorldUv(vec3 n) {
  vec3 a = abs(n);
  vec2 uv = a.y >= a.x && a.y >= a.z ? vWorld.xz : (a.x >= a.z ? vec2(vWorld.z * sign(n.x), vWorld.y)
                                                                : vec2(-vWorld.x * sign(n.z), vWorld.y));
  return vec2(uv.x, -uv.y) / uTile;
}

void main() {
  vec3 n = normalize(vNormal);
  vec2 uv = uTile > 0.0 ? WorldUv(n) : vUv;
  vec4 texel = texture(uTexture, uv);
  vec3 albedo = ToLinear(uColor.rgb * texel.rgb);
  float alpha = uColor.a * texel.a;
  if (uUnlit == 1) {
    outColor = vec4(uColor.rgb * texel.rgb, alpha);
    return;
  }
  float facing = max(dot(n, -uLightDirection), 0.0);
  float sun = facing > 0.0 ? SunVisibility() : 0.0;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float sheen = pow(max(dot(n, normalize(toEye - uLightDirection)), 0.0), 48.0) * 0.2 * facing;
  vec3 light = albedo * (ambient + uLightColor * (facing * sun)) + uLightColor * (sheen * sun);
  for (int i = 0; i < 8; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPosition[i].xyz - vWorld;
    float fall = clamp(1.0 - dot(d, d) / (uPointPosition[i].w * uPointPosition[i].w), 0.0, 1.0);
    vec3 l = normalize(d);
    float cone = smoothstep(uPointSpot[i].w, uPointSpotInner[i], dot(-l, uPointSpot[i].xyz));
    light += albedo * uPointColor[i] * (fall * fall * cone * (0.3 + 0.7 * max(dot(n, l), 0.0)));
  }
  // On world-placed textures each repeat (a window) is lit or dark by its own hash, as in a
  // real street at night.
  float lit = 1.0;
  if (uTile > 0.0) lit = step(0.3, fract(sin(dot(floor(uv) + floor(vWorld.xz / 97.0), vec2(12.9898, 78.233))) * 43758.5453));
  light += uEmission * (texture(uEmissionMask, uv).r * lit);
  float fog = smoothstep(uFogRange.x, uFogRange.y, length(vWorld - uCameraPosition));
  light = mix(light, uFogColor, fog);
  outColor = vec4(pow(clamp(light, 0.0, 1.0), vec3(1.0 / 2.2)), alpha);
}
)";

// The sun's depth: the same instance layout, no colour.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

// Writes no colour: the depth comes from the position the vertex stage produced. The empty body is
// still needed, because GlProgram::Build compiles and links two stages, and ES 3.0 does not link a
// program that lacks a fragment shader. The shader header is put in front of this text as well, so
// it must not carry a version line of its own.
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Soft dark discs on the ground under moving things, where the quality level has no shadow map.
inline constexpr const char* kBlobVertex = R"(
layout(location = 0) in vec4 aCenterRadius;   // metres: the ground point under the object, radius
uniform mat4 uViewProjection;
out vec2 vCorner;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vCorner = corner;
  vec3 world = aCenterRadius.xyz + vec3(corner.x, 0.0, corner.y) * aCenterRadius.w;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Black at a varying alpha, so the darkening depends on blending being on when it is drawn. The
// corner coordinate runs from -1 to 1 across the quad, and r is the distance from the centre in
// radii. Up to 0.35 the alpha is a flat 0.55; halfway down the slope, at r = 0.675, smoothstep
// gives 0.5 and the alpha is 0.275; from r = 1 it is 0. The quad's corners reach an r of about
// 1.41, and discard drops them, which leaves a round disc and keeps those pixels from writing
// depth.
inline constexpr const char* kBlobFragment = R"(
in vec2 vCorner;
layout(location = 0) out vec4 outColor;
void main() {
  float r = length(vCorner);
  float a = 0.55 * (1.0 - smoothstep(0.35, 1.0, r));
  if (a <= 0.003) discard;
  outColor = vec4(0.0, 0.0, 0.0, a);
}
)";

}  // namespace GlShaders
