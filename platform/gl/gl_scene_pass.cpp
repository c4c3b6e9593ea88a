// The 3D pass. Renderers are grouped by mesh and material once per frame; their world matrices go
// into one instance buffer, and each group is one instanced draw per camera.
#include "platform/gl/gl_scene_pass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/app.h"
#include "platform/gl/gl_shaders.h"

namespace {
void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

// The first enabled directional light, else nullptr.
const Light* MainLight(const RenderFrame& frame) {
  for (const Light* l : frame.lights)
    if (l->type == LightType::Directional && l->IsActiveAndEnabled() && !l->IsDestroyPending()) return l;
  return nullptr;
}

// A stable pseudo-random unit direction per particle, leaning upwards, so that a burst spreads
// the same way every frame without the simulation keeping positions.
Vec3 ParticleDirection(uint32_t serial, uint32_t salt) {
  uint32_t h = serial * 2654435761u ^ salt;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  float u = float(h & 0xffffu) / 65535.0f;
  float v = float(h >> 16) / 65535.0f;
  float theta = u * 2 * kPi;
  float y = v;  // 0..1: the upper half of the sphere
  float r = std::sqrt(std::max(0.0f, 1 - y * y));
  return {r * std::cos(theta), y, r * std::sin(theta)};
}
}  // namespace

GlScenePass::~GlScenePass() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
}

bool GlScenePass::Init(std::string& error) {
  if (!meshProgram_.Build(GlShaders::kMeshVertex, GlShaders::kMeshFragment, error)) return false;
  if (!skyProgram_.Build(GlShaders::kSkyVertex, GlShaders::kSkyFragment, error)) return false;
  if (!particleProgram_.Build(GlShaders::kParticleVertex, GlShaders::kParticleFragment, error)) return false;
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);
  return true;
}

void GlScenePass::BuildBatches(const RenderFrame& frame) {
  struct Item {
    const MeshData* mesh;
    const Material* material;
    const Renderer* renderer;
  };
  std::vector<Item> items;
  items.reserve(frame.renderers.size());
  for (const Renderer* r : frame.renderers)
    if (const MeshData* mesh = r->Mesh(); mesh && !mesh->indices.empty())
      items.push_back({mesh, r->GetMaterial(0), r});
  // Group equal pairs; scene order is kept inside a group.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.mesh != b.mesh ? std::less<>()(a.mesh, b.mesh) : std::less<>()(a.material, b.material);
  });
  batches_.clear();
  instanceData_.resize(items.size() * 16);
  for (size_t i = 0; i < items.size(); ++i) {
    Mat4 m = items[i].renderer->GetTransform().LocalToWorld();
    std::memcpy(&instanceData_[i * 16], &m.m[0][0], 16 * sizeof(float));
    if (batches_.empty() || batches_.back().mesh != items[i].mesh ||
        batches_.back().material != items[i].material) {
      bool translucent = items[i].material && items[i].material->color.a < 0.999f;
      batches_.push_back({items[i].mesh, items[i].material, i, 0, translucent});
    }
    ++batches_.back().count;
  }
  // Opaque batches first, then the translucent ones over them.
  std::stable_partition(batches_.begin(), batches_.end(), [](const Batch& b) { return !b.translucent; });
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
}

