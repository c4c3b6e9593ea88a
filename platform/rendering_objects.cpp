// Renderers, lights and particle effects.
#include <algorithm>
#include <cmath>

#include "platform/rendering_system.h"
#include "platform/state_field.h"

namespace {
RenderingSystem* System() {
  return Runtime::Exists() ? Runtime::Get().GetSystem<RenderingSystem>() : nullptr;
}
constexpr int kMaxParticleCount = 100000;
}  // namespace

// ---------------------------------------------------------------- renderers

const Material* Renderer::GetMaterial(size_t index) const {
  return index < materials.size() ? LoadMaterial(materials[index]) : nullptr;
}

void Renderer::SetMaterial(const MaterialAsset& material, size_t index) {
  // Checked before the resize, so a wild index cannot grow the list. Slot 64 itself is accepted;
  // slots skipped over stay empty and load as nullptr.
  if (index > 64) {
    Log::Error("Rendering", DebugName() + ": material slot " + std::to_string(index) + " is beyond 64");
    return;
  }
  if (materials.size() <= index) materials.resize(index + 1);
  materials[index] = material;
  auto* self = dynamic_cast<MeshRenderer*>(this);
  // Static meshes are drawn from a merge grouped by material, so a new material makes the merge
  // out of date. Other renderers have nothing to rebuild.
  if (RenderingSystem* s = System(); s && self && self->isStatic) s->StaticChanged();
}

void Renderer::SetMaterialByName(std::string name) {
  if (name.rfind("material:", 0) == 0) name.erase(0, 9);
  // Loading first proves the name is good, so a bad one returns before the current material is
  // touched.
  if (!LoadMaterial(name)) return;  // logged by the loader
  SetMaterial(MaterialAsset{name});
}

// Mesh() comes last, so a disabled or dying renderer does not load its mesh just to be asked.
bool Renderer::IsVisible() const { return IsActiveAndEnabled() && !IsDestroyPending() && Mesh() != nullptr; }

void Renderer::OnEnable() {
  if (RenderingSystem* s = System()) s->Add(*this);
}
void Renderer::OnDisable() {
  if (RenderingSystem* s = System()) s->Remove(*this);
}

// Renderer is abstract and is not registered here; its concrete classes take these entries over
// through Inherit.
void Renderer::Describe(ClassInfo<Renderer>& c) {
  c.Field("materials", &Renderer::materials).Op("SetMaterialByName", &Renderer::SetMaterialByName);
}

void MeshRenderer::Describe(ClassInfo<MeshRenderer>& c) {
  c.Inherit<Renderer>().Field("mesh", &MeshRenderer::mesh).Field("isStatic", &MeshRenderer::isStatic);
}
REGISTER_CLASS(MeshRenderer);

void SkinnedMeshRenderer::Describe(ClassInfo<SkinnedMeshRenderer>& c) {
  c.Inherit<Renderer>()
      .Field("mesh", &SkinnedMeshRenderer::mesh)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone);
}
REGISTER_CLASS(SkinnedMeshRenderer);

// ---------------------------------------------------------------- lights

void Light::OnEnable() {
  if (RenderingSystem* s = System()) s->Add(*this);
}
void Light::OnDisable() {
  if (RenderingSystem* s = System()) s->Remove(*this);
}
Vec2 Light::ConeCosines() const {
  // No cosine is below -1, so every direction counts as inside the inner cone. Directional lights
  // get the same pair.
  if (type != LightType::Spot) return {-2, -1};
  float outer = Clamp(spotAngle, 0.0f, 179.0f);
  float inner = Clamp(innerSpotAngle, 0.0f, outer);
  float cosOuter = std::cos(outer * 0.5f * kDegToRad);
  // The default 30 and 21 degrees give about 0.966 and 0.983. When both angles are equal, the
  // added 0.001 keeps the two values apart.
  return {cosOuter, std::max(std::cos(inner * 0.5f * kDegToRad), cosOuter + 1e-3f)};
}

