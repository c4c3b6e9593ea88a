// A baked navigation mesh: built from static triangles, saved to and loaded from a mesh file, and
// answering path and nearest-point queries. Units are metres; y is up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/result.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

// How the mesh is baked. The agent values decide where an agent of that size can stand and walk.
struct NavBakeSettings {
  float agentRadius = 0.5f;  // metres, 0..5; walls and edges keep this clearance
  float agentHeight = 2.0f;  // metres, 0.1..20; least headroom over walkable ground
  float agentClimb = 0.4f;   // metres, 0..5; highest step an agent walks up or down
  float agentSlope = 45.0f;  // degrees, 0..89; steepest walkable ground
  float cellSize = 0.3f;     // metres, 0.05..5; horizontal sampling step (smaller: finer, slower)
  float cellHeight = 0.2f;   // metres, 0.05..5; vertical sampling step
  int tileSize = 64;         // cells per tile side, 16..1024; the bake works tile by tile
  int workerThreads = 0;     // tiles baked in parallel; 0 = one per hardware thread (at most 8)
};

enum class NavPathStatus {
  Complete,  // reaches the target
  Partial,   // ends at the reachable point nearest the target
  Invalid,   // no path: an end is off the mesh, or the search failed
};

// A path as straight segments between corner points.
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;  // start point, turning points, end point; empty when Invalid
};

class NavMesh;

// The outcome of a bake or a load: a mesh, or the reason there is none.
struct NavMeshResult {
  std::unique_ptr<NavMesh> mesh;  // null on failure
  std::string error;              // one line saying what was wrong, when mesh is null
  explicit operator bool() const { return mesh != nullptr; }
};

class NavMesh {
 public:
  // Bakes the walkable surface of static geometry. `vertices` are world positions (finite, within
  // 1,000,000 m of the origin); `triangles`
  // holds three vertex indices (a, b, c) per triangle, whose face is the side Cross(b - a, c - a)
  // points to: only up-facing triangles no steeper than the slope are ground, the rest block.
  // The tiles are baked in parallel (see workerThreads). Fails on empty or malformed
  // geometry (an index out of range, a non-finite coordinate) and on settings outside their ranges.
  static NavMeshResult Bake(std::span<const Vec3> vertices, std::span<const int> triangles,
                            const NavBakeSettings& settings);

  // Ok when every setting is in its stated range, else which one is not.
  static Status CheckSettings(const NavBakeSettings& settings);

  // Reads a mesh file's bytes. Any malformed, truncated or foreign input fails with one message.
  static NavMeshResult FromBytes(std::span<const std::uint8_t> bytes);
  // Reads a mesh file (at most 256 MB).
  static NavMeshResult LoadFile(const std::string& path);
  // The mesh file's bytes: a versioned binary with the bake settings and every tile.
  std::vector<std::uint8_t> ToBytes() const;
  // Writes the mesh file through a temporary file and a rename, so a reader never sees half a file.
  // Fails with the reason the file could not be written or replaced.
  Status SaveFile(const std::string& path) const;

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // A path from `from` to `to`, written into `path` (its storage is reused) and returned as its
  // status. Both ends are first moved to the nearest point of the mesh within SearchExtents();
  // an end with no mesh there (or not finite, or beyond 1,000,000 m) makes the path Invalid.
  // Searches at most 4096 polygons, so a very
  // long or unreachable target gives a Partial path toward it.
  NavPathStatus FindPath(Vec3 from, Vec3 to, NavPath& path);
  // The point of the mesh nearest `point` within SearchExtents(); none when there is no mesh there
  // (or `point` is not finite, or beyond 1,000,000 m).
  std::optional<Vec3> NearestPoint(Vec3 point) const;
  // Whether a complete path leads from `from` to `to` (each moved to the nearest mesh point as in
  // FindPath). Answered from the mesh's connected regions, without a search: cheap even when the
  // answer is no, where FindPath has to explore everything reachable.
  bool IsReachable(Vec3 from, Vec3 to) const;
  // Half sizes of the box searched around a point for the mesh (metres): wide enough that a
  // point against a wall, inside the agents' clearance, still finds the ground beside it.
  Vec3 SearchExtents() const;

  // A fingerprint of the geometry and settings a mesh was baked from, kept in its file, so that a
  // scene can tell whether a shipped mesh file still matches it. The worker count is not part of it.
  static std::uint64_t HashSource(std::span<const Vec3> vertices, std::span<const int> triangles,
                                  const NavBakeSettings& settings);
  std::uint64_t SourceHash() const { return sourceHash_; }

  const NavBakeSettings& Settings() const { return settings_; }
  int TileCount() const;
  int PolygonCount() const;

  // The Detour objects underneath, for the crowd.
  dtNavMesh* Detour() { return mesh_; }
  dtNavMeshQuery* Query() { return query_; }
  const dtQueryFilter& Filter() const { return *filter_; }

 private:
  NavMesh(dtNavMesh* mesh, const NavBakeSettings& settings);
  friend struct NavMeshAccess;

  dtNavMesh* mesh_;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  NavBakeSettings settings_;
  std::uint64_t sourceHash_ = 0;
  std::vector<std::uint32_t> polys_;  // scratch for path searches, reused between calls
  // The connected region of each walkable polygon, by tile index then polygon index (0: none).
  std::vector<std::vector<std::uint32_t>> regions_;
  void LabelRegions();
  std::uint32_t RegionAt(Vec3 point) const;
};

// Polygon flags written by the bake and required by queries.
constexpr unsigned short kNavPolyWalkable = 1;
