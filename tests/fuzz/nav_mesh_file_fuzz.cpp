// Fuzz target for the navigation mesh file reader: any bytes must be refused with a reason or give
// a mesh that answers queries, carries a walking agent, and survives being written and read again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/log.h"
#include "platform/recast/nav_crowd.h"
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
  Log::SetEcho(false);
  NavCrowd crowd(*result.mesh, 2);
  NavAgentHandle a = crowd.Add({0, 0, 0}, {});
  NavAgentHandle b = crowd.Add({1, 0, 1}, {});
  crowd.SetDestination(a, {4, 0, 4});
  crowd.SetDestination(b, {-4, 0, -4});
  for (int i = 0; i < 3; ++i) crowd.Update(0.1f);
  crowd.SetDestination(a, {4.5f, 0, 3});
  crowd.RemainingDistance(a);
  crowd.Update(0.1f);
  Log::ClearCaptured();
  if (!NavMesh::FromBytes(result.mesh->ToBytes())) __builtin_trap();
  return 0;
}
