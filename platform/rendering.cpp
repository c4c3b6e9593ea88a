// Rendering state the game reaches: the screen size, materials and the scene sky.
#include "platform/rendering.h"

#include <algorithm>
#include <map>

#include "platform/base/json_depth.h"
#include "platform/content_files.h"
#include "platform/rendering_content.h"
#include "platform/rendering_system.h"
#include "platform/ui.h"
#include "platform/ui_system.h"

namespace {
// Gives nullptr when there is no runtime or it has no rendering system. Every caller checks for
// that and falls back to a default or does nothing.
RenderingSystem* System() {
  return Runtime::Exists() ? Runtime::Get().GetSystem<RenderingSystem>() : nullptr;
}

// A null entry records a material that failed to load. The materials live on the heap, so pointers
// to them survive later insertions.
std::map<std::string, std::unique_ptr<Material>, std::less<>>& MaterialCache() {
  static std::map<std::string, std::unique_ptr<Material>, std::less<>> cache;
  return cache;
}
// Destroys the cached materials, so a pointer obtained from LoadMaterial must not be used after
// this runs.
void ResetMaterialCache() { MaterialCache().clear(); }
REGISTER_RUN_STATICS(ResetMaterialCache);

// Checks sprite names of materials against the content folder.
class ContentContext : public NoRefContext {
 public:
  bool AssetExists(std::string_view folder, std::string_view name, std::string_view extension) override {
    // With an error_code, is_regular_file reports a file system failure as false instead of
    // throwing. The name check comes first, so a refused name never reaches the disk.
    std::error_code ec;
    return Runtime::Exists() && ContentFiles::IsSafeName(name) &&
           std::filesystem::is_regular_file(
               Runtime::Get().Options().contentDir / folder / (std::string(name) + std::string(extension)),
               ec);
  }
};

std::unique_ptr<Material> ParseMaterial(std::string_view name, const std::string& text, std::string& error) {
  // Works on the raw text before parsing, so a document it objects to is never built into nested
  // values.
  if (std::string deep = JsonDepthProblem(text); !deep.empty()) {
    error = deep;
    return nullptr;
  }
  // The arguments mean no callback, no exceptions and comments allowed. A syntax error therefore
  // shows up as a discarded value, tested next.
  Json j = Json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  auto m = std::make_unique<Material>();
  // The name comes from the caller. A "name" key in the file is only checked to be a text and is
  // otherwise ignored, as is "shader".
  m->name = std::string(name);
  ContentContext ctx;
  // Absent keys leave the Material's defaults. One bad or unknown key rejects the whole material,
  // so a half-read one is never returned.
  for (const auto& [key, value] : j.items()) {
    std::string err;
    bool ok = true;
    if (key == "colour" || key == "color")
      ok = Codec<Color>::Read(m->color, value, ctx, err);
    else if (key == "emission")
      ok = Codec<Color>::Read(m->emission, value, ctx, err);
    else if (key == "emissionMask")
      ok = Codec<SpriteAsset>::Read(m->emissionMask, value, ctx, err);
    else if (key == "unlit")
      ok = Codec<bool>::Read(m->unlit, value, ctx, err);
    else if (key == "tile") {
      // The range is tested on the double before it is narrowed. err is set even when the value is
      // good, which does no harm because it is read only when ok is false.
      ok = value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 1000;
      if (ok) m->tile = value.get<float>();
      err = "expected metres from 0 to 1000";
    } else if (key == "fog")
      ok = m->hasFog = Codec<Color>::Read(m->fog, value, ctx, err);
    else if (key == "sunTint")
      ok = Codec<Color>::Read(m->sunTint, value, ctx, err);
    else if (key == "ambient")
      ok = m->hasAmbient = Codec<Color>::Read(m->ambient, value, ctx, err);
    else if (key == "glow") {
      ok = value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 4;
      if (ok) m->glow = value.get<float>();
      err = "expected a number from 0 to 4";
    } else if (key == "texture")
      ok = Codec<SpriteAsset>::Read(m->texture, value, ctx, err);
    else if (key == "name" || key == "shader")
      ok = value.is_string(), err = "expected a text";
    else
      ok = false,
      err =
          "unknown field (expected colour, texture, emission, emissionMask, unlit, tile, fog, sunTint, "
          "ambient, glow)";
    if (!ok) {
      error = "\"" + key + "\": " + err;
      return nullptr;
    }
  }
  return m;
}
}  // namespace

bool ReadMaterialName(MaterialAsset& out, const Json& j, std::string& error) {
  // Uses the context that looks at the content folder, so a name without a material file is
  // refused here, and so is any name while no runtime exists.
  ContentContext ctx;
  return Codec<MaterialAsset>::Read(out, j, ctx, error);
}

// ---------------------------------------------------------------- screen

namespace Screen {
int Width() {
  // The live size wins, then the size from the runtime's options, then a fixed default when no
  // runtime exists.
  if (RenderingSystem* s = System()) return s->width;
  return Runtime::Exists() ? Runtime::Get().Options().screenWidth : 1280;
}
int Height() {
  if (RenderingSystem* s = System()) return s->height;
  return Runtime::Exists() ? Runtime::Get().Options().screenHeight : 720;
}
void SetSize(int width, int height) {
  if (RenderingSystem* s = System()) {
    // Each side is kept at 1 or more, so SetSize(0, -5) gives 1 by 1. Without a rendering system
    // the call has no effect.
    s->width = std::max(1, width);
    s->height = std::max(1, height);
    // Comes after both sides are stored, so a layout worked out from here on sees the new size.
    if (UiSystem* ui = Runtime::Get().GetSystem<UiSystem>()) ui->LayoutChanged();
  }
}
}  // namespace Screen

// ---------------------------------------------------------------- materials

const Material* LoadMaterial(std::string_view name) {
  auto& cache = MaterialCache();
  // A hit may hold nullptr. A material that failed once is neither read nor logged again until the
  // cache is cleared.
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  std::string error;
  std::unique_ptr<Material> material;
  if (auto text =
          ContentFiles::Read(MaterialKind::kFolder, name, MaterialKind::kExtension, 1u << 20, error)) {
    material = ParseMaterial(name, *text, error);
    if (!material) error = "materials/" + std::string(name) + ".json: " + error;
  }
  if (!material) Log::Error("Rendering", "material \"" + std::string(name) + "\" cannot be loaded: " + error);
  // Taken before the move below, which leaves material empty.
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
  // Without a rendering system the new sky is dropped, and Skybox() goes on returning an empty
  // asset.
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
  // Both properties pass a setter, which makes them writable from data. The setter is called only
  // after the value has been read in full, so a bad one leaves the current setting alone.
  c.StaticProperty<MaterialAsset>("skybox", &RenderSettings::Skybox, &RenderSettings::SetSkybox)
      .StaticProperty<Color>("ambientLight", &RenderSettings::AmbientLight, &RenderSettings::SetAmbientLight);
}
REGISTER_CLASS(RenderSettings);
