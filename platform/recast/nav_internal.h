// Shared between the navigation mesh's source files: building a NavMesh around a filled Detour
// mesh, the settings check, and the tile data check used by the file reader.
#pragma once

#include <cmath>
#include <string>

#include "platform/recast/nav_mesh.h"

class dtNavMesh;

struct NavMeshAccess {
  // Takes ownership of `mesh` (its tiles already added) and sets up the query objects.
  static NavMeshResult Wrap(dtNavMesh* mesh, const NavBakeSettings& settings, std::uint64_t sourceHash);
};

// An empty string when `data` (a tile as Detour lays it out) is safe to hand to Detour: sizes,
// counts and every index inside it agree; else what is wrong.
std::string CheckTileData(const unsigned char* data, std::size_t size, int maxPolysPerTile);

// Coordinates beyond this many metres from the origin are refused: Detour's distance arithmetic
// overflows single precision far sooner than the coordinates themselves do.
constexpr float kMaxCoordinate = 1e6f;
inline bool IsSaneCoordinate(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
inline bool IsSanePosition(Vec3 p) {
  return IsSaneCoordinate(p.x) && IsSaneCoordinate(p.y) && IsSaneCoordinate(p.z);
}

// Stands in for a position that is not sane: far from any mesh, so the agent there is off it.
constexpr Vec3 kFarAway{kMaxCoordinate, kMaxCoordinate, kMaxCoordinate};

inline void ToDetour(Vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vec3 FromDetour(const float* v) { return {v[0], v[1], v[2]}; }
