// The 3D part of a frame: per camera the sky (or the camera's clear colour), the sun's shadow map
// (or soft blobs under moving things at the lowest quality), the merged static meshes and the
// other renderers in instanced batches (one draw call per mesh and material pair), lit in linear
// light with sky and ground ambient, point lights, emission and distance fog, then particles.
#pragma once

#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_resources.h"
#include "platform/gl/gl_shadow_map.h"
#include "platform/rendering_system.h"

// What the last frame cost the GPU driver; read by tests, the bench and the console.
struct GlFrameStats {
  int sceneDrawCalls = 0;   // sky, shadow map, batches, blobs and particles
  int shadowDrawCalls = 0;  // of those, the shadow map's
  int uiDrawCalls = 0;      // widget and immediate-mode draw commands
  int batches = 0;          // distinct mesh and material pairs drawn, merged statics included (per camera)
  int instances = 0;        // renderers drawn, not counting merged statics (per camera)
  long long triangles = 0;  // submitted in the 3D pass, shadow map included
  int samples = 1;          // anti-aliasing samples a pixel of the 3D pass
  double submitMilliseconds = 0;  // CPU time of handing the 3D pass to the driver (not the GPU's)
  int DrawCalls() const { return sceneDrawCalls + uiDrawCalls; }
};

class GlScenePass {
 public:
  GlScenePass() = default;
  ~GlScenePass();
  GlScenePass(const GlScenePass&) = delete;
  GlScenePass& operator=(const GlScenePass&) = delete;

  // Builds the programs and buffers (a current GL context is needed).
  Status Init();
  // Draws `frame` into the bound framebuffer (screenWidth x screenHeight pixels). `target` is that
  // framebuffer, bound again after the shadow map.
  void Draw(const RenderFrame& frame, GLuint target, GlResources& resources, GlFrameStats& stats);

 private:
  struct Batch {
    const MeshData* mesh;  // nullptr for a merged static mesh
    const Material* material;
    size_t first, count;  // instances in instanceData_
    bool translucent;
    const GlMesh* merged = nullptr;
    long long triangles = 0;  // per instance
  };
  // How the sky lights the scene this frame.
  struct Lighting {
    Vec3 direction{0, -1, 0};                  // the sun's travel
    Vec3 sun, skyAmbient, groundAmbient, fog;  // linear
    Color horizon, sunGlare;                   // sRGB, for the sky
    float glow = 0.25f;
  };
  void BuildBatches(const RenderFrame& frame);
  void UploadStatics(const RenderFrame& frame);
  Lighting LightingOf(const RenderFrame& frame) const;
  void DrawShadowMap(const Mat4& lightViewProjection, GlResources& resources, GlFrameStats& stats);
  void DrawBatches(bool translucent, GlResources& resources, GlFrameStats& stats);
  void BindInstances(const Batch& b, bool withNormals);
  void SetLightingUniforms(const RenderFrame& frame, const Camera& camera, const Lighting& lighting,
                           const Mat4& viewProjection, const Mat4& lightViewProjection, float fogEnd,
                           float normalOffset, bool shadowMap);
  void DrawSky(const Camera& camera, const Material* sky, const Lighting& lighting, float aspect,
               GlResources& resources, GlFrameStats& stats);
  void DrawBlobs(const RenderFrame& frame, const Mat4& viewProjection, GlFrameStats& stats);
  void DrawParticles(const RenderFrame& frame, const Camera& camera, const Mat4& viewProjection,
                     GlResources& resources, GlFrameStats& stats);

  GlProgram meshProgram_, depthProgram_, blobProgram_, skyProgram_, particleProgram_;
  GLuint instanceBuffer_ = 0, emptyVao_ = 0, particleVao_ = 0, particleBuffer_ = 0, blobVao_ = 0,
         blobBuffer_ = 0;
  GlShadowMap shadowMap_;
  std::vector<float> instanceData_;
  std::vector<Batch> batches_;
  std::vector<float> particleData_, blobData_;
  // GPU copies of the merged static meshes, by the generation they were made from.
  float glow_ = 0.25f;  // the sky's glow of this frame
  uint64_t staticGeneration_ = 0;
  std::vector<GlMesh> statics_;
};
