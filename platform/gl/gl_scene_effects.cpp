// The 3D pass's sky, the blob shadows of the lowest quality level and the particle billboards.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/app.h"
#include "platform/gl/gl_scene_pass.h"

namespace {
void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

// A stable pseudo-random unit direction per particle within `spread` degrees of +y, so that a
// burst spreads the same way every frame without the simulation keeping positions.
Vec3 ParticleDirection(uint32_t serial, uint32_t salt, float spread) {
  uint32_t h = serial * 2654435761u ^ salt;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  float u = float(h & 0xffffu) / 65535.0f;
  float v = float(h >> 16) / 65535.0f;
  float theta = u * 2 * kPi;
  float lowest = std::cos(Clamp(spread, 0.0f, 180.0f) * kDegToRad);
  float y = 1 - v * (1 - lowest);
  float r = std::sqrt(std::max(0.0f, 1 - y * y));
  return {r * std::cos(theta), y, r * std::sin(theta)};
}

// What moves a group of renderers together: the nearest object (itself or above) that animates
// or has a body. Things without one (props, pieces of scenery) get no blob.
const GameObject* MoverOf(const Renderer& r) {
  for (const Transform* t = &r.GetTransform(); t; t = t->Parent()) {
    const GameObject& o = t->GetGameObject();
    if (o.GetComponentByClass("Animation") || o.GetComponentByClass("Rigidbody") ||
        o.GetComponentByClass("CharacterController"))
      return &o;
  }
  return nullptr;
}
}  // namespace

