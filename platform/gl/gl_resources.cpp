/*
 * Turns CPU meshes and textures into GL objects and remembers them by the address of their source,
 * so a repeated request is a map lookup. Mesh and Texture upload on a miss and keep ownership,
 * while Upload hands its buffers to the caller, who must pass them to Release. Contents are never
 * compared, so data changed after its first upload keeps its old GPU copy. Every call that uploads
 * or deletes needs the GL context current.
 */
#include "platform/gl/gl_resources.h"

#include <vector>

GlResources::~GlResources() {
  for (auto& [data, m] : meshes_) Release(m);
  for (auto& [data, t] : textures_) glDeleteTextures(1, &t);
  if (white_) glDeleteTextures(1, &white_);
}

void GlResources::Release(GlMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vertexBuffer);
  glDeleteBuffers(1, &m.indexBuffer);
  m = {};
}

const GlMesh& GlResources::Mesh(const MeshData& mesh) {
  auto it = meshes_.find(&mesh);
  if (it != meshes_.end()) return it->second;
  // Map nodes do not move, so the returned reference stays valid while other meshes are added.
  return meshes_.emplace(&mesh, Upload(mesh)).first->second;
}

GlMesh GlResources::Upload(const MeshData& mesh) {
  std::vector<float> vertices;
  vertices.reserve(mesh.positions.size() * 8);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec3 p = mesh.positions[i];
    // A mesh may have fewer normals or uvs than positions; the missing ones become up and a zero
    // Vec2.
    Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up();
    Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  GlMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // A vertex is 32 bytes: position at byte 0, normal at 12, uv at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  m.indexCount = GLsizei(mesh.indices.size());
  return m;
}

namespace {
GLuint UploadTexture(int width, int height, const uint8_t* rgba, GLint wrap) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}
}  // namespace

GLuint GlResources::White() {
  if (!white_) {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = UploadTexture(1, 1, white, GL_CLAMP_TO_EDGE);
  }
  return white_;
}

GLuint GlResources::Texture(const ::Texture* texture, Wrap wrap) {
  // Too little pixel data also yields white, since glTexImage2D would read past the end: 64x64
  // needs 16384 bytes.
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->rgba.size() < size_t(texture->width) * size_t(texture->height) * 4)
    return White();
  // The wrap mode belongs to the texture object, so one image used both ways is uploaded twice.
  auto it = textures_.find({texture, wrap});
  if (it != textures_.end()) return it->second;
  GLuint id = UploadTexture(texture->width, texture->height, texture->rgba.data(),
                            wrap == Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  textures_.emplace(std::pair{texture, wrap}, id);
  return id;
}