void GlScenePass::Draw(const RenderFrame& frame, GlResources& resources, GlFrameStats& stats) {
  glViewport(0, 0, frame.screenWidth, frame.screenHeight);
  glDisable(GL_CULL_FACE);
  BuildBatches(frame);
  const Light* light = MainLight(frame);
  const App::QualitySettings& quality = App::CurrentQuality();
  float aspect = float(frame.screenWidth) / float(std::max(1, frame.screenHeight));
  bool first = true;
  for (const Camera* camera : frame.cameras) {
    if (!camera->IsActiveAndEnabled()) continue;
    if (first) {
      Color bg = camera->backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      if (frame.sky) DrawSky(*camera, frame.sky, aspect, resources, stats);
      first = false;
    } else {
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);  // later cameras draw over the earlier ones
    }
    float nearPlane = std::max(camera->nearClipPlane, 1e-4f);
    float farPlane = std::max(camera->farClipPlane * quality.drawDistanceScale, nearPlane * 1.001f);
    Mat4 viewProjection =
        Mat4::Perspective(Clamp(camera->fieldOfView, 1.0f, 179.0f), aspect, nearPlane, farPlane) *
        camera->ViewMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawBatches(viewProjection, light, frame.ambientLight, false, resources, stats);
    if (quality.shadows && light && light->GetTransform().Forward().y < -0.1f)
      DrawBatches(viewProjection, light, frame.ambientLight, true, resources, stats);
    DrawParticles(frame, *camera, viewProjection, resources, stats);
    stats.batches += int(batches_.size());
    stats.instances += int(instanceData_.size() / 16);
  }
  if (first) {  // no camera: nothing to see but the clear colour
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void GlScenePass::DrawSky(const Camera& camera, const Material* sky, float aspect, GlResources& resources,
                          GlFrameStats& stats) {
  const Transform& t = camera.GetTransform();
  float tanHalf = std::tan(Clamp(camera.fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
  glUseProgram(skyProgram_.Id());
  SetVec3(skyProgram_.Uniform("uForward"), t.Forward());
  SetVec3(skyProgram_.Uniform("uRight"), t.Right() * (tanHalf * aspect));
  SetVec3(skyProgram_.Uniform("uUp"), t.Up() * tanHalf);
  SetColor(skyProgram_.Uniform("uColor"), sky->color);
  const Texture* image = sky->Image();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resources.Texture(image));
  glUniform1i(skyProgram_.Uniform("uTexture"), 0);
  glUniform1i(skyProgram_.Uniform("uTextured"), image ? 1 : 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++stats.sceneDrawCalls;
}

void GlScenePass::DrawBatches(const Mat4& viewProjection, const Light* light, Color ambient, bool shadowPass,
                              GlResources& resources, GlFrameStats& stats) {
  if (batches_.empty()) return;
  glUseProgram(meshProgram_.Id());
  glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection.m[0][0]);
  Vec3 direction = light ? light->GetTransform().Forward().Normalized() : Vec3{0, -1, 0};
  Color lightColor = light ? light->color : Color::Black();
  float intensity = light ? Clamp(light->intensity, 0.0f, 8.0f) : 0;
  SetVec3(meshProgram_.Uniform("uLightDirection"), direction);
  SetVec3(meshProgram_.Uniform("uLightColor"),
          {lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity});
  SetVec3(meshProgram_.Uniform("uAmbient"), {ambient.r, ambient.g, ambient.b});
  glUniform1i(meshProgram_.Uniform("uShadowPass"), shadowPass ? 1 : 0);
  glUniform1f(meshProgram_.Uniform("uShadowPlaneY"), shadowPlaneY);
  glUniform1i(meshProgram_.Uniform("uTexture"), 0);
  GLint colorLocation = meshProgram_.Uniform("uColor");
  glActiveTexture(GL_TEXTURE0);
  if (shadowPass) {
    // Each ground pixel darkens once however many shadows cover it.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
  }
  bool blending = shadowPass;
  for (const Batch& b : batches_) {
    if (shadowPass && b.translucent) continue;
    if (!shadowPass && b.translucent && !blending) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      blending = true;
    }
    const GlMesh& mesh = resources.Mesh(*b.mesh);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint column = 0; column < 4; ++column) {
      glEnableVertexAttribArray(3 + column);
      glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                            reinterpret_cast<void*>((b.first * 16 + column * 4) * sizeof(float)));
      glVertexAttribDivisor(3 + column, 1);
    }
    if (!shadowPass) {
      SetColor(colorLocation, b.material ? b.material->color : Color::White());
      glBindTexture(GL_TEXTURE_2D, resources.Texture(b.material ? b.material->Image() : nullptr));
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    ++stats.sceneDrawCalls;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlScenePass::DrawParticles(const RenderFrame& frame, const Camera& camera, const Mat4& viewProjection,
                                GlResources& resources, GlFrameStats& stats) {
  if (frame.particles.empty()) return;
  glUseProgram(particleProgram_.Id());
  glUniformMatrix4fv(particleProgram_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection.m[0][0]);
  SetVec3(particleProgram_.Uniform("uCameraRight"), camera.GetTransform().Right());
  SetVec3(particleProgram_.Uniform("uCameraUp"), camera.GetTransform().Up());
  glUniform1i(particleProgram_.Uniform("uTexture"), 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  glActiveTexture(GL_TEXTURE0);
  for (const ParticleEffect* effect : frame.particles) {
    const std::vector<float>& ages = effect->ParticleAges();
    if (ages.empty()) continue;
    Vec3 origin = effect->GetTransform().Position();
    float lifetime = std::max(effect->lifetime, 1e-3f);
    Color c = effect->startColor;
    // Ages are oldest first; serial numbers count emissions, so each particle keeps its direction.
    uint32_t firstSerial = uint32_t(effect->TotalEmitted() - int(ages.size()));
    uint32_t salt = uint32_t(reinterpret_cast<uintptr_t>(effect) >> 4);
    particleData_.clear();
    for (size_t i = 0; i < ages.size(); ++i) {
      Vec3 p = origin + ParticleDirection(firstSerial + uint32_t(i), salt) * (effect->startSpeed * ages[i]);
      float fade = Clamp01(1 - ages[i] / lifetime);
      particleData_.insert(particleData_.end(),
                           {p.x, p.y, p.z, effect->startSize, c.r, c.g, c.b, c.a * fade});
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleData_.size() * sizeof(float)), particleData_.data(),
                 GL_STREAM_DRAW);
    const Texture* image = LoadTexture(effect->texture);
    glBindTexture(GL_TEXTURE_2D, resources.Texture(image));
    glUniform1i(particleProgram_.Uniform("uTextured"), image ? 1 : 0);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(ages.size()));
    ++stats.sceneDrawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}
