// Baking: Recast voxelises the triangles tile by tile (tiles in parallel, added in a fixed order
// so the result does not depend on thread timing), Detour assembles the tiles into one mesh.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

#include "platform/recast/nav_internal.h"

namespace {

// Poly refs have 22 bits for tile and polygon indices together (the rest is a reuse counter).
constexpr int kRefIndexBits = 22;
// The largest grid still leaves 22 - 14 = 8 bits, so 256 polygons, for each tile. The 16384 in
// Bake's error text is 1 << 14 and has to change along with this.
constexpr int kMaxTileBits = 14;
// Caps the baking threads, the calling one included, whatever the settings or the hardware ask
// for.
constexpr int kMaxWorkers = 8;

// One overload per Recast type, so that RecastPtr picks the matching free function and the early
// returns in BakeTile release their intermediate results.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Bits needed to count to `value`; at most 63, so the loop ends for any value.
int CeilLog2(std::uint64_t value) {
  // For example 100 gives 7, because 64 is too few and 128 is enough; 0 and 1 both give 0.
  int bits = 0;
  while (bits < 63 && (std::uint64_t{1} << bits) < value) ++bits;
  return bits;
}

// What the workers share. Bake fills it before the threads start and they only read it, so it
// needs no lock. The references point at Bake's locals and its caller's settings, so a job must
// not outlive that call. Tiles are stored row by row, at z * tilesX + x.
struct BakeJob {
  const std::vector<float>& vertices;
  const std::vector<int>& triangles;
  const NavBakeSettings& settings;
  float boundsMin[3], boundsMax[3];
  int tilesX = 0, tilesZ = 0;
  int maxPolysPerTile = 0;
  std::vector<std::vector<int>> trianglesPerTile;  // indices into `triangles` / 3
};

// Null data with an empty error means that the tile has nothing to walk on, which is a normal
// result that Bake skips.
struct TileOutput {
  unsigned char* data = nullptr;  // dtAlloc'd; owned by the mesh once added
  int size = 0;
  std::string error;
};

rcConfig TileConfig(const BakeJob& job, int tx, int tz) {
  const NavBakeSettings& s = job.settings;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, not world units, so the surface they stand for shrinks with the cell
  // size.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // The border lets each tile see the geometry just beyond its edges, so that neighbouring tiles
  // agree on where the walkable surface ends.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = s.cellSize * 6;
  cfg.detailSampleMaxError = s.cellHeight;
  float tileWorld = float(s.tileSize) * s.cellSize;
  float border = float(cfg.borderSize) * s.cellSize;
  // The box grows by the same border as the grid, so that width times cell size matches it. With
  // 64 cells of 0.25 and a border of 5, tile 1 runs from 14.75 to 33.25 past the minimum: 18.5, or
  // 74 cells. Height gets no border, as each tile spans the full height of the geometry.
  cfg.bmin[0] = job.boundsMin[0] + float(tx) * tileWorld - border;
  cfg.bmin[1] = job.boundsMin[1];
  cfg.bmin[2] = job.boundsMin[2] + float(tz) * tileWorld - border;
  cfg.bmax[0] = job.boundsMin[0] + float(tx + 1) * tileWorld + border;
  cfg.bmax[1] = job.boundsMax[1];
  cfg.bmax[2] = job.boundsMin[2] + float(tz + 1) * tileWorld + border;
  return cfg;
}

// Called from several threads at once: it reads the job and writes only to its own locals and
// result. Having no triangles, contours or polygons is not an error and returns an empty output.
TileOutput BakeTile(const BakeJob& job, int tx, int tz) {
  TileOutput out;
  const std::vector<int>& tileTriangles = job.trianglesPerTile[tz * job.tilesX + tx];
  if (tileTriangles.empty()) return out;
  auto fail = [&](const char* step) {
    out.error = "tile " + std::to_string(tx) + "," + std::to_string(tz) + ": " + step + " failed";
    return out;
  };
  // False turns off Recast's logging and timers; failures are reported through the output's error
  // instead.
  rcContext ctx(false);
  rcConfig cfg = TileConfig(job, tx, tz);

  // Only the index list is cut down to the tile. The indices still refer to the whole vertex
  // array, so the vertex count passed on is the full one.
  std::vector<int> indices;
  indices.reserve(tileTriangles.size() * 3);
  for (int t : tileTriangles) {
    indices.insert(indices.end(), &job.triangles[size_t(t) * 3], &job.triangles[size_t(t) * 3] + 3);
  }
  int triangleCount = static_cast<int>(tileTriangles.size());
  int vertexCount = static_cast<int>(job.vertices.size() / 3);
  // Zero marks a triangle as not walkable. The next call raises only those within the slope limit,
  // and the steep ones are still rasterised, so that they block the way.
  std::vector<unsigned char> areas(triangleCount, 0);

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return fail("heightfield");
  }
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, job.vertices.data(), vertexCount, indices.data(),
                          triangleCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, job.vertices.data(), vertexCount, indices.data(), areas.data(),
                            triangleCount, *solid, cfg.walkableClimb)) {
    return fail("rasterising");
  }
  // The order matters: this filter makes low obstacles such as kerbs walkable again, and would
  // undo the ledge filter's work if it ran after it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
    return fail("compacting");
  }
  // The compact field replaces it from here on; freeing it now lowers the peak memory while
  // several tiles bake at once.
  solid.reset();
  // Pulls the walkable area back from walls and edges by the agent's radius, so that a path can
  // treat the agent as a point. It must come before the regions, which are built from what is
  // left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return fail("eroding");
  // Layer partitioning: nearly as tidy as a watershed over a distance field within a tile, at a
  // fraction of the cost, and it never leaves holes or overlaps in the regions.
  if (!rcBuildLayerRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea)) return fail("regions");
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return fail("contours");
  }
  if (contours->nconts == 0) return out;
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return fail("polygons");
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return fail("detail mesh");
  }
  if (polys->npolys == 0) return out;
  // The polygon limit comes from the reference bits Bake leaves for each tile. Vertices are
  // addressed by 16-bit indices, where 0xffff stands for none.
  if (polys->npolys > job.maxPolysPerTile || polys->nverts >= 0xffff) {
    out.error = "tile " + std::to_string(tx) + "," + std::to_string(tz) + " has " +
                std::to_string(polys->npolys) + " polygons, more than the " +
                std::to_string(job.maxPolysPerTile) + " a tile can hold; lower the tile size";
    return out;
  }
  for (int i = 0; i < polys->npolys; ++i) {
    // The flag must be worked out before the area is overwritten on the next line. Queries select
    // polygons by this flag, and the shared area 0 gives them all the same cost.
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kNavPolyWalkable : 0;
    polys->areas[i] = 0;
  }

  // These parameters only borrow the arrays of `polys` and `detail`. Detour copies them into one
  // block, so both can be freed on return.
  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // World units here, unlike the cell counts in the config.
  params.walkableHeight = job.settings.agentHeight;
  params.walkableRadius = job.settings.agentRadius;
  params.walkableClimb = job.settings.agentClimb;
  params.tileX = tx;
  // Detour calls the second horizontal tile axis y; here it is z.
  params.tileY = tz;
  params.tileLayer = 0;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return fail("tile data");
  return out;
}

