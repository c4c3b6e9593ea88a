// Rendering objects: the screen size, cameras and their projection, materials, mesh and skinned
// mesh renderers, lights, the scene's sky and particle effects. Headless runs draw nothing but keep
// all of this state (projection works); a window run hands each frame to a RenderBackend.
//
// Sections: screen · materials · camera · renderers · lights · sky · particle effects. The system
// that keeps them and hands frames to a backend is in rendering_system.h (engine only).
// Screen points are pixels with (0, 0) at the bottom left and y up; world units are metres.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/texture.h"

// ---------------------------------------------------------------- screen

namespace Screen {
int Width();   // pixels; RuntimeOptions::screenWidth until the window reports another size
int Height();  // pixels
// The window backend reports a new drawable size (each at least 1 pixel; smaller is raised to 1).
void SetSize(int width, int height);
}  // namespace Screen

// ---------------------------------------------------------------- materials

// "material:NAME" names content/materials/NAME.json, every field optional ("color" is accepted for
// "colour"):
//   "colour": [r, g, b, a]    sRGB, multiplies the texture; alpha below 1 draws it translucent
//   "texture": "sprite:X"     repeated over the mesh's texture coordinates
//   "emission": [r, g, b]     light of its own, added after lighting (windows, lamps, headlights);
//                             scaled by the sky's "glow", so that lights come on at night
//   "emissionMask": "sprite:X" where the emission shows (its red channel, on the texture's
//                             coordinates): lit windows in a facade
//   "unlit": true             drawn in its own colour: no light, shadow or fog (health bars and
//                             markers over heads stay readable whatever lies behind them)
//   "tile": metres            > 0: texture coordinates come from the world position, one repeat
//                             every `tile` metres on the plane the surface faces most (walls get
//                             floors of windows whatever their mesh or scale); 0: the mesh's own
// A sky material also says how its sky lights the scene:
//   "fog": [r, g, b]          distance fog colour (default: the sky's horizon colour)
//   "sunTint": [r, g, b]      multiplies the main light (dusk: orange, night: a dim blue)
//   "ambient": [r, g, b]      light from the sky above (default: the scene's ambient light)
//   "glow": g                 0..4, how strongly emission and point lights shine (default 0.25)
struct MaterialKind {
  static constexpr const char* kPrefix = "material";
  static constexpr const char* kFolder = "materials";
  static constexpr const char* kExtension = ".json";
};
using MaterialAsset = Asset<MaterialKind>;

struct Material {
  std::string name;                 // asset name
  Color color = Color::White();     // multiplies the texture
  SpriteAsset texture;              // empty: plain colour
  Color emission = Color::Black();  // alpha unused
  SpriteAsset emissionMask;         // empty: emission everywhere
  float tile = 0;                   // metres; 0: mesh coordinates
  bool unlit = false;
  // Sky lighting (only read from the scene's sky material).
  bool hasFog = false;
  Color fog = Color::Black();
  Color sunTint = Color::White();
  bool hasAmbient = false;
  Color ambient = Color::Black();
  float glow = 0.25f;
  const Texture* Image() const { return LoadTexture(texture); }  // nullptr when none or bad
};
// The material `name`, read on first use and cached for the run; nullptr and one error line per
// name when the file is absent or malformed (bad JSON, a bad colour, a texture that does not exist).
const Material* LoadMaterial(std::string_view name);
inline const Material* LoadMaterial(const MaterialAsset& m) {
  return m.Empty() ? nullptr : LoadMaterial(m.name);
}

// ---------------------------------------------------------------- camera

struct Ray {
  Vec3 origin;     // metres, world space
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking down its object's +z. The viewport is the whole screen.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60;      // vertical, degrees, kept within 1..179 when used
  float nearClipPlane = 0.3f;  // metres, > 0
  float farClipPlane = 1000;   // metres, > near
  float depth = 0;             // drawing order: lower first, so the highest draws on top
  Color backgroundColor = {0.19f, 0.3f, 0.47f, 1};

  // The first enabled camera tagged "MainCamera" (in the order they were enabled); when none is
  // tagged, the first enabled camera; nullptr when there is none.
  static Camera* Main();

  float Aspect() const;           // screen width / height
  Mat4 ViewMatrix() const;        // world to camera space (camera looks down +z)
  Mat4 ProjectionMatrix() const;  // camera space to clip space, z in [-1, 1]
  // A world point to the screen: x, y in pixels (y from the bottom), z = metres in front of the
  // camera (negative: behind it; x and y are then mirrored, as a projection gives them).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The ray from the camera through screen point (x, y) pixels, starting on the near plane.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2{screen.x, screen.y}); }
  // The world point at screen (x, y) and z metres in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(ClassInfo<Camera>& c);
};

// ---------------------------------------------------------------- renderers

// What renderers share: materials (one per sub-mesh; the first is the main one) and the enabled
// flag, which hides the renderer without touching its object.
class Renderer : public Behaviour {
 public:
  std::vector<MaterialAsset> materials;

  // The material at `index`, loaded; nullptr when out of range, empty or bad.
  const Material* GetMaterial(size_t index = 0) const;
  // Replaces the material at `index` (the list grows to hold it).
  void SetMaterial(const MaterialAsset& material, size_t index = 0);
  // Operation form for data and the console: "material:NAME" or NAME; a bad name logs and keeps
  // the current material.
  void SetMaterialByName(std::string name);
  // Drawn this frame: enabled, its object active, and it has a loadable mesh.
  bool IsVisible() const;
  virtual const MeshData* Mesh() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(ClassInfo<Renderer>& c);
};

