// Shader sources of the 3D pass (GLSL shared by 3.30 core and 3.00 es; the header is prepended).
#pragma once

namespace GlShaders {

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;   // the way the light travels, unit length
uniform int uShadowPass;
uniform float uShadowPlaneY;
out vec3 vNormal;
out vec2 vUv;
out float vHeight;              // metres above the shadow plane before flattening
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  if (uShadowPass == 1) {
    // Slide the point along the light onto the ground plane, a hair above it.
    float height = max(world.y - uShadowPlaneY, 0.0);
    vHeight = height;
    world.xyz -= uLightDirection * (height / min(uLightDirection.y, -0.05));
    world.y = uShadowPlaneY + 0.01;
  }
  if (uShadowPass == 0) vHeight = world.y - uShadowPlaneY;
  vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);
  vUv = vec2(aUv.x, 1.0 - aUv.y);  // textures are stored top row first
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in float vHeight;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;       // colour times intensity; black without a light
uniform vec3 uAmbient;
uniform int uShadowPass;
layout(location = 0) out vec4 outColor;
void main() {
  if (uShadowPass == 1) {
    // What lies on the plane (the ground itself) casts nothing.
    if (vHeight < 0.001) discard;
    outColor = vec4(0.0, 0.0, 0.0, 0.35);
    return;
  }
  vec4 base = uColor * texture(uTexture, vUv);
  float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
  outColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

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

inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextured;
layout(location = 0) out vec4 outColor;
void main() {
  vec3 d = normalize(vDirection);
  if (uTextured == 1) {
    // Equirectangular: longitude across, the zenith at the top row.
    vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, acos(clamp(d.y, -1.0, 1.0)) / 3.1415927);
    outColor = vec4((uColor * texture(uTexture, uv)).rgb, 1.0);
    return;
  }
  vec3 zenith = uColor.rgb;
  vec3 horizon = mix(uColor.rgb, vec3(1.0), 0.55);
  vec3 ground = uColor.rgb * 0.35;
  vec3 c = d.y >= 0.0 ? mix(horizon, zenith, pow(d.y, 0.6)) : mix(horizon, ground, pow(-d.y, 0.4));
  outColor = vec4(c, 1.0);
}
)";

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
