// The sun's shadow map: a depth texture seen from the main directional light, fitted each frame
// around the part of the camera's view that lies within the quality level's shadow distance.
#pragma once

#include "platform/base/math.h"
#include "platform/gl/gl_api.h"

class Camera;

class GlShadowMap {
 public:
  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // (Re)makes the depth texture at `size` texels a side. False when the driver refuses it.
  bool Ensure(int size);
  int Size() const { return size_; }
  GLuint Framebuffer() const { return framebuffer_; }
  GLuint Texture() const { return texture_; }

  // World to the light's clip space: an orthographic box along `lightDirection` (the way the light
  // travels) around the sphere holding the camera's view up to `distance` metres, reaching far
  // enough towards the sun to take in tall casters. The box moves in whole texels, so shadow
  // edges stay still while the camera moves.
  static Mat4 Fit(const Camera& camera, float aspect, Vec3 lightDirection, float distance, int size);
  // World metres a texel covers for a box fitted at `distance`.
  static float TexelMetres(const Camera& camera, float aspect, float distance, int size);

 private:
  GLuint framebuffer_ = 0, texture_ = 0;
  int size_ = 0;
};
