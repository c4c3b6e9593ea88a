// The rendering system: screen size, the sky, materials, the frame handed to the backend.
#include "platform/rendering.h"

#include <algorithm>
#include <map>

#include "platform/content_files.h"
#include "platform/ui.h"

namespace {
RenderingSystem* System() {
  return Runtime::Exists() ? Runtime::Get().GetSystem<RenderingSystem>() : nullptr;
}

std::map<std::string, std::unique_ptr<Material>, std::less<>>& MaterialCache() {
  static std::map<std::string, std::unique_ptr<Material>, std::less<>> cache;
  return cache;
}
void ResetMaterialCache() { MaterialCache().clear(); }
REGISTER_RUN_STATICS(ResetMaterialCache);

// Checks sprite names of materials against the content folder.
class ContentContext : public NoRefContext {
 public:
  bool AssetExists(std::string_view folder, std::string_view name, std::string_view extension) override {
    std::error_code ec;
    return Runtime::Exists() && ContentFiles::IsSafeName(name) &&
           std::filesystem::is_regular_file(
               Runtime::Get().Options().contentDir / folder / (std::string(name) + std::string(extension)),
               ec);
  }
};

std::unique_ptr<Material> ParseMaterial(std::string_view name, const std::string& text, std::string& error) {
  Json j = Json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  auto m = std::make_unique<Material>();
  m->name = std::string(name);
  ContentContext ctx;
  for (const auto& [key, value] : j.items()) {
    std::string err;
    bool ok = true;
    if (key == "colour" || key == "color")
      ok = Codec<Color>::Read(m->color, value, ctx, err);
    else if (key == "texture")
      ok = Codec<SpriteAsset>::Read(m->texture, value, ctx, err);
    else if (key == "name" || key == "shader")
      ok = value.is_string(), err = "expected a text";
    else
      ok = false, err = "unknown field (expected colour, texture)";
    if (!ok) {
      error = "\"" + key + "\": " + err;
      return nullptr;
    }
  }
  return m;
}
}  // namespace

// ---------------------------------------------------------------- screen

namespace Screen {
int Width() {
  if (RenderingSystem* s = System()) return s->width;
  return Runtime::Exists() ? Runtime::Get().Options().screenWidth : 1280;
}
int Height() {
  if (RenderingSystem* s = System()) return s->height;
  return Runtime::Exists() ? Runtime::Get().Options().screenHeight : 720;
}
void SetSize(int width, int height) {
  if (RenderingSystem* s = System()) {
    s->width = std::max(1, width);
    s->height = std::max(1, height);
    if (UiSystem* ui = Runtime::Get().GetSystem<UiSystem>()) ui->LayoutChanged();
  }
}
}  // namespace Screen

// ---------------------------------------------------------------- materials

const Material* LoadMaterial(std::string_view name) {
  auto& cache = MaterialCache();
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  std::string error;
  std::unique_ptr<Material> material;
  if (auto text =
          ContentFiles::Read(MaterialKind::kFolder, name, MaterialKind::kExtension, 1u << 20, error)) {
    material = ParseMaterial(name, *text, error);
    if (!material) error = "materials/" + std::string(name) + ".json: " + error;
  }
  if (!material) Log::Error("Rendering", "material \"" + std::string(name) + "\" cannot be loaded: " + error);
  const Material* out = material.get();
  cache.emplace(std::string(name), std::move(material));
  return out;
}

// ---------------------------------------------------------------- sky

MaterialAsset RenderSettings::Skybox() {
  RenderingSystem* s = System();
  return s ? s->skybox : MaterialAsset{};
}
void RenderSettings::SetSkybox(MaterialAsset sky) {
  if (RenderingSystem* s = System()) s->skybox = std::move(sky);
}
Color RenderSettings::AmbientLight() {
  RenderingSystem* s = System();
  return s ? s->ambientLight : Color{};
}
void RenderSettings::SetAmbientLight(Color ambient) {
  if (RenderingSystem* s = System()) s->ambientLight = ambient;
}
void RenderSettings::Describe(ClassInfo<RenderSettings>& c) {
  c.StaticProperty<MaterialAsset>("skybox", &RenderSettings::Skybox, &RenderSettings::SetSkybox)
      .StaticProperty<Color>("ambientLight", &RenderSettings::AmbientLight, &RenderSettings::SetAmbientLight);
}
REGISTER_CLASS(RenderSettings);

// ---------------------------------------------------------------- system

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
void RenderingSystem::Add(Renderer& r) { AddOnce(renderers_, r); }
void RenderingSystem::Remove(Renderer& r) { RemoveItem(renderers_, r); }
void RenderingSystem::Add(Light& l) { AddOnce(lights_, l); }
void RenderingSystem::Remove(Light& l) { RemoveItem(lights_, l); }
void RenderingSystem::Add(ParticleEffect& p) { AddOnce(particles_, p); }
void RenderingSystem::Remove(ParticleEffect& p) { RemoveItem(particles_, p); }

void RenderingSystem::OnSceneLoaded(Scene& scene) {
  const Json& settings = scene.Settings();
  if (!settings.contains("sky")) return;
  ContentContext ctx;
  std::string error;
  MaterialAsset sky;
  if (Codec<MaterialAsset>::Read(sky, settings["sky"], ctx, error))
    skybox = sky;
  else
    Log::Error("Rendering", "scene \"" + scene.Name() + "\": settings \"sky\": " + error);
}

void RenderingSystem::Animate(float dt) {
  // Effects may stop or disable themselves while simulating; walk a copy.
  std::vector<ParticleEffect*> effects = particles_;
  for (ParticleEffect* p : effects)
    if (std::find(particles_.begin(), particles_.end(), p) != particles_.end()) p->Simulate(dt);
}

RenderFrame RenderingSystem::BuildFrame() const {
  RenderFrame f;
  f.screenWidth = width;
  f.screenHeight = height;
  for (const Camera* c : cameras_)
    if (!c->IsDestroyPending()) f.cameras.push_back(c);
  std::stable_sort(f.cameras.begin(), f.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (const Renderer* r : renderers_)
    if (r->IsVisible()) f.renderers.push_back(r);
  for (const Light* l : lights_) f.lights.push_back(l);
  for (const ParticleEffect* p : particles_)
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

REGISTER_SYSTEM(RenderingSystem, 600);
