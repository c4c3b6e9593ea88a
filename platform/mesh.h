// Triangle meshes for renderers and mesh colliders: built-in shapes (cube, sphere, capsule,
// cylinder, plane, quad) and Wavefront OBJ files under content/meshes/, parsed once per run.
// Units: metres. Built-ins are centred on the origin: cube 1 m, sphere 1 m across, capsule and
// cylinder 2 m tall and 1 m across along y, plane 10 x 10 m facing +y, quad 1 x 1 m facing -z.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/reflection.h"

// "mesh:NAME" in data names a built-in shape or content/meshes/NAME.obj.
struct MeshKind {
  static constexpr const char* kPrefix = "mesh";
  static constexpr const char* kFolder = "meshes";
  static constexpr const char* kExtension = ".obj";
};
using MeshAsset = Asset<MeshKind>;

// Triangles with one normal and one texture coordinate per vertex.
struct MeshData {
  std::vector<Vec3> positions;    // metres, object space
  std::vector<Vec3> normals;      // unit length, one per position
  std::vector<Vec2> uvs;          // one per position, (0, 0) at the bottom left of the texture
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from the front
};

// Whether `name` is one of the built-in shapes listed at the top of this file.
bool IsBuiltInMesh(std::string_view name);

// The mesh `name`: a built-in shape, or content/meshes/NAME.obj of the running runtime, parsed on
// first use and cached for the run (the pointer stays valid until the runtime ends). An absent or
// malformed file gives nullptr and one error line per name. Without a runtime only built-ins load.
const MeshData* LoadMesh(std::string_view name);
inline const MeshData* LoadMesh(const MeshAsset& mesh) {
  return mesh.Empty() ? nullptr : LoadMesh(mesh.name);
}

// Parses OBJ text: v, vt, vn and f lines (polygons are fanned into triangles, negative indices
// count from the end); other lines are skipped. Normals are computed when the file has none.
// nullopt with `error` (naming the line) on a bad number, an index out of range or no faces.
std::optional<MeshData> ParseObj(std::string_view text, std::string& error);

// Built-in shapes need no file: the mesh asset codec accepts their names without looking one up,
// and checks other names as files like any asset.
struct MeshFileKind : MeshKind {};
template <>
struct Codec<MeshAsset> {
  static std::string TypeName() { return "mesh asset"; }
  static bool Read(MeshAsset& out, const Json& j, ReadContext& ctx, std::string& err) {
    if (j.is_string() && j.get<std::string>().rfind("mesh:", 0) == 0 &&
        IsBuiltInMesh(j.get<std::string>().substr(5))) {
      out.name = j.get<std::string>().substr(5);
      return true;
    }
    Asset<MeshFileKind> file;
    if (!Codec<Asset<MeshFileKind>>::Read(file, j, ctx, err)) return false;
    out.name = std::move(file.name);
    return true;
  }
  static Json Write(const MeshAsset& a, WriteContext&) {
    return a.name.empty() ? Json(nullptr) : Json("mesh:" + a.name);
  }
};
