// The 3D pass: batches, the shadow map and the lit draw. Renderers are grouped by mesh and
// material once per frame; their world and normal matrices go into one instance buffer, and each
// group is one instanced draw per camera. Static meshes come merged per material.
#include "platform/gl/gl_scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app.h"
#include "platform/gl/gl_mesh_shader.h"
#include "platform/gl/gl_shaders.h"

namespace {
constexpr int kInstanceFloats = 25;  // model matrix, then normal matrix
// Size of the light arrays sent to the mesh shader; when more lights are active, the ones farthest
// from the camera are dropped.
constexpr int kMaxPointLights = 8;

// Approximates sRGB to linear with a 2.2 power, so 0.5 becomes about 0.22. Alpha is dropped.
Vec3 Linear(Color c) { return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)}; }
void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

// The first usable directional light in frame order acts as the sun. Further directional lights
// add nothing, because SetLightingUniforms gathers only the other types. Returns nullptr when
// there is none.
const Light* MainLight(const RenderFrame& frame) {
  for (const Light* l : frame.lights)
    if (l->type == LightType::Directional && l->IsActiveAndEnabled() && !l->IsDestroyPending()) return l;
  return nullptr;
}

// GL_FALSE means no transposing: the first index of m.m selects a column. The program must already
// be in use, since glUniform calls act on the current one.
void SetMatrix(const GlProgram& program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, &m.m[0][0]);
}
}  // namespace

// Needs the GL context current. Names still 0 are ignored by the delete calls, so a pass whose
// Init failed can be destroyed too.
GlScenePass::~GlScenePass() {
  for (GlMesh& m : statics_) GlResources::Release(m);
  GLuint buffers[] = {instanceBuffer_, particleBuffer_, blobBuffer_};
  glDeleteBuffers(3, buffers);
  GLuint arrays[] = {emptyVao_, particleVao_, blobVao_};
  glDeleteVertexArrays(3, arrays);
}

// Builds the programs before any buffer and stops at the first failure, whose status it returns.
Status GlScenePass::Init() {
  struct Stage {
    GlProgram& program;
    const char* vertex;
    const char* fragment;
  };
  for (const Stage& stage :
       {Stage{meshProgram_, GlShaders::kMeshVertex, GlShaders::kMeshFragment},
        Stage{depthProgram_, GlShaders::kDepthVertex, GlShaders::kDepthFragment},
        Stage{blobProgram_, GlShaders::kBlobVertex, GlShaders::kBlobFragment},
        Stage{skyProgram_, GlShaders::kSkyVertex, GlShaders::kSkyFragment},
        Stage{particleProgram_, GlShaders::kParticleVertex, GlShaders::kParticleFragment}})
    if (Status built = stage.program.Build(stage.vertex, stage.fragment); !built) return built;
  glGenBuffers(1, &instanceBuffer_);
  // The sky triangle is drawn without vertex attributes, but a core profile context still wants a
  // vertex array bound.
  glGenVertexArrays(1, &emptyVao_);
  // Particles: centre and size, then colour, per instance.
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Each particle is 8 floats, 32 bytes: attribute 0 reads the first four, attribute 1 the four
  // from byte 16. The vertex array remembers the buffer bound here, so DrawParticles only has to
  // refill it.
  for (GLuint i = 0; i < 2; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(i * 4 * sizeof(float)));
    // A divisor of 1 advances the attribute once per instance, so the four corners of a billboard
    // share the same values.
    glVertexAttribDivisor(i, 1);
  }
  // Blobs: ground point and radius per instance.
  glGenVertexArrays(1, &blobVao_);
  glGenBuffers(1, &blobBuffer_);
  glBindVertexArray(blobVao_);
  glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glVertexAttribDivisor(0, 1);
  glBindVertexArray(0);
  return Status::Ok();
}

// Uploads the merged meshes again only when the generation or their number changes. statics_ stays
// parallel to frame.statics, which BuildBatches relies on when it pairs them by index.
void GlScenePass::UploadStatics(const RenderFrame& frame) {
  if (frame.staticGeneration == staticGeneration_ && statics_.size() == frame.statics.size()) return;
  for (GlMesh& m : statics_) GlResources::Release(m);
  statics_.clear();
  for (const StaticMesh* s : frame.statics) statics_.push_back(GlResources::Upload(s->mesh));
  staticGeneration_ = frame.staticGeneration;
}