void Light::Describe(ClassInfo<Light>& c) {
  c.Field("lightType", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("innerSpotAngle", &Light::innerSpotAngle);
}
REGISTER_CLASS(Light);

// ---------------------------------------------------------------- particle effects

void ParticleEffect::Play() {
  // A second Play during a cycle neither restarts it nor adds another burst.
  if (playing_) return;
  playing_ = played_ = true;
  cycleTime_ = 0;
  emissionDebt_ = 0;
  Emit(burstCount);
  // Emit wakes the system only when it adds particles, so an effect with no burst and only a
  // steady rate depends on this call.
  if (RenderingSystem* s = System()) s->Wake(*this);
}

void ParticleEffect::Stop() { playing_ = false; }

ParticleEffect* ParticleEffect::PlayAt(const TemplateAsset& effect, Vec3 position, Quat rotation) {
  if (effect.Empty() || !Runtime::Exists()) return nullptr;
  GameObject* object = Runtime::Get().Instantiate(effect, position, rotation);
  if (!object) return nullptr;
  // Children are searched as well, so the effect need not sit on the template's root object.
  auto* p = object->GetComponentInChildren<ParticleEffect>();
  if (!p) Log::Error("Rendering", "template \"" + effect.name + "\" has no ParticleEffect");
  return p;
}

void ParticleEffect::Clear() { ages_.clear(); }

void ParticleEffect::Emit(int count) {
  if (count <= 0) return;
  int cap = std::clamp(maxParticles, 1, kMaxParticleCount);
  // Never negative, even if maxParticles was lowered beneath the live count.
  int room = std::max(0, cap - int(ages_.size()));
  int added = std::min(count, room);
  // New particles go to the back at age zero, which keeps ages_ sorted oldest first as Simulate
  // relies on. With 995 alive and a cap of 1000, a request for 10 adds 5, and totalEmitted_ grows
  // by 5.
  ages_.insert(ages_.end(), size_t(added), 0.0f);
  totalEmitted_ += added;
  if (RenderingSystem* s = System(); s && added > 0) s->Wake(*this);
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0) return;
  // Tested before ageing, so a one-shot goes on the call after the one in which its last particle
  // expired. played_ protects an effect that is still waiting for its first Play.
  if (destroyWhenDone && played_ && !IsAlive()) {
    if (!GetGameObject().IsDestroyPending()) Runtime::Get().Destroy(&GetGameObject());
    return;
  }
  float life = std::max(lifetime, 1e-3f);
  for (float& age : ages_) age += dt;
  // Ages grow from the back (newest) to the front (oldest); drop the expired front.
  auto alive = std::find_if(ages_.begin(), ages_.end(), [life](float a) { return a < life; });
  ages_.erase(ages_.begin(), alive);
  if (!playing_) return;
  float cycle = std::max(duration, 1e-3f);
  float remaining = dt;
  // A long frame is cut at cycle ends so no burst is lost. Looping with duration 1, cycleTime_ 0.9
  // and dt 0.3: 0.1 s finishes the cycle, the burst fires, and 0.2 s runs in the next. Without
  // loop the rest of dt is dropped.
  while (remaining > 0 && playing_) {
    float step = std::min(remaining, cycle - cycleTime_);
    // Carries fractions of a particle between frames: 30 per second at 60 frames per second adds
    // 0.5 a frame, so one particle appears every second frame.
    emissionDebt_ += std::max(emissionRate, 0.0f) * step;
    int whole = int(emissionDebt_);
    if (whole > 0) {
      Emit(whole);
      // The whole part is paid off even when Emit hit the cap, so particles refused then are not
      // made up later.
      emissionDebt_ -= float(whole);
    }
    cycleTime_ += step;
    remaining -= step;
    // The small tolerance ends a cycle that rounding left a hair short, instead of leaving a tiny
    // step for later.
    if (cycleTime_ >= cycle - 1e-6f) {
      if (loop) {
        cycleTime_ = 0;
        Emit(burstCount);
      } else {
        playing_ = false;
      }
    }
  }
}

void ParticleEffect::OnEnable() {
  RenderingSystem* s = System();
  if (s) s->Add(*this);
  if (playOnStart) Play();
  // Played (or given particles) while it was off: it goes on now that it is on.
  if (s && !Idle()) s->Wake(*this);
}

void ParticleEffect::OnDisable() {
  // Leaves nothing alive, so enabling again with playOnStart begins a fresh cycle. played_ stays
  // set: a destroyWhenDone effect that already ran is woken on enabling even without playOnStart,
  // and Simulate then removes its object.
  Stop();
  Clear();
  if (RenderingSystem* s = System()) s->Remove(*this);
}

void ParticleEffect::Describe(ClassInfo<ParticleEffect>& c) {
  c.Field("playOnStart", &ParticleEffect::playOnStart)
      .Field("loop", &ParticleEffect::loop)
      .Field("duration", &ParticleEffect::duration)
      .Field("burstCount", &ParticleEffect::burstCount)
      .Field("emissionRate", &ParticleEffect::emissionRate)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("startSpeed", &ParticleEffect::startSpeed)
      .Field("startSize", &ParticleEffect::startSize)
      .Field("startColor", &ParticleEffect::startColor)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("texture", &ParticleEffect::texture)
      .Field("endColor", &ParticleEffect::endColor)
      .Field("endSize", &ParticleEffect::endSize)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("spread", &ParticleEffect::spread)
      .Field("alongForward", &ParticleEffect::alongForward)
      .Field("additive", &ParticleEffect::additive)
      .Field("flat", &ParticleEffect::flat)
      .Field("destroyWhenDone", &ParticleEffect::destroyWhenDone)
      .Op("Play", &ParticleEffect::Play)
      .Op("Stop", &ParticleEffect::Stop)
      .Op("Clear", &ParticleEffect::Clear)
      .Op("Emit", &ParticleEffect::Emit)
      .Op("IsPlaying", &ParticleEffect::IsPlaying)
      .Op("ParticleCount", &ParticleEffect::ParticleCount);
  // These two come from const getters over private state, unlike the plain members above.
  StateField(c, "isPlaying", &ParticleEffect::IsPlaying);
  StateField(c, "particleCount", &ParticleEffect::ParticleCount);
}
REGISTER_CLASS(ParticleEffect);
