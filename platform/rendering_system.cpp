// The rendering system: registration of the drawn components, the scene's sky setting, particle
// simulation and the frame handed to the backend.
#include "platform/rendering_system.h"

#include <algorithm>

#include "platform/rendering_content.h"

RenderingSystem::RenderingSystem(Runtime& runtime)
    : width(std::max(1, runtime.Options().screenWidth)),
      height(std::max(1, runtime.Options().screenHeight)),
      runtime_(runtime) {}
RenderingSystem::~RenderingSystem() = default;

void RenderingSystem::SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }

template <class T>
static void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
static void RemoveItem(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

void RenderingSystem::Add(Camera& c) { AddOnce(cameras_, c); }
void RenderingSystem::Remove(Camera& c) { RemoveItem(cameras_, c); }
static bool IsStatic(const Renderer& r) {
  auto* mesh = dynamic_cast<const MeshRenderer*>(&r);
  return mesh && mesh->isStatic;
}
void RenderingSystem::Add(Renderer& r) {
  renderers_.Add(&r);
  if (IsStatic(r)) statics_.MarkDirty();
}
void RenderingSystem::Remove(Renderer& r) {
  renderers_.Remove(&r);
  if (IsStatic(r)) statics_.MarkDirty();
}
void RenderingSystem::Add(Light& l) { AddOnce(lights_, l); }
void RenderingSystem::Remove(Light& l) { RemoveItem(lights_, l); }
void RenderingSystem::Add(ParticleEffect& p) { particles_.Add(&p); }
void RenderingSystem::Remove(ParticleEffect& p) {
  particles_.Remove(&p);
  awake_.Remove(&p);
  if (simulating_) removedWhileSimulating_.push_back(&p);
}
void RenderingSystem::Wake(ParticleEffect& p) {
  if (particles_.Contains(&p)) awake_.Add(&p);
}

void RenderingSystem::OnSceneLoaded(Scene& scene) {
  const Json& settings = scene.Settings();
  if (!settings.contains("sky")) return;
  std::string error;
  MaterialAsset sky;
  if (ReadMaterialName(sky, settings["sky"], error))
    skybox = sky;
  else
    Log::Error("Rendering", "scene \"" + scene.Name() + "\": settings \"sky\": " + error);
}

void RenderingSystem::Animate(float dt) {
  // Effects may stop or disable themselves (or others) while simulating: walk a copy, skipping
  // those removed on the way (few, where the effects are thousands).
  std::vector<ParticleEffect*> effects = awake_.Items();
  simulating_ = true;
  removedWhileSimulating_.clear();
  auto removed = [&](ParticleEffect* p) {
    return !removedWhileSimulating_.empty() &&
           std::find(removedWhileSimulating_.begin(), removedWhileSimulating_.end(), p) !=
               removedWhileSimulating_.end();
  };
  for (ParticleEffect* p : effects)
    if (!removed(p)) p->Simulate(dt);
  simulating_ = false;
  // An idle effect (nothing emitting, nothing alive, nothing to remove) sleeps until it plays again.
  for (ParticleEffect* p : effects)
    if (!removed(p) && p->Idle()) awake_.Remove(p);
}

RenderFrame RenderingSystem::BuildFrame() const {
  RenderFrame f;
  f.screenWidth = width;
  f.screenHeight = height;
  for (const Camera* c : cameras_)
    if (!c->IsDestroyPending()) f.cameras.push_back(c);
  std::stable_sort(f.cameras.begin(), f.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  std::vector<const MeshRenderer*> statics;
  for (const Renderer* r : renderers_.Items()) {
    if (!r->IsVisible()) continue;
    if (IsStatic(*r))
      statics.push_back(static_cast<const MeshRenderer*>(r));
    else
      f.renderers.push_back(r);
  }
  for (const auto& merged : statics_.Merged(statics)) f.statics.push_back(merged.get());
  f.staticGeneration = statics_.Generation();
  for (const Light* l : lights_) f.lights.push_back(l);
  for (const ParticleEffect* p : particles_.Items())
    if (p->IsAlive()) f.particles.push_back(p);
  f.sky = LoadMaterial(skybox);
  f.ambientLight = ambientLight;
  return f;
}

void RenderingSystem::EndOfFrame() {
  if (!backend_) return;
  backend_->DrawFrame(BuildFrame());
  ++framesDrawn_;
  // The UI system (after this one) draws the widgets over this frame and presents it.
}

REGISTER_SYSTEM(RenderingSystem);