// A static mesh renderer never moves after its first frame: the renderer merges every static one
// sharing a material into one mesh, so a whole street costs a draw call per material. Moving,
// enabling, disabling or re-materialling one rebuilds the merge (enable, disable and materials
// are noticed; a moved static object is not, and keeps drawing where it was merged).
class MeshRenderer : public Renderer {
 public:
  MeshAsset mesh;  // built-in shape or OBJ file
  bool isStatic = false;
  const MeshData* Mesh() const override { return LoadMesh(mesh); }
  static void Describe(ClassInfo<MeshRenderer>& c);
};

// A renderer for a character model. Skinning itself is the animation system's; here it keeps the
// mesh, the materials and the root bone the pose hangs from.
class SkinnedMeshRenderer : public Renderer {
 public:
  MeshAsset mesh;
  Ref<Transform> rootBone;  // empty: the renderer's own transform
  const MeshData* Mesh() const override { return LoadMesh(mesh); }
  static void Describe(ClassInfo<SkinnedMeshRenderer>& c);
};

// ---------------------------------------------------------------- lights

enum class LightType { Directional, Point, Spot };
template <>
struct EnumNames<LightType> {
  static std::string TypeName() { return "light type"; }
  static std::vector<std::pair<const char*, int>> Values() {
    return {{"Directional", 0}, {"Point", 1}, {"Spot", 2}};
  }
};

// A light shining down its object's +z (directional and spot) or all around (point).
class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;  // "lightType" in data ("type" names the component)
  Color color = Color::White();
  float intensity = 1;   // 0..8
  float range = 10;      // metres, point and spot
  float spotAngle = 30;  // degrees, full cone, spot only: no light outside it
  // Degrees, full cone, spot only: full strength inside it, fading smoothly out to spotAngle
  // (kept within 0..spotAngle).
  float innerSpotAngle = 21;
  // The cone as the shader reads it: x the cosine of the outer half-angle, y of the inner one
  // (always a little above x, so the fade never divides by zero); a point light (-2, -1), lit all
  // round. Angles are kept within 0..179 degrees.
  Vec2 ConeCosines() const;
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(ClassInfo<Light>& c);
};

// ---------------------------------------------------------------- sky

// The scene's sky material: set from the scene file's settings ("sky": "material:NAME") when the
// scene loads and by game code; the console reaches it as `static RenderSettings.skybox`.
class RenderSettings {
 public:
  static MaterialAsset Skybox();
  static void SetSkybox(MaterialAsset sky);
  static Color AmbientLight();
  static void SetAmbientLight(Color ambient);
  static void Describe(ClassInfo<RenderSettings>& c);
};

// ---------------------------------------------------------------- particle effects

// A particle effect: a burst when it starts, then a steady emission for its duration (or without
// end when looping). Headless runs simulate the particle count and ages; nothing is drawn.
class ParticleEffect : public Behaviour {
 public:
  bool playOnStart = true;  // plays when it becomes enabled
  bool loop = false;
  float duration = 1;      // seconds of emission per cycle, > 0
  int burstCount = 10;     // particles emitted at the start of each cycle, 0..100000
  float emissionRate = 0;  // particles per second during the cycle, >= 0
  float lifetime = 1;      // seconds each particle lives, > 0
  float startSpeed = 5;    // metres per second
  float startSize = 1;     // metres
  Color startColor = Color::White();
  int maxParticles = 1000;          // the live count is capped here, 1..100000
  SpriteAsset texture;              // empty: round soft dots
  Color endColor = Color::White();  // multiplies startColor over each particle's life (fades to it)
  float endSize = -1;               // metres at the end of a life; negative: startSize throughout
  float gravity = 0;                // metres per second squared downwards (negative: rises, as smoke)
  float spread = 90;                // degrees from the axis: 90 a hemisphere, 180 a sphere, small a jet
  bool alongForward = false;        // the axis is the object's forward (+z) instead of world up
  bool additive = false;            // adds its light (fire, flashes, tracers) instead of covering
  bool flat = false;                // lies on the ground facing up (cracks, scorch marks), not the camera
  bool destroyWhenDone = false;     // a one-shot effect removes its object once nothing is left

  // The named effect: instantiates the template (content/templates/NAME.json, an object with a
  // ParticleEffect, e.g. "template:effects/HitBurst") at `position` facing `rotation`; it plays
  // when it starts. Give the template destroyWhenDone so that it cleans up after itself. nullptr
  // (logged by the loader) when the template is missing or carries no effect.
  static ParticleEffect* PlayAt(const TemplateAsset& effect, Vec3 position, Quat rotation = {});
  void Play();           // (re)starts the cycle; a no-op while already playing
  void Stop();           // ends emission; live particles fade out over their lifetime
  void Clear();          // removes live particles
  void Emit(int count);  // adds `count` particles now (capped by maxParticles); 0..100000
  bool IsPlaying() const { return playing_; }
  // Emitting, or particles still alive after Stop or the end of a cycle.
  bool IsAlive() const { return playing_ || !ages_.empty(); }
  // Nothing for a frame to simulate: not alive, and not a finished one-shot due to remove itself.
  bool Idle() const { return !IsAlive() && !(destroyWhenDone && played_); }
  int ParticleCount() const { return int(ages_.size()); }
  int TotalEmitted() const { return totalEmitted_; }                // since the object was created
  const std::vector<float>& ParticleAges() const { return ages_; }  // seconds, oldest first

  void OnEnable() override;
  void OnDisable() override;
  // Advances emission and ages by `dt` seconds of scaled time (called by the rendering system).
  void Simulate(float dt);
  static void Describe(ClassInfo<ParticleEffect>& c);

 private:
  bool playing_ = false;
  bool played_ = false;
  float cycleTime_ = 0;
  float emissionDebt_ = 0;
  int totalEmitted_ = 0;
  std::vector<float> ages_;
};