// Fills batches_ and the instance buffer once per frame for all cameras and the shadow map.
// Sorting brings equal mesh and material pairs together, so each batch is a range of consecutive
// instances. For the sorted pairs A/red, A/red, A/blue, B/red the batches have first and count
// 0/2, 2/1 and 3/1.
void GlScenePass::BuildBatches(const RenderFrame& frame) {
  struct Item {
    const MeshData* mesh;
    const Material* material;
    const Renderer* renderer;
  };
  std::vector<Item> items;
  items.reserve(frame.renderers.size());
  // Renderers without a mesh or indices are left out, so later code can use an instanced batch's
  // mesh without a null check. The material may still be null.
  for (const Renderer* r : frame.renderers)
    if (const MeshData* mesh = r->Mesh(); mesh && !mesh->indices.empty())
      items.push_back({mesh, r->GetMaterial(0), r});
  // Group equal pairs; scene order is kept inside a group.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.mesh != b.mesh ? std::less<>()(a.mesh, b.mesh) : std::less<>()(a.material, b.material);
  });
  // Cleared before UploadStatics because the merged batches point into statics_, which that call
  // may rebuild.
  batches_.clear();
  UploadStatics(frame);
  for (size_t i = 0; i < statics_.size(); ++i) {
    const Material* m = frame.statics[i]->material;
    // A merged batch has no range in the instance buffer; its count of 1 makes the triangle totals
    // come out right. Alpha below 0.999 counts as translucent, and a missing material as opaque.
    batches_.push_back({nullptr, m, 0, 1, m && m->color.a < 0.999f, &statics_[i],
                        (long long)frame.statics[i]->mesh.indices.size() / 3});
  }
  instanceData_.resize(items.size() * kInstanceFloats);
  for (size_t i = 0; i < items.size(); ++i) {
    Mat4 m = items[i].renderer->GetTransform().LocalToWorld();
    float* out = &instanceData_[i * kInstanceFloats];
    std::memcpy(out, &m.m[0][0], 16 * sizeof(float));
    float n[3][3];
    NormalMatrixOf(m, n);
    std::memcpy(out + 16, &n[0][0], 9 * sizeof(float));
    // Starts a batch when the pair changes or the last batch is a merged one. Its count begins at
    // 0 and is raised below for every item, the first included.
    if (batches_.empty() || batches_.back().merged || batches_.back().mesh != items[i].mesh ||
        batches_.back().material != items[i].material) {
      bool translucent = items[i].material && items[i].material->color.a < 0.999f;
      batches_.push_back({items[i].mesh, items[i].material, i, 0, translucent, nullptr,
                          (long long)items[i].mesh->indices.size() / 3});
    }
    ++batches_.back().count;
  }
  // Opaque batches first, then the translucent ones over them.
  std::stable_partition(batches_.begin(), batches_.end(), [](const Batch& b) { return !b.translucent; });
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
}

// Derives the frame's light values from the main light and the sky material. Values for the mesh
// shader are linear, while sunGlare and horizon, which DrawSky uses, stay in the colours' own
// space; fog is the linear form of horizon.
GlScenePass::Lighting GlScenePass::LightingOf(const RenderFrame& frame) const {
  Lighting l;
  const Material* sky = frame.sky;
  const Light* light = MainLight(frame);
  Color tint = sky ? sky->sunTint : Color::White();
  if (light) {
    l.direction = light->GetTransform().Forward().Normalized();
    float intensity = Clamp(light->intensity, 0.0f, 8.0f);
    Vec3 c = Linear(light->color), t = Linear(tint);
    l.sun = Vec3{c.x * t.x, c.y * t.y, c.z * t.z} * intensity;
    // A negative y means the light points down, so the sun stands above the horizon; otherwise it
    // gets no glare.
    if (l.direction.y < 0)
      l.sunGlare = {light->color.r * tint.r, light->color.g * tint.g, light->color.b * tint.b, 1};
    else
      l.sunGlare = Color::Black();
  } else {
    l.sunGlare = Color::Black();
  }
  Vec3 ambient = Linear(sky && sky->hasAmbient ? sky->ambient : frame.ambientLight);
  Vec3 skyColour = sky ? Linear(sky->color) : Vec3{};
  l.skyAmbient = ambient + skyColour * 0.3f;
  l.groundAmbient = ambient * 0.5f + l.sun * 0.07f;
  // The horizon is the sky's fog colour if it has one, else the sky colour moved 55% towards
  // white: a channel of 0.2 becomes 0.64. Without a sky, the first camera's background is used, so
  // fog fades into the clear colour.
  if (sky)
    l.horizon = sky->hasFog ? sky->fog : Lerp(sky->color, Color::White(), 0.55f);
  else
    l.horizon = frame.cameras.empty() ? Color::Black() : frame.cameras.front()->backgroundColor;
  l.fog = Linear(l.horizon);
  l.glow = sky ? sky->glow : 0.25f;
  return l;
}

