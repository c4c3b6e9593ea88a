// Shader sources of the 3D pass's sky and particles (GLSL shared by 3.30 core and 3.00 es; the
// header is prepended). The lit mesh, depth and blob shaders are in gl_mesh_shader.h.
#pragma once

namespace GlShaders {

// A triangle covering the screen, at the far plane; the direction of each pixel picks the colour.
inline constexpr const char* kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;            // scaled by tan(fov / 2) * aspect
uniform vec3 uUp;               // scaled by tan(fov / 2)
out vec3 vDirection;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vDirection = uForward + corner.x * uRight + corner.y * uUp;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The interpolated direction is not unit length, so it is normalised before its height d.y picks
// the gradient. Choosing the branch by sign keeps the base of pow non-negative, since GLSL leaves
// a negative base undefined. At d.y = 0.25 the square root gives an even mix of horizon and
// zenith. The sun is a tight core (power 900) plus a wide halo (power 12), added over a texture
// too. Stars hash cells of the direction, so they stay fixed as the camera turns; only hashes
// above 0.9975 light up, reaching full strength from d.y = 0.25.
inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec4 uColor;            // the zenith, sRGB
uniform vec3 uHorizon;          // sRGB; the fog of the 3D pass has the same colour
uniform vec3 uSunDirection;     // towards the sun, unit length
uniform vec3 uSunColor;         // sRGB, black without a sun
uniform float uStars;           // 0..1
uniform sampler2D uTexture;
uniform int uTextured;
layout(location = 0) out vec4 outColor;
void main() {
  vec3 d = normalize(vDirection);
  vec3 c;
  if (uTextured == 1) {
    // Equirectangular: longitude across, the zenith at the top row.
    vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, acos(clamp(d.y, -1.0, 1.0)) / 3.1415927);
    c = (uColor * texture(uTexture, uv)).rgb;
  } else {
    vec3 zenith = uColor.rgb;
    vec3 ground = uHorizon * 0.8;
    c = d.y >= 0.0 ? mix(uHorizon, zenith, pow(d.y, 0.5)) : mix(uHorizon, ground, pow(-d.y, 0.4));
  }
  float toSun = max(dot(d, uSunDirection), 0.0);
  c += uSunColor * (pow(toSun, 900.0) * 2.0 + pow(toSun, 12.0) * 0.25);
  if (uStars > 0.0 && d.y > 0.05) {
    vec3 cell = floor(d * 260.0);
    float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
    c += vec3(smoothstep(0.9975, 1.0, h) * uStars * min(d.y * 4.0, 1.0));
  }
  outColor = vec4(c, 1.0);
}
)";

// The corner comes from gl_VertexID alone, so both attributes must advance per instance. IDs 0 to
// 3 run in triangle strip order: ID 1 gives (0.5, -0.5), hence vCorner (1, 0).
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 aCenterSize;   // metres
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) - 0.5;
  vec3 world = aCenterSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * aCenterSize.w;
  vCorner = corner + 0.5;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Textured particles flip v because vCorner.y grows upwards while the image's top row is at v = 0.
// Untextured ones become a soft disc: alpha is full up to r = 0.4, half at 0.7 and zero from 1, so
// the quad's corners are discarded.
inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTextured;
layout(location = 0) out vec4 outColor;
void main() {
  vec4 c = vColor;
  if (uTextured == 1) {
    c *= texture(uTexture, vec2(vCorner.x, 1.0 - vCorner.y));
  } else {
    float r = length(vCorner - 0.5) * 2.0;
    c.a *= 1.0 - smoothstep(0.4, 1.0, r);
  }
  if (c.a <= 0.003) discard;
  outColor = c;
}
)";

}  // namespace GlShaders
