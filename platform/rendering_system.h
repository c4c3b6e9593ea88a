// The rendering phase of the frame: the registry of cameras, renderers, lights and particle
// effects, the screen and sky state, and the hand-over of each frame to a RenderBackend. Game code
// uses rendering.h; this is for the engine layer, its backends and its tests.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/ordered_registry.h"
#include "platform/rendering.h"
#include "platform/rendering_static_batch.h"
#include "platform/runtime.h"

// What a backend draws in one frame. Pointers are valid only during DrawFrame.
struct RenderFrame {
  int screenWidth = 0, screenHeight = 0;         // pixels
  std::vector<const Camera*> cameras;            // enabled, by depth (lowest first)
  std::vector<const Renderer*> renderers;        // visible ones that are not static, scene order
  std::vector<const StaticMesh*> statics;        // the static ones, merged per material
  uint64_t staticGeneration = 0;                 // changes whenever `statics` is rebuilt
  std::vector<const Light*> lights;              // enabled ones
  std::vector<const ParticleEffect*> particles;  // alive ones
  const Material* sky = nullptr;                 // nullptr: clear to the camera colour
  Color ambientLight;
};

struct UiFrame;  // ui_system.h: widgets and immediate-mode draws of one frame

// Draws frames. Headless runs have none (nothing is drawn); the window installs a GL one. At the
// end of each frame DrawFrame gets the 3D view, then DrawUi the widgets over it, then Present.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void DrawFrame(const RenderFrame& frame) = 0;
  virtual void DrawUi(const UiFrame& /*ui*/) {}
  virtual void Present() {}
};

class RenderingSystem : public EngineSystem {
 public:
  explicit RenderingSystem(Runtime& runtime);
  ~RenderingSystem() override;

  // Installs a backend (nullptr: back to drawing nothing). The UI system draws through it too.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend* Backend() const { return backend_.get(); }
  uint64_t FramesDrawn() const { return framesDrawn_; }
  // The frame as the backend would get it now (tests, the console).
  RenderFrame BuildFrame() const;

  // Registration by the components' OnEnable / OnDisable.
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Renderer& r);
  void Remove(Renderer& r);
  // A static renderer changed material: the merge is rebuilt before the next frame.
  void StaticChanged() { statics_.MarkDirty(); }
  void Add(Light& l);
  void Remove(Light& l);
  void Add(ParticleEffect& p);
  void Remove(ParticleEffect& p);
  // An effect that started emitting: simulated each frame until it has nothing left to do.
  void Wake(ParticleEffect& p);
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<ParticleEffect*>& Particles() const { return particles_.Items(); }

  // Screen and sky state (reached through Screen:: and RenderSettings::).
  int width = 1280, height = 720;
  MaterialAsset skybox;
  Color ambientLight = {0.2f, 0.2f, 0.2f, 1};

  void OnSceneLoaded(Scene& scene) override;
  void Animate(float dt) override;  // particle simulation
  void EndOfFrame() override;       // hands the frame to the backend

 private:
  Runtime& runtime_;
  std::unique_ptr<RenderBackend> backend_;
  std::vector<Camera*> cameras_;
  // Thousands join and leave as scenes load and go; cameras and lights are a handful.
  OrderedRegistry<Renderer> renderers_;
  mutable StaticBatcher statics_;  // rebuilt lazily by BuildFrame
  std::vector<Light*> lights_;
  OrderedRegistry<ParticleEffect> particles_;
  // The effects emitting, with particles alive, or finished and due to remove themselves: the
  // only ones a frame simulates (each enemy carries several idle ones).
  OrderedRegistry<ParticleEffect> awake_;
  // While effects are simulated: those removed meanwhile, which the walk must skip.
  bool simulating_ = false;
  std::vector<ParticleEffect*> removedWhileSimulating_;
  uint64_t framesDrawn_ = 0;
};