// Draws every enabled camera in frame order: shadow map, sky, opaque batches, blobs, translucent
// batches, particles. The caller must have `target` bound already, because it is bound here only
// after a shadow map was drawn.
void GlScenePass::Draw(const RenderFrame& frame, GLuint target, GlResources& resources, GlFrameStats& stats) {
  glDisable(GL_CULL_FACE);
  BuildBatches(frame);
  Lighting lighting = LightingOf(frame);
  const Light* light = MainLight(frame);
  const App::QualitySettings& quality = App::CurrentQuality();
  float aspect = float(frame.screenWidth) / float(std::max(1, frame.screenHeight));
  bool first = true;
  for (const Camera* camera : frame.cameras) {
    if (!camera->IsActiveAndEnabled()) continue;
    float nearPlane = std::max(camera->nearClipPlane, 1e-4f);
    // Keeps the far plane beyond the near one even when the quality scale shrinks it, as equal
    // planes would make the projection divide by zero. With near 10 and a scaled far of 5, far
    // becomes 10.01.
    float farPlane = std::max(camera->farClipPlane * quality.drawDistanceScale, nearPlane * 1.001f);
    Mat4 viewProjection =
        Mat4::Perspective(Clamp(camera->fieldOfView, 1.0f, 179.0f), aspect, nearPlane, farPlane) *
        camera->ViewMatrix();
    // The sun's shadow map, for the first camera (later ones are overlays).
    bool sunUp = light && lighting.direction.y < -0.05f;
    // The sun must be about 3 degrees above the horizon (y below -0.05) to cast shadows. Ensure
    // comes last, so the map is touched only when it is wanted, and its refusal means a frame
    // without shadows.
    bool mapShadows = first && sunUp && quality.shadowMapSize > 0 && shadowMap_.Ensure(quality.shadowMapSize);
    Mat4 lightViewProjection;
    float normalOffset = 0;
    if (mapShadows) {
      float distance = std::min(quality.shadowDistance, farPlane);
      lightViewProjection =
          GlShadowMap::Fit(*camera, aspect, lighting.direction, distance, shadowMap_.Size());
      // One and a half shadow texels, in metres, so the offset grows as the map gets coarser.
      normalOffset = GlShadowMap::TexelMetres(*camera, aspect, distance, shadowMap_.Size()) * 1.5f;
      DrawShadowMap(lightViewProjection, resources, stats);
      // DrawShadowMap leaves its own framebuffer bound and its own viewport set, so both are put
      // back before the camera draws.
      glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    if (first) {
      Color bg = camera->backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      if (frame.sky) DrawSky(*camera, frame.sky, lighting, aspect, resources, stats);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);  // later cameras draw over the earlier ones
    }
    // DrawSky turns the depth test off, so it is enabled only after the sky.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SetLightingUniforms(frame, *camera, lighting, viewProjection, lightViewProjection, farPlane, normalOffset,
                        mapShadows);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mapShadows ? shadowMap_.Texture() : 0);
    DrawBatches(false, resources, stats);
    if (first && sunUp && quality.shadowMapSize == 0) DrawBlobs(frame, viewProjection, stats);
    // DrawBlobs switches programs, and DrawBatches sets uniforms without choosing one. The
    // lighting values set earlier are still stored in the mesh program.
    glUseProgram(meshProgram_.Id());
    DrawBatches(true, resources, stats);
    DrawParticles(frame, *camera, viewProjection, resources, stats);
    // Added per camera: two enabled cameras count every batch and instance twice.
    stats.batches += int(batches_.size());
    stats.instances += int(instanceData_.size() / kInstanceFloats);
    first = false;
  }
  if (first) {  // no camera: nothing to see but the clear colour
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // Unbinds the shadow map, which the next frame may render into, and leaves unit 0 active with
  // the depth test off.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// Feeds the matrices to locations 3 to 6 (model columns) and 7 to 9 (normal columns) of the bound
// vertex array, so the mesh's array must be bound first. The depth pass asks for the model columns
// only.
void GlScenePass::BindInstances(const Batch& b, bool withNormals) {
  const int columns = withNormals ? 7 : 4;
  if (b.merged) {
    // World-space meshes: identity matrices as constant attributes.
    for (GLuint c = 0; c < 7; ++c) glDisableVertexAttribArray(3 + c);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttrib4f(3 + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                       c == 3 ? 1.0f : 0.0f);
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttrib4f(7 + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f, 0);
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  for (GLuint c = 0; c < GLuint(columns); ++c) {
    // The batch's first instance goes into the offset, so instance 0 of the draw reads the right
    // matrix. For first 2 and c 5, the second normal column, that is (50 + 16 + 3) * 4 = 276
    // bytes.
    size_t offset = (b.first * kInstanceFloats + (c < 4 ? c * 4 : 16 + (c - 4) * 3)) * sizeof(float);
    glEnableVertexAttribArray(3 + c);
    glVertexAttribPointer(3 + c, c < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(3 + c, 1);
  }
}

// Draws the opaque batches into the depth map, joining batches of one mesh whose instance ranges
// touch. With A/red at 0 to 1 and A/blue at 2 to 4, red's draw takes all five instances and blue
// is skipped, its first of 2 lying below runEnd 5.
void GlScenePass::DrawShadowMap(const Mat4& lightViewProjection, GlResources& resources,
                                GlFrameStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.Framebuffer());
  glViewport(0, 0, shadowMap_.Size(), shadowMap_.Size());
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // A slope-scaled offset while writing depth, with the normal offset when reading, keeps lit
  // faces clean; shadows stay attached because neither pushes far.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depthProgram_.Id());
  SetMatrix(depthProgram_, "uLightViewProjection", lightViewProjection);
  // Depth needs no material: neighbouring batches of one mesh share a draw.
  const MeshData* runMesh = nullptr;
  size_t runEnd = 0;
  for (const Batch& b : batches_) {
    if (b.translucent) continue;
    if (!b.merged && b.mesh == runMesh && b.first < runEnd) continue;  // drawn with its run
    const GlMesh& mesh = b.merged ? *b.merged : resources.Mesh(*b.mesh);
    glBindVertexArray(mesh.vao);
    BindInstances(b, false);
    size_t count = b.count;
    if (b.merged) {
      glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
      // Looks for a batch starting exactly where the run ends, until none does. A translucent
      // batch in between leaves a gap that ends the run, and the batch after it gets its own draw.
      for (bool grew = true; grew;) {
        grew = false;
        for (const Batch& o : batches_)
          if (!o.merged && !o.translucent && o.mesh == b.mesh && o.first == b.first + count) {
            count += o.count;
            grew = true;
          }
      }
      runMesh = b.mesh;
      runEnd = b.first + count;
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    }
    stats.triangles += b.triangles * (long long)count;
    ++stats.sceneDrawCalls;
    ++stats.shadowDrawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Makes the mesh program current and sets what is the same for all of a camera's batches. Must run
// before DrawBatches, which also needs the glow_ stored here.
void GlScenePass::SetLightingUniforms(const RenderFrame& frame, const Camera& camera,
                                      const Lighting& lighting, const Mat4& viewProjection,
                                      const Mat4& lightViewProjection, float fogEnd, float normalOffset,
                                      bool shadowMap) {
  const GlProgram& p = meshProgram_;
  glUseProgram(p.Id());
  SetMatrix(p, "uViewProjection", viewProjection);
  SetMatrix(p, "uLightViewProjection", lightViewProjection);
  SetVec3(p.Uniform("uLightDirection"), lighting.direction);
  SetVec3(p.Uniform("uLightColor"), lighting.sun);
  SetVec3(p.Uniform("uSkyAmbient"), lighting.skyAmbient);
  SetVec3(p.Uniform("uGroundAmbient"), lighting.groundAmbient);
  SetVec3(p.Uniform("uFogColor"), lighting.fog);
  // Fog starts at 30% of the far distance and ends at it: 150 to 500 for a far plane of 500.
  glUniform2f(p.Uniform("uFogRange"), fogEnd * 0.3f, fogEnd);
  SetVec3(p.Uniform("uCameraPosition"), camera.GetTransform().Position());
  glUniform1f(p.Uniform("uNormalOffset"), normalOffset);
  glUniform1i(p.Uniform("uShadowMode"), shadowMap ? 1 : 0);
  glUniform1f(p.Uniform("uShadowTexel"), shadowMap ? 1.0f / float(shadowMap_.Size()) : 0.0f);
  // Texture units: 0 for the image, 1 for the shadow map, 2 for the emission mask. Draw and
  // DrawBatches bind to the same numbers.
  glUniform1i(p.Uniform("uTexture"), 0);
  glUniform1i(p.Uniform("uShadowMap"), 1);
  glUniform1i(p.Uniform("uEmissionMask"), 2);
  glow_ = lighting.glow;
  // The point and spot lights nearest the camera; lamps shine as the sky's glow says.
  Vec3 eye = camera.GetTransform().Position();
  std::vector<const Light*> points;
  for (const Light* l : frame.lights)
    if (l->type != LightType::Directional && l->IsActiveAndEnabled() && !l->IsDestroyPending())
      points.push_back(l);
  std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
    return Distance(a->GetTransform().Position(), eye) < Distance(b->GetTransform().Position(), eye);
  });
  int count = std::min(int(points.size()), kMaxPointLights);
  // Zeroed because all eight slots are uploaded, whatever the count.
  float positions[kMaxPointLights * 4] = {}, colours[kMaxPointLights * 3] = {};
  float spots[kMaxPointLights * 4] = {}, inners[kMaxPointLights] = {};
  for (int i = 0; i < count; ++i) {
    const Light& light = *points[size_t(i)];
    Vec3 at = light.GetTransform().Position();
    Vec3 c = Linear(light.color) * (Clamp(light.intensity, 0.0f, 8.0f) * lighting.glow);
    float* pos = &positions[i * 4];
    // The range travels in the fourth component and is kept above zero.
    pos[0] = at.x, pos[1] = at.y, pos[2] = at.z, pos[3] = std::max(light.range, 0.01f);
    colours[i * 3] = c.x, colours[i * 3 + 1] = c.y, colours[i * 3 + 2] = c.z;
    Vec3 ahead = light.GetTransform().Forward();
    Vec2 cone = light.ConeCosines();
    float* spot = &spots[i * 4];
    spot[0] = ahead.x, spot[1] = ahead.y, spot[2] = ahead.z, spot[3] = cone.x;
    inners[i] = cone.y;
  }
  glUniform1i(p.Uniform("uPointCount"), count);
  glUniform4fv(p.Uniform("uPointPosition"), kMaxPointLights, positions);
  glUniform3fv(p.Uniform("uPointColor"), kMaxPointLights, colours);
  glUniform4fv(p.Uniform("uPointSpot"), kMaxPointLights, spots);
  glUniform1fv(p.Uniform("uPointSpotInner"), kMaxPointLights, inners);
}

// Draws the batches of one kind with the current mesh program. Translucent ones are tested against
// the depth buffer but do not write it, so they cannot hide what is drawn after them.
void GlScenePass::DrawBatches(bool translucent, GlResources& resources, GlFrameStats& stats) {
  if (translucent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  }
  const GlProgram& p = meshProgram_;
  GLint colour = p.Uniform("uColor"), emission = p.Uniform("uEmission"), tile = p.Uniform("uTile"),
        unlit = p.Uniform("uUnlit");
  const float glow = glow_;
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches_) {
    if (b.translucent != translucent) continue;
    const GlMesh& mesh = b.merged ? *b.merged : resources.Mesh(*b.mesh);
    glBindVertexArray(mesh.vao);
    BindInstances(b, true);
    // A missing material draws as plain white, lit and without emission; its null textures become
    // the white one.
    Color c = b.material ? b.material->color : Color::White();
    glUniform4f(colour, c.r, c.g, c.b, c.a);
    Vec3 e = b.material ? Linear(b.material->emission) * glow : Vec3{};
    SetVec3(emission, e);
    glUniform1f(tile, b.material ? b.material->tile : 0.0f);
    glUniform1i(unlit, b.material && b.material->unlit ? 1 : 0);
    // The unit is chosen before the lookup because a texture's first use uploads it, which binds
    // it to the active unit.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D,
                  resources.Texture(b.material ? LoadTexture(b.material->emissionMask) : nullptr));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.Texture(b.material ? b.material->Image() : nullptr));
    if (b.merged)
      glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    else
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    stats.triangles += b.triangles * (long long)b.count;
    ++stats.sceneDrawCalls;
  }
  glDisable(GL_BLEND);
  // glClear obeys the depth mask, so leaving it off would keep the next camera from clearing the
  // depth buffer.
  glDepthMask(GL_TRUE);
}
