// The mesh file: a small header (magic, version, bake settings, Detour mesh parameters), then
// each tile as its size and Detour's own tile bytes. Little-endian, as on every target we ship.
//
//   "NAVM"  u32 version  u64 source hash  f32 x6 settings  i32 tileSize  f32 origin[3]  f32 tileWidth
//   tileHeight i32 maxTiles  i32 maxPolysPerTile  u32 tileCount  { u32 size, size bytes } x tileCount
#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/recast/nav_internal.h"

// Turns a built mesh into bytes and back, and moves those bytes to and from disk. ToBytes writes
// the fields through Writer in a fixed order that FromBytes must read in exactly the same order
// through Reader. FromBytes checks the header first, then creates the Detour mesh, then checks and
// adds tiles one at a time. SaveFile and LoadFile add only the disk work around these two. Load
// failures pass through Fail, which gives them a common prefix and a null mesh.
static_assert(std::endian::native == std::endian::little, "the mesh file is little-endian");

namespace {

constexpr char kMagic[4] = {'N', 'A', 'V', 'M'};
constexpr std::uint32_t kVersion = 1;
// 76 bytes, magic included. It must equal what ToBytes writes before the first tile, because
// FromBytes checks this size once and then ignores the results of its header reads.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 6 * 4 + 4 + 5 * 4 + 4 + 4 + 4;
constexpr std::uint64_t kMaxFileBytes = 256ull << 20;
constexpr int kMaxTiles = 1 << 14;

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  template <class T>
  void Put(T value) {
    PutBytes(&value, sizeof value);
  }
  void PutBytes(const void* data, std::size_t size) {
    std::size_t at = out_.size();
    out_.resize(at + size);
    std::memcpy(out_.data() + at, data, size);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  template <class T>
  bool Get(T& value) {
    // `at_` never passes the end, so this subtraction cannot wrap, whereas adding an untrusted
    // size to `at_` could.
    if (in_.size() - at_ < sizeof(T)) return false;
    std::array<std::uint8_t, sizeof(T)> bytes;
    std::memcpy(bytes.data(), in_.data() + at_, sizeof(T));
    value = std::bit_cast<T>(bytes);
    at_ += sizeof(T);
    return true;
  }
  // Returns a view into the input, not a copy, or null when fewer than `size` bytes remain; it is
  // valid only as long as the caller's bytes are.
  const std::uint8_t* Take(std::size_t size) {
    if (in_.size() - at_ < size) return nullptr;
    const std::uint8_t* p = in_.data() + at_;
    at_ += size;
    return p;
  }
  std::size_t Left() const { return in_.size() - at_; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

NavMeshResult Fail(const std::string& why) { return {nullptr, "navigation mesh file: " + why}; }

}  // namespace

std::vector<std::uint8_t> NavMesh::ToBytes() const {
  std::vector<std::uint8_t> out;
  Writer w(out);
  w.PutBytes(kMagic, 4);
  w.Put(kVersion);
  w.Put(sourceHash_);
  // The worker count is not written, so a loaded mesh has the default of 0.
  for (float f : {settings_.agentRadius, settings_.agentHeight, settings_.agentClimb, settings_.agentSlope,
                  settings_.cellSize, settings_.cellHeight}) {
    w.Put(f);
  }
  w.Put(static_cast<std::int32_t>(settings_.tileSize));
  const dtNavMeshParams* params = static_cast<const dtNavMesh*>(mesh_)->getParams();
  for (float f : params->orig) w.Put(f);
  w.Put(params->tileWidth);
  w.Put(params->tileHeight);
  w.Put(static_cast<std::int32_t>(params->maxTiles));
  w.Put(static_cast<std::int32_t>(params->maxPolys));
  w.Put(static_cast<std::uint32_t>(TileCount()));
  // Detour's public getTile is the const overload, so the call has to go through a const pointer.
  const dtNavMesh* mesh = mesh_;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    // Unused slots have no header. The number of tiles written here has to equal the count above,
    // since FromBytes reads exactly that many and refuses leftover bytes.
    if (!tile || !tile->header) continue;
    w.Put(static_cast<std::uint32_t>(tile->dataSize));
    w.PutBytes(tile->data, tile->dataSize);
  }
  return out;
}

NavMeshResult NavMesh::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize)
    return Fail("too short to be a mesh file (" + std::to_string(bytes.size()) + " bytes)");
  if (std::memcmp(bytes.data(), kMagic, 4) != 0) return Fail("not a mesh file (wrong magic)");
  Reader r(bytes.subspan(4));
  std::uint32_t version = 0;
  r.Get(version);
  // Checked before any further field is read, because the layout of the rest depends on the
  // version.
  if (version != kVersion) {
    return Fail("version " + std::to_string(version) + " is not supported (expected " +
                std::to_string(kVersion) + ")");
  }
  std::uint64_t sourceHash = 0;
  r.Get(sourceHash);
  NavBakeSettings settings;
  std::int32_t tileSize = 0, maxTiles = 0, maxPolys = 0;
  std::uint32_t tileCount = 0;
  dtNavMeshParams params{};
  r.Get(settings.agentRadius);
  r.Get(settings.agentHeight);
  r.Get(settings.agentClimb);
  r.Get(settings.agentSlope);
  r.Get(settings.cellSize);
  r.Get(settings.cellHeight);
  r.Get(tileSize);
  settings.tileSize = tileSize;
  for (float& f : params.orig) r.Get(f);
  r.Get(params.tileWidth);
  r.Get(params.tileHeight);
  r.Get(maxTiles);
  r.Get(maxPolys);
  r.Get(tileCount);
  if (Status checked = CheckSettings(settings); !checked) return Fail("bad settings: " + checked.Error());
  for (float f : params.orig) {
    if (!IsSaneCoordinate(f)) return Fail("the mesh origin is not a finite position within 1,000,000 m");
  }
  // Phrased as a negated "all good" so that NaN, which fails every comparison, is refused too.
  if (!(params.tileWidth > 0 && params.tileHeight > 0 && IsSaneCoordinate(params.tileWidth) &&
        IsSaneCoordinate(params.tileHeight))) {
    return Fail("bad tile dimensions");
  }
  // Detour visits every grid cell a query box covers, so tiles far smaller than their cells say
  // make each query walk millions of cells. Tiles are as wide as the bake made them.
  const float baked = settings.tileSize * settings.cellSize;
  if (std::fabs(params.tileWidth - baked) > 1e-3f * baked ||
      std::fabs(params.tileHeight - baked) > 1e-3f * baked) {
    return Fail("tiles of " + std::to_string(params.tileWidth) + " x " + std::to_string(params.tileHeight) +
                " m do not match the tile size of " + std::to_string(baked) + " m its settings bake");
  }
  if (maxTiles < 1 || maxTiles > kMaxTiles) return Fail("bad tile capacity " + std::to_string(maxTiles));
  if (maxPolys < 1 || maxPolys > (1 << 16)) return Fail("bad polygon capacity " + std::to_string(maxPolys));
  // `maxTiles` is known to be at least 1 here, so the cast cannot turn a negative into a huge
  // capacity.
  if (tileCount > static_cast<std::uint32_t>(maxTiles)) {
    return Fail(std::to_string(tileCount) + " tiles, more than its capacity of " + std::to_string(maxTiles));
  }
  params.maxTiles = maxTiles;
  params.maxPolys = maxPolys;
  dtNavMesh* mesh = dtAllocNavMesh();
  // Both capacities can pass their own limits and still fail together: with Detour's default
  // 32-bit references, 16384 tiles take 14 bits and 65536 polygons 16, leaving 2 for the salt,
  // where init demands 10.
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    return Fail("the tile and polygon capacities do not fit together");
  }
  for (std::uint32_t i = 0; i < tileCount; ++i) {
    std::uint32_t size = 0;
    const std::uint8_t* data = r.Get(size) ? r.Take(size) : nullptr;
    std::string error = data ? CheckTileData(data, size, maxPolys) : "the file ends inside it";
    unsigned char* copy = nullptr;
    if (error.empty()) {
      // Detour keeps the tile buffer and writes its links into it, so it needs its own writable
      // copy. The copy comes from dtAlloc because Detour releases it with dtFree.
      copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
      if (!copy) error = "out of memory";
    }
    if (error.empty()) {
      std::memcpy(copy, data, size);
      // DT_TILE_FREE_DATA hands the copy to the mesh only when the call succeeds; after a failure
      // it still belongs to this function and is freed here.
      dtStatus status = mesh->addTile(copy, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr);
      if (dtStatusFailed(status)) {
        dtFree(copy);
        error = dtStatusDetail(status, DT_ALREADY_OCCUPIED) ? "its grid position is taken by another tile"
                                                            : "Detour refused it";
      }
    }
    if (!error.empty()) {
      // Also frees the tiles added so far, as the mesh owns their buffers.
      dtFreeNavMesh(mesh);
      return Fail("tile " + std::to_string(i) + ": " + error);
    }
  }
  if (r.Left() != 0) {
    dtFreeNavMesh(mesh);
    return Fail(std::to_string(r.Left()) + " unexpected bytes after the last tile");
  }
  NavMeshResult result = NavMeshAccess::Wrap(mesh, settings, sourceHash);
  if (!result) return Fail(result.error);
  return result;
}

NavMeshResult NavMesh::LoadFile(const std::string& path) {
  // Opening at the end makes tellg return the file size, so the limit is checked before any memory
  // is reserved.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Fail("cannot open " + path);
  std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes)
    return Fail(path + " is too large or unreadable");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return Fail("cannot read " + path);
  NavMeshResult result = FromBytes(bytes);
  if (!result) result.error += " (" + path + ")";
  return result;
}

Status NavMesh::SaveFile(const std::string& path) const {
  std::vector<std::uint8_t> bytes = ToBytes();
  std::string temporary = path + ".tmp";
  {
    // The inner scope closes the stream before the rename. The temporary file sits beside the
    // target, which keeps both in one directory for that rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return Status::Fail("cannot write " + temporary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Forces buffered bytes out so that a late write error, such as a full disk, shows in the
    // check below.
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return Status::Fail("cannot write " + temporary);
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // The reason is taken before std::remove, which may overwrite errno.
    std::string why = std::error_code(errno, std::generic_category()).message();
    std::remove(temporary.c_str());
    return Status::Fail("cannot replace " + path + ": " + why);
  }
  return Status::Ok();
}
