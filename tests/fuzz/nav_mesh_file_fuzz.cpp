// Fuzz target for the navigation mesh file reader: any bytes must be refused with a reason or give
// a mesh that answers queries and survives being written and read again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/recast/nav_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NavMeshResult result = NavMesh::FromBytes(std::span(data, size));
  if (!result) {
    if (result.error.empty()) __builtin_trap();  // a refusal must say why
    return 0;
  }
  NavPath path;
  result.mesh->FindPath({0, 0, 0}, {4, 0, 4}, path);
  result.mesh->NearestPoint({1, 0, 1});
  if (!NavMesh::FromBytes(result.mesh->ToBytes())) __builtin_trap();
  return 0;
}
