// Checks a tile read from a file before Detour sees it. Detour trusts its tile data completely
// (counts become pointer offsets, indices are used unchecked), so every count and index is
// checked here against the bytes actually present.
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/recast/nav_internal.h"

namespace {

constexpr int kMaxCount = 1 << 24;

bool Sane(const float* v, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsSaneCoordinate(v[i])) return false;
  }
  return true;
}

std::int64_t Align4(std::int64_t x) { return (x + 3) & ~std::int64_t{3}; }

// The tile's parts in the order Detour lays them out after the header.
struct TileLayout {
  std::int64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, total;
};

TileLayout Layout(const dtMeshHeader& h) {
  TileLayout l{};
  std::int64_t at = Align4(sizeof(dtMeshHeader));
  l.verts = at;
  at += Align4(std::int64_t{12} * h.vertCount);
  l.polys = at;
  at += Align4(static_cast<std::int64_t>(sizeof(dtPoly)) * h.polyCount);
  l.links = at;
  at += Align4(static_cast<std::int64_t>(sizeof(dtLink)) * h.maxLinkCount);
  l.detailMeshes = at;
  at += Align4(static_cast<std::int64_t>(sizeof(dtPolyDetail)) * h.detailMeshCount);
  l.detailVerts = at;
  at += Align4(std::int64_t{12} * h.detailVertCount);
  l.detailTris = at;
  at += Align4(std::int64_t{4} * h.detailTriCount);
  l.bvTree = at;
  at += Align4(static_cast<std::int64_t>(sizeof(dtBVNode)) * h.bvNodeCount);
  l.offMesh = at;
  at += Align4(static_cast<std::int64_t>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
  l.total = at;
  return l;
}

template <class T>
std::vector<T> Read(const unsigned char* data, std::int64_t offset, int count) {
  std::vector<T> items(count);
  if (count > 0) std::memcpy(items.data(), data + offset, sizeof(T) * count);
  return items;
}

std::string CheckPolys(const dtMeshHeader& h, const std::vector<dtPoly>& polys) {
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[i];
    if (p.getType() != DT_POLYTYPE_GROUND) return "polygon " + std::to_string(i) + " is not ground";
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
      return "polygon " + std::to_string(i) + " has a bad corner count";
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return "polygon " + std::to_string(i) + " names a missing vertex";
      unsigned short nei = p.neis[j];
      bool internal = nei != 0 && (nei & DT_EXT_LINK) == 0;
      if (internal && nei - 1 >= h.polyCount)
        return "polygon " + std::to_string(i) + " names a missing neighbour";
    }
  }
  return {};
}

// The corner after corner `j` of polygon `p`.
unsigned short NextCorner(const dtPoly& p, int j) { return p.verts[(j + 1) % p.vertCount]; }

// Detour walks from polygon to polygon through these links (ray casts, surface moves) without a
// step limit. A link that the other side does not return along the same edge, or a border link
// whose edge is not on that border, lets such a walk go round in circles; both are refused.
std::string CheckNeighbours(const dtMeshHeader& h, const std::vector<dtPoly>& polys, const float* verts) {
  // Border portals sit on the tile's bounds, which the bake makes exact; a small tolerance allows
  // for the rounding of cell positions to metres.
  const float tolerance = 1e-3f * std::max(1.0f, std::max(h.bmax[0] - h.bmin[0], h.bmax[2] - h.bmin[2]));
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[i];
    for (int j = 0; j < p.vertCount; ++j) {
      unsigned short nei = p.neis[j];
      if (nei == 0) continue;
      unsigned short a = p.verts[j], b = NextCorner(p, j);
      if (nei & DT_EXT_LINK) {
        int side = nei & 0xff;
        int axis = side == 0 || side == 4 ? 0 : 2;
        if ((side & 1) != 0 || side > 6)
          return "polygon " + std::to_string(i) + " has a border link to no side of the tile";
        float bound = side == 0 || side == 2 ? h.bmax[axis] : h.bmin[axis];
        if (std::fabs(verts[a * 3 + axis] - bound) > tolerance ||
            std::fabs(verts[b * 3 + axis] - bound) > tolerance)
          return "polygon " + std::to_string(i) + " has a border link on an edge inside the tile";
        continue;
      }
      int k = nei - 1;
      bool returned = false;
      if (k != i) {
        const dtPoly& q = polys[k];
        for (int m = 0; m < q.vertCount && !returned; ++m)
          returned = q.neis[m] == i + 1 && q.verts[m] == b && NextCorner(q, m) == a;
      }
      if (!returned)
        return "polygon " + std::to_string(i) + " links to polygon " + std::to_string(k) +
               ", which does not link back along the same edge";
    }
  }
  return {};
}