void GlScenePass::DrawSky(const Camera& camera, const Material* sky, const Lighting& lighting, float aspect,
                          GlResources& resources, GlFrameStats& stats) {
  const Transform& t = camera.GetTransform();
  float tanHalf = std::tan(Clamp(camera.fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
  const GlProgram& p = skyProgram_;
  glUseProgram(p.Id());
  SetVec3(p.Uniform("uForward"), t.Forward());
  SetVec3(p.Uniform("uRight"), t.Right() * (tanHalf * aspect));
  SetVec3(p.Uniform("uUp"), t.Up() * tanHalf);
  glUniform4f(p.Uniform("uColor"), sky->color.r, sky->color.g, sky->color.b, sky->color.a);
  SetVec3(p.Uniform("uHorizon"), {lighting.horizon.r, lighting.horizon.g, lighting.horizon.b});
  SetVec3(p.Uniform("uSunDirection"), lighting.direction * -1.0f);
  SetVec3(p.Uniform("uSunColor"), {lighting.sunGlare.r, lighting.sunGlare.g, lighting.sunGlare.b});
  glUniform1f(p.Uniform("uStars"), Clamp01(lighting.glow - 1.0f));
  const Texture* image = sky->Image();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resources.Texture(image));
  glUniform1i(p.Uniform("uTexture"), 0);
  glUniform1i(p.Uniform("uTextured"), image ? 1 : 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++stats.sceneDrawCalls;
  ++stats.triangles;
}

void GlScenePass::DrawBlobs(const RenderFrame& frame, const Mat4& viewProjection, GlFrameStats& stats) {
  // The lowest point and the horizontal extent of each mover's renderers.
  struct Extent {
    Vec3 min, max;
  };
  std::map<const GameObject*, Extent> movers;
  for (const Renderer* r : frame.renderers) {
    const GameObject* mover = MoverOf(*r);
    const MeshData* mesh = r->Mesh();
    if (!mover || !mesh || mesh->positions.empty()) continue;
    Mat4 m = r->GetTransform().LocalToWorld();
    Vec3 lo = m.TransformPoint(mesh->positions[0]), hi = lo;
    // Corners of the mesh's box in world space bound its world box.
    Vec3 bmin = mesh->positions[0], bmax = bmin;
    for (Vec3 p : mesh->positions) {
      bmin = {std::min(bmin.x, p.x), std::min(bmin.y, p.y), std::min(bmin.z, p.z)};
      bmax = {std::max(bmax.x, p.x), std::max(bmax.y, p.y), std::max(bmax.z, p.z)};
    }
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 p = m.TransformPoint(
          {corner & 1 ? bmax.x : bmin.x, corner & 2 ? bmax.y : bmin.y, corner & 4 ? bmax.z : bmin.z});
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    auto [it, added] = movers.emplace(mover, Extent{lo, hi});
    if (!added) {
      Extent& e = it->second;
      e.min = {std::min(e.min.x, lo.x), std::min(e.min.y, lo.y), std::min(e.min.z, lo.z)};
      e.max = {std::max(e.max.x, hi.x), std::max(e.max.y, hi.y), std::max(e.max.z, hi.z)};
    }
  }
  if (movers.empty()) return;
  blobData_.clear();
  for (const auto& [mover, e] : movers) {
    float radius = std::max(e.max.x - e.min.x, e.max.z - e.min.z) * 0.75f + 0.15f;
    blobData_.insert(blobData_.end(),
                     {(e.min.x + e.max.x) * 0.5f, e.min.y + 0.02f, (e.min.z + e.max.z) * 0.5f, radius});
  }
  glUseProgram(blobProgram_.Id());
  glUniformMatrix4fv(blobProgram_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection.m[0][0]);
  glBindVertexArray(blobVao_);
  glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(blobData_.size() * sizeof(float)), blobData_.data(),
               GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2, -2);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(movers.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  ++stats.sceneDrawCalls;
  stats.triangles += 2 * (long long)movers.size();
}

void GlScenePass::DrawParticles(const RenderFrame& frame, const Camera& camera, const Mat4& viewProjection,
                                GlResources& resources, GlFrameStats& stats) {
  if (frame.particles.empty()) return;
  // One draw per texture and blend: effects sharing them go out together.
  struct Group {
    const Texture* image;
    bool additive, flat;
    bool operator<(const Group& o) const {
      if (image != o.image) return std::less<>()(image, o.image);
      return additive != o.additive ? additive < o.additive : flat < o.flat;
    }
  };
  std::map<Group, std::vector<float>> groups;
  float share = Clamp01(App::CurrentQuality().effectsScale);
  for (const ParticleEffect* effect : frame.particles) {
    const std::vector<float>& ages = effect->ParticleAges();
    if (ages.empty()) continue;
    const Transform& t = effect->GetTransform();
    Vec3 origin = t.Position();
    // The spread's axis is +y; a quarter turn about x takes it to the object's forward.
    Quat axis = effect->alongForward ? t.Rotation() * Quat::AngleAxis(90, {1, 0, 0}) : Quat{};
    float lifetime = std::max(effect->lifetime, 1e-3f);
    float endSize = effect->endSize < 0 ? effect->startSize : effect->endSize;
    Color c0 = effect->startColor, c1 = effect->endColor;
    // Ages are oldest first; serial numbers count emissions, so each particle keeps its direction.
    uint32_t firstSerial = uint32_t(effect->TotalEmitted() - int(ages.size()));
    uint32_t salt = uint32_t(reinterpret_cast<uintptr_t>(effect) >> 4);
    std::vector<float>& data = groups[{LoadTexture(effect->texture), effect->additive, effect->flat}];
    // Lower quality levels draw an even share of each effect's particles.
    float kept = 0;
    for (size_t i = 0; i < ages.size(); ++i) {
      kept += share;
      if (kept < 1) continue;
      kept -= 1;
      float age = ages[i], life = Clamp01(age / lifetime);
      Vec3 p = origin + axis * ParticleDirection(firstSerial + uint32_t(i), salt, effect->spread) *
                            (effect->startSpeed * age);
      p.y -= 0.5f * effect->gravity * age * age;
      float size = effect->startSize + (endSize - effect->startSize) * life;
      Color c = {c0.r * Lerp(1.0f, c1.r, life), c0.g * Lerp(1.0f, c1.g, life), c0.b * Lerp(1.0f, c1.b, life),
                 c0.a * Lerp(1.0f, c1.a, life) * (1 - life)};
      data.insert(data.end(), {p.x, p.y, p.z, size, c.r, c.g, c.b, c.a});
    }
  }
  const GlProgram& p = particleProgram_;
  glUseProgram(p.Id());
  glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection.m[0][0]);
  glUniform1i(p.Uniform("uTexture"), 0);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  glActiveTexture(GL_TEXTURE0);
  for (const auto& [group, data] : groups) {
    if (data.empty()) continue;
    glBlendFunc(GL_SRC_ALPHA, group.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // Billboards face the camera; flat ones lie on the ground plane.
    SetVec3(p.Uniform("uCameraRight"), group.flat ? Vec3{1, 0, 0} : camera.GetTransform().Right());
    SetVec3(p.Uniform("uCameraUp"), group.flat ? Vec3{0, 0, 1} : camera.GetTransform().Up());
    if (group.flat) {
      glEnable(GL_POLYGON_OFFSET_FILL);  // over the ground it lies on
      glPolygonOffset(-2, -2);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, resources.Texture(group.image));
    glUniform1i(p.Uniform("uTextured"), group.image ? 1 : 0);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(data.size() / 8));
    ++stats.sceneDrawCalls;
    stats.triangles += 2 * (long long)(data.size() / 8);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}