// Lists, for each tile, the triangles whose horizontal bounds reach into it or its border.
void SortTrianglesIntoTiles(BakeJob& job) {
  job.trianglesPerTile.assign(static_cast<std::size_t>(job.tilesX) * job.tilesZ, {});
  float tileWorld = float(job.settings.tileSize) * job.settings.cellSize;
  // Must equal the border in TileConfig. If it were smaller, a tile would miss triangles in its
  // border and could disagree with its neighbour about the shared edge.
  float border = (std::ceil(job.settings.agentRadius / job.settings.cellSize) + 3) * job.settings.cellSize;
  int count = static_cast<int>(job.triangles.size() / 3);
  for (int t = 0; t < count; ++t) {
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const float* v = &job.vertices[size_t(job.triangles[size_t(t) * 3 + k]) * 3];
      minX = std::min(minX, v[0]);
      maxX = std::max(maxX, v[0]);
      minZ = std::min(minZ, v[2]);
      maxZ = std::max(maxZ, v[2]);
    }
    auto cell = [&](float world, float origin, int limit) {
      // Clamping keeps bounds widened past the grid in the outer tiles. With tiles 16 wide and a
      // border of 1.25, a triangle from 10 to 15 widens to 8.75 and 16.25, so it goes into tiles 0
      // and 1.
      return std::clamp(static_cast<int>(std::floor((world - origin) / tileWorld)), 0, limit - 1);
    };
    int x0 = cell(minX - border, job.boundsMin[0], job.tilesX),
        x1 = cell(maxX + border, job.boundsMin[0], job.tilesX);
    int z0 = cell(minZ - border, job.boundsMin[2], job.tilesZ),
        z1 = cell(maxZ + border, job.boundsMin[2], job.tilesZ);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) job.trianglesPerTile[z * job.tilesX + x].push_back(t);
    }
  }
}

// Returns an empty string when the input is usable. It has to run before the rest of the bake,
// which looks up vertices by these indices without checking them again.
std::string CheckGeometry(std::span<const Vec3> vertices, std::span<const int> triangles) {
  if (vertices.empty() || triangles.empty()) return "no geometry to bake";
  if (triangles.size() % 3 != 0) return "triangle indices are not a multiple of three";
  for (const Vec3& v : vertices) {
    if (!IsSanePosition(v)) return "a vertex is not a finite position within 1,000,000 m of the origin";
  }
  for (int index : triangles) {
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
      return "triangle index " + std::to_string(index) + " is outside the " +
             std::to_string(vertices.size()) + " vertices";
    }
  }
  return {};
}

}  // namespace

