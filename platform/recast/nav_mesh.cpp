// Path and nearest-point queries over a baked mesh, and the settings check shared by bake and load.
#include "platform/recast/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "platform/recast/nav_internal.h"

namespace {
constexpr int kMaxPathPolys = 4096;
// Twice the path length: a search that cannot reach its target explores more than it keeps.
constexpr int kQueryNodes = 8192;

// Both limits are allowed values; NaN and infinity are not.
bool InRange(float value, float low, float high) {
  return std::isfinite(value) && value >= low && value <= high;
}
}  // namespace

Status NavMesh::CheckSettings(const NavBakeSettings& s) {
  if (!InRange(s.agentRadius, 0, 5)) return Status::Fail("agent radius must be 0..5 m");
  if (!InRange(s.agentHeight, 0.1f, 20)) return Status::Fail("agent height must be 0.1..20 m");
  if (!InRange(s.agentClimb, 0, 5)) return Status::Fail("agent climb must be 0..5 m");
  if (!InRange(s.agentSlope, 0, 89)) return Status::Fail("agent slope must be 0..89 degrees");
  if (!InRange(s.cellSize, 0.05f, 5)) return Status::Fail("cell size must be 0.05..5 m");
  if (!InRange(s.cellHeight, 0.05f, 5)) return Status::Fail("cell height must be 0.05..5 m");
  if (s.tileSize < 16 || s.tileSize > 1024) return Status::Fail("tile size must be 16..1024 cells");
  if (s.workerThreads < 0) return Status::Fail("worker threads must not be negative");
  return Status::Ok();
}

NavMeshResult NavMeshAccess::Wrap(dtNavMesh* mesh, const NavBakeSettings& settings,
                                  std::uint64_t sourceHash) {
  // The NavMesh owns `mesh` from here on, so the failure return below frees the mesh and the query
  // through the destructor.
  std::unique_ptr<NavMesh> wrapped(new NavMesh(mesh, settings));
  wrapped->sourceHash_ = sourceHash;
  wrapped->LabelRegions();
  wrapped->query_ = dtAllocNavMeshQuery();
  if (!wrapped->query_ || dtStatusFailed(wrapped->query_->init(mesh, kQueryNodes))) {
    return {nullptr, "out of memory for the path search"};
  }
  return {std::move(wrapped), {}};
}

std::uint64_t NavMesh::HashSource(std::span<const Vec3> vertices, std::span<const int> triangles,
                                  const NavBakeSettings& s) {
  // FNV-1a over the bit patterns: any change to a coordinate, an index or a setting shows.
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](const void* data, std::size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  };
  // Values go in one by one, in a fixed order; changing the order changes every hash. The sign of
  // zero shows, as 0.0 and -0.0 differ in their bits. The worker thread count is not mixed in, so
  // it does not affect the hash.
  for (const Vec3& v : vertices) {
    for (float f : {v.x, v.y, v.z}) mix(&f, sizeof f);
  }
  for (int index : triangles) mix(&index, sizeof index);
  for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight})
    mix(&f, sizeof f);
  mix(&s.tileSize, sizeof s.tileSize);
  return hash;
}

NavMesh::NavMesh(dtNavMesh* mesh, const NavBakeSettings& settings)
    : mesh_(mesh), filter_(std::make_unique<dtQueryFilter>()), settings_(settings) {
  // Polygons without the walkable flag do not exist for any query that uses this filter.
  // LabelRegions tests the same flag and must change along with it.
  filter_->setIncludeFlags(kNavPolyWalkable);
  filter_->setExcludeFlags(0);
  polys_.resize(kMaxPathPolys);
}

NavMesh::~NavMesh() {
  // The query goes first because it points into the mesh.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

Vec3 NavMesh::SearchExtents() const {
  // These are half sizes of the search box: a radius of 0.5 m and a height of 2 m give 2 m to each
  // side and 2 m up and down.
  float horizontal = std::max(1.0f, 2 * settings_.agentRadius + 1);
  return {horizontal, std::max(1.0f, settings_.agentHeight), horizontal};
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 point) const {
  if (!IsSanePosition(point)) return std::nullopt;
  float center[3], extents[3], nearest[3];
  ToDetour(point, center);
  ToDetour(SearchExtents(), extents);
  dtPolyRef ref = 0;
  // The lookup also succeeds when the box holds no polygon, and then leaves the reference at 0, so
  // both have to be tested.
  if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &ref, nearest)) || !ref) {
    return std::nullopt;
  }
  return FromDetour(nearest);
}

