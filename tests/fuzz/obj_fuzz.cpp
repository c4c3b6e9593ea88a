// Fuzz target for the OBJ mesh reader: any text must be refused with a reason, or give triangles
// whose every index names a vertex and whose vertex attributes line up.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<MeshData> mesh = ParseObj(text, error);
  if (!mesh) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  size_t vertices = mesh->positions.size();
  if (mesh->normals.size() != vertices || mesh->uvs.size() != vertices) __builtin_trap();
  if (mesh->indices.empty() || mesh->indices.size() % 3 != 0) __builtin_trap();
  for (uint32_t index : mesh->indices)
    if (index >= vertices) __builtin_trap();
  return 0;
}
