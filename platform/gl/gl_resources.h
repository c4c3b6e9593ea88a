// GPU copies of meshes and textures, made on first use and kept for the renderer's life (the
// meshes and textures they copy live as long as the run).
#pragma once

#include <map>

#include "platform/gl/gl_api.h"
#include "platform/mesh.h"
#include "platform/texture.h"

struct GlMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;  // position, normal, uv interleaved (8 floats a vertex)
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

class GlResources {
 public:
  GlResources() = default;
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // The vertex array of `mesh`; attribute 0 position, 1 normal, 2 uv. Instanced attributes from
  // location 3 up are the caller's.
  const GlMesh& Mesh(const MeshData& mesh);
  // A GPU copy the caller owns (merged meshes that change during the run), and its release.
  static GlMesh Upload(const MeshData& mesh);
  static void Release(GlMesh& mesh);
  // The texture object of `texture` (RGBA, mipmapped); the 1x1 white one for nullptr. Meshes
  // repeat their textures; widgets clamp theirs, so that an image's edge never samples the
  // opposite edge.
  enum class Wrap { Repeat, Clamp };
  GLuint Texture(const ::Texture* texture, Wrap wrap = Wrap::Repeat);
  GLuint White();

 private:
  std::map<const MeshData*, GlMesh> meshes_;
  std::map<std::pair<const ::Texture*, Wrap>, GLuint> textures_;
  GLuint white_ = 0;
};