NavPathStatus NavMesh::FindPath(Vec3 from, Vec3 to, NavPath& path) {
  path.corners.clear();
  // Set first, so that each early return below leaves an Invalid path without corners.
  path.status = NavPathStatus::Invalid;
  if (!IsSanePosition(from) || !IsSanePosition(to)) return path.status;
  float start[3], end[3], extents[3], startOnMesh[3], endOnMesh[3];
  ToDetour(from, start);
  ToDetour(to, end);
  ToDetour(SearchExtents(), extents);
  dtPolyRef startRef = 0, endRef = 0;
  query_->findNearestPoly(start, extents, filter_.get(), &startRef, startOnMesh);
  query_->findNearestPoly(end, extents, filter_.get(), &endRef, endOnMesh);
  if (!startRef || !endRef) return path.status;

  int polyCount = 0;
  // The search writes into `polys_` and the query's node pool, which all calls share, so two
  // searches on one mesh must not overlap.
  dtStatus status = query_->findPath(startRef, endRef, startOnMesh, endOnMesh, filter_.get(), polys_.data(),
                                     &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return path.status;

  // A search that ran out of room or could not reach the end polygon stops at the explored
  // polygon nearest the target; the path then ends at that polygon's point nearest the target.
  bool reached = polys_[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  if (!reached) {
    query_->closestPointOnPoly(polys_[polyCount - 1], endOnMesh, endOnMesh, nullptr);
  }

  // The corners are at most the start, one per edge crossed and the end: 3 polygons give 2 edges
  // and so 4 corners, or 12 floats.
  std::vector<float> cornerData(static_cast<std::size_t>(polyCount + 1) * 3);
  int cornerCount = 0;
  status = query_->findStraightPath(startOnMesh, endOnMesh, polys_.data(), polyCount, cornerData.data(),
                                    nullptr, nullptr, &cornerCount, polyCount + 1);
  if (dtStatusFailed(status) || cornerCount == 0) return path.status;
  path.corners.reserve(cornerCount);
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(FromDetour(&cornerData[size_t(i) * 3]));
  path.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
  return path.status;
}

// Regions are what the query filter can walk: polygons with the walkable flag (the filter's own
// test is not exported by the library).
void NavMesh::LabelRegions() {
  // Detour's public getTile is the const one; through a non-const pointer the call would pick a
  // private overload and not compile. TileCount and PolygonCount do the same.
  const dtNavMesh* mesh = mesh_;
  // The outer index is the tile slot and the inner one the polygon within the tile, as
  // decodePolyId returns them. Label 0 means not reached yet or not walkable.
  regions_.assign(mesh->getMaxTiles(), {});
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) regions_[i].assign(tile->header->polyCount, 0);
  }
  std::uint32_t next = 0;
  std::vector<dtPolyRef> stack;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (!tile || !tile->header) continue;
    // Each walkable polygon still without a label starts a new region, which a flood over the
    // links then fills. Two separate islands of 5 and 3 polygons get labels 1 and 2.
    for (int p = 0; p < tile->header->polyCount; ++p) {
      if (regions_[i][p] != 0 || !(tile->polys[p].flags & kNavPolyWalkable)) continue;
      regions_[i][p] = ++next;
      stack.assign(1, mesh->getPolyRefBase(tile) | static_cast<dtPolyRef>(p));
      while (!stack.empty()) {
        const dtMeshTile* t = nullptr;
        const dtPoly* poly = nullptr;
        // The unchecked lookup is enough: a reference on the stack was built from a present tile
        // or has passed the checked lookup below.
        mesh->getTileAndPolyByRefUnsafe(stack.back(), &t, &poly);
        stack.pop_back();
        for (unsigned link = poly->firstLink; link != DT_NULL_LINK; link = t->links[link].next) {
          dtPolyRef neighbour = t->links[link].ref;
          const dtMeshTile* nt = nullptr;
          const dtPoly* np = nullptr;
          if (!neighbour || dtStatusFailed(mesh->getTileAndPolyByRef(neighbour, &nt, &np))) continue;
          unsigned salt = 0, tileIndex = 0, polyIndex = 0;
          mesh->decodePolyId(neighbour, salt, tileIndex, polyIndex);
          std::uint32_t& region = regions_[tileIndex][polyIndex];
          if (region != 0 || !(np->flags & kNavPolyWalkable)) continue;
          // Labelled when pushed, not when popped, so a polygon reached from several neighbours
          // enters the stack once.
          region = next;
          stack.push_back(neighbour);
        }
      }
    }
  }
}

std::uint32_t NavMesh::RegionAt(Vec3 point) const {
  if (!IsSanePosition(point)) return 0;
  float center[3], extents[3], nearest[3];
  ToDetour(point, center);
  ToDetour(SearchExtents(), extents);
  dtPolyRef ref = 0;
  query_->findNearestPoly(center, extents, filter_.get(), &ref, nearest);
  // No polygon nearby gives 0. A polygon that is found has passed the walkable filter, so its
  // label is 1 or more.
  if (!ref) return 0;
  unsigned salt = 0, tileIndex = 0, polyIndex = 0;
  mesh_->decodePolyId(ref, salt, tileIndex, polyIndex);
  return regions_[tileIndex][polyIndex];
}

bool NavMesh::IsReachable(Vec3 from, Vec3 to) const {
  std::uint32_t start = RegionAt(from);
  // Without the test against 0, two points that are both off the mesh would count as reachable
  // from each other.
  return start != 0 && start == RegionAt(to);
}

int NavMesh::TileCount() const {
  const dtNavMesh* mesh = mesh_;
  int count = 0;
  // The maximum is the number of slots; a slot without a header holds no tile.
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) ++count;
  }
  return count;
}

int NavMesh::PolygonCount() const {
  const dtNavMesh* mesh = mesh_;
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    // Counts the polygons that are not walkable as well.
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}