std::string CheckDetail(const dtMeshHeader& h, const std::vector<dtPoly>& polys,
                        const std::vector<dtPolyDetail>& details, const unsigned char* tris) {
  if (h.detailMeshCount < h.polyCount) return "fewer detail meshes than polygons";
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPolyDetail& d = details[i];
    if (std::int64_t{d.vertBase} + d.vertCount > h.detailVertCount ||
        std::int64_t{d.triBase} + d.triCount > h.detailTriCount) {
      return "detail mesh " + std::to_string(i) + " reaches past its data";
    }
    // Detour's nearest-point search assumes every polygon has triangles, and outline edges among
    // them, to measure against.
    if (d.triCount == 0) return "polygon " + std::to_string(i) + " has no detail triangles";
    int corners = polys[i].vertCount + d.vertCount;
    bool outline = false;
    for (int t = 0; t < d.triCount; ++t) {
      const unsigned char* tri = tris + (static_cast<std::size_t>(d.triBase) + t) * 4;
      if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners) {
        return "detail mesh " + std::to_string(i) + " names a missing vertex";
      }
      // Edge flags, two bits per edge; the low bit marks an edge on the polygon's outline.
      outline = outline || (tri[3] & 0x15) != 0;
    }
    if (!outline) return "detail mesh " + std::to_string(i) + " has no outline edge";
  }
  return {};
}

std::string CheckBvTree(const dtMeshHeader& h, const std::vector<dtBVNode>& nodes) {
  for (int i = 0; i < h.bvNodeCount; ++i) {
    int index = nodes[i].i;
    if (index >= 0 ? index >= h.polyCount : (index == INT_MIN || i + std::int64_t{-index} > h.bvNodeCount)) {
      return "search tree node " + std::to_string(i) + " points outside the tile";
    }
  }
  return {};
}

}  // namespace

std::string CheckTileData(const unsigned char* data, std::size_t size, int maxPolysPerTile) {
  if (size < sizeof(dtMeshHeader)) return "too short for a tile header";
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC) return "not tile data (wrong magic)";
  if (h.version != DT_NAVMESH_VERSION)
    return "tile data version " + std::to_string(h.version) + " is not supported";
  for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                    h.detailTriCount, h.bvNodeCount, h.offMeshConCount}) {
    if (count < 0 || count > kMaxCount) return "a count is out of range";
  }
  if (h.polyCount < 1 || h.polyCount > maxPolysPerTile)
    return "bad polygon count " + std::to_string(h.polyCount);
  // Detour links its free list through the link array, which must not be empty.
  if (h.maxLinkCount < 1) return "no room for links";
  if (h.offMeshConCount != 0) return "off-mesh connections are not supported";
  // Detour steps to neighbouring grid positions with plain int arithmetic.
  if (h.layer < 0 || h.layer > kMaxCount || std::abs(h.x) > kMaxCount || std::abs(h.y) > kMaxCount) {
    return "bad grid position";
  }
  if (!Sane(h.bmin, 3) || !Sane(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) ||
      !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
      !std::isfinite(h.walkableClimb)) {
    return "a header value is not a finite number";
  }
  TileLayout layout = Layout(h);
  if (layout.total != static_cast<std::int64_t>(size)) {
    return "its counts need " + std::to_string(layout.total) + " bytes but it has " + std::to_string(size);
  }
  std::vector<float> verts = Read<float>(data, layout.verts, h.vertCount * 3);
  std::vector<float> detailVerts = Read<float>(data, layout.detailVerts, h.detailVertCount * 3);
  if (!Sane(verts.data(), verts.size()) || !Sane(detailVerts.data(), detailVerts.size())) {
    return "a vertex is not a finite position within 1,000,000 m of the origin";
  }
  std::vector<dtPoly> polys = Read<dtPoly>(data, layout.polys, h.polyCount);
  if (std::string e = CheckPolys(h, polys); !e.empty()) return e;
  if (std::string e = CheckNeighbours(h, polys, verts.data()); !e.empty()) return e;
  std::vector<dtPolyDetail> details = Read<dtPolyDetail>(data, layout.detailMeshes, h.detailMeshCount);
  if (std::string e = CheckDetail(h, polys, details, data + layout.detailTris); !e.empty()) return e;
  std::vector<dtBVNode> nodes = Read<dtBVNode>(data, layout.bvTree, h.bvNodeCount);
  return CheckBvTree(h, nodes);
}