NavMeshResult NavMesh::Bake(std::span<const Vec3> vertices, std::span<const int> triangles,
                            const NavBakeSettings& settings) {
  if (Status checked = CheckSettings(settings); !checked) return {nullptr, "bake: " + checked.Error()};
  if (std::string error = CheckGeometry(vertices, triangles); !error.empty())
    return {nullptr, "bake: " + error};

  std::vector<float> flat;
  flat.reserve(vertices.size() * 3);
  for (const Vec3& v : vertices) flat.insert(flat.end(), {v.x, v.y, v.z});
  std::vector<int> indices(triangles.begin(), triangles.end());
  BakeJob job{flat, indices, settings, {}, {}, 0, 0, 0, {}};
  rcCalcBounds(flat.data(), static_cast<int>(vertices.size()), job.boundsMin, job.boundsMax);
  int cellsX = 0, cellsZ = 0;
  rcCalcGridSize(job.boundsMin, job.boundsMax, settings.cellSize, &cellsX, &cellsZ);
  // Rounds up, so a partly filled last tile counts: 130 cells in tiles of 64 give 3. Geometry with
  // no extent along an axis still gets one tile.
  job.tilesX = std::max(1, (cellsX + settings.tileSize - 1) / settings.tileSize);
  job.tilesZ = std::max(1, (cellsZ + settings.tileSize - 1) / settings.tileSize);
  // In 64 bits: a wide world's tile count overflows 32 and must not wrap into a small one.
  int tileBits = CeilLog2(static_cast<std::uint64_t>(job.tilesX) * static_cast<std::uint64_t>(job.tilesZ));
  if (job.tilesX > (1 << kMaxTileBits) || job.tilesZ > (1 << kMaxTileBits) || tileBits > kMaxTileBits) {
    return {nullptr, "bake: the geometry spans " + std::to_string(job.tilesX) + " by " +
                         std::to_string(job.tilesZ) +
                         " tiles, more than 16384; raise the tile size or the cell size"};
  }
  // Tiles take the bits they need and polygons get the rest, up to 16. A grid of 100 by 100 tiles
  // needs 14 bits and leaves 256 polygons a tile; a single tile may hold 65536.
  job.maxPolysPerTile = 1 << std::min(16, kRefIndexBits - tileBits);
  SortTrianglesIntoTiles(job);

  int tileCount = job.tilesX * job.tilesZ;
  std::vector<TileOutput> outputs(tileCount);
  int workers = settings.workerThreads > 0 ? settings.workerThreads
                                           : static_cast<int>(std::thread::hardware_concurrency());
  // The hardware count may be 0 when unknown, which becomes one worker here. There are never more
  // workers than tiles.
  workers = std::clamp(workers, 1, std::min(kMaxWorkers, tileCount));
  std::atomic<int> next{0};
  auto work = [&] {
    // The atomic counter gives each tile to exactly one worker. `outputs` already has its full
    // size, so the workers write to separate elements without a lock.
    for (int i = next++; i < tileCount; i = next++)
      outputs[i] = BakeTile(job, i % job.tilesX, i / job.tilesX);
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread is a worker too; with one worker no thread is started.
  for (int w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();

  // Frees the tile data from `from` onwards; entries before it already belong to the mesh.
  auto freeOutputs = [&](std::size_t from) {
    for (std::size_t i = from; i < outputs.size(); ++i) dtFree(outputs[i].data);
  };
  // Looked through in tile order, so when several tiles fail the same one is reported each time.
  for (const TileOutput& o : outputs) {
    if (!o.error.empty()) {
      freeOutputs(0);
      return {nullptr, "bake: " + o.error};
    }
  }

  dtNavMeshParams params{};
  // The origin and tile size must match those in TileConfig, or the tiles would not line up with
  // the places Detour looks for them.
  rcVcopy(params.orig, job.boundsMin);
  params.tileWidth = params.tileHeight = float(settings.tileSize) * settings.cellSize;
  params.maxTiles = tileCount;
  params.maxPolys = job.maxPolysPerTile;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    freeOutputs(0);
    return {nullptr, "bake: could not set up the mesh"};
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (!outputs[i].data) continue;
    // With this flag a successful add hands the data to the mesh. A failed add leaves it here, so
    // the cleanup frees the mesh with its earlier tiles and then the outputs from this one on.
    if (dtStatusFailed(mesh->addTile(outputs[i].data, outputs[i].size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFreeNavMesh(mesh);
      freeOutputs(i);
      return {nullptr, "bake: could not add a tile to the mesh"};
    }
  }
  return NavMeshAccess::Wrap(mesh, settings, HashSource(vertices, triangles, settings));
}
