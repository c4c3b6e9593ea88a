// The 3D part of a frame: per camera the sky (or the camera's clear colour), the visible renderers
// drawn in instanced batches (one draw call per mesh and material pair), flat shadows of those
// batches on the ground plane when the quality level asks for them, and particle billboards.
#pragma once

#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_resources.h"
#include "platform/rendering_system.h"

// What the last frame cost the GPU driver; read by tests, the bench and the console.
struct GlFrameStats {
  int sceneDrawCalls = 0;  // sky, batches, shadows and particles
  int uiDrawCalls = 0;     // widget and immediate-mode draw commands
  int batches = 0;         // distinct mesh and material pairs drawn (per camera)
  int instances = 0;       // renderers drawn (per camera)
  int DrawCalls() const { return sceneDrawCalls + uiDrawCalls; }
};

class GlScenePass {
 public:
  GlScenePass() = default;
  ~GlScenePass();
  GlScenePass(const GlScenePass&) = delete;
  GlScenePass& operator=(const GlScenePass&) = delete;

  // Builds the programs and buffers (a current GL context is needed). False with `error`.
  bool Init(std::string& error);
  // Draws `frame` into the bound framebuffer (screenWidth x screenHeight pixels).
  void Draw(const RenderFrame& frame, GlResources& resources, GlFrameStats& stats);

  // Ground height (metres) that flat shadows fall on.
  float shadowPlaneY = 0;

 private:
  struct Batch {
    const MeshData* mesh;
    const Material* material;
    size_t first, count;  // instances in instanceData_ (16 floats each)
    bool translucent;
  };
  void BuildBatches(const RenderFrame& frame);
  void DrawSky(const Camera& camera, const Material* sky, float aspect, GlResources& resources,
               GlFrameStats& stats);
  void DrawBatches(const Mat4& viewProjection, const Light* light, Color ambient, bool shadowPass,
                   GlResources& resources, GlFrameStats& stats);
  void DrawParticles(const RenderFrame& frame, const Camera& camera, const Mat4& viewProjection,
                     GlResources& resources, GlFrameStats& stats);

  GlProgram meshProgram_, skyProgram_, particleProgram_;
  GLuint instanceBuffer_ = 0, emptyVao_ = 0, particleVao_ = 0, particleBuffer_ = 0;
  std::vector<float> instanceData_;
  std::vector<Batch> batches_;
  std::vector<float> particleData_;
};
