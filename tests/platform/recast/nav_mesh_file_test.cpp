/*
 * Checks that a baked navigation mesh survives being written to bytes or a file and read back, and
 * that broken input is refused with a reason instead of crashing. Most tests bake one walled
 * scene, then load its bytes whole, with a field overwritten at a known offset, cut short, or
 * randomly damaged. Offsets inside a tile are worked out from Detour's own structures, so they
 * follow its layout. One test reads prepared files from the fuzz corpus instead.
 */
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/recast/nav_mesh.h"
#include "tests/platform/base/temp_folder.h"
#include "tests/platform/recast/nav_scenes.h"

namespace {

// The size takes four bytes, so the first tile's data, which opens with a dtMeshHeader, begins at
// 76 + 4 = 80. Pokes below 76 land in the file header, those from 80 on in the tile.
constexpr std::size_t kFileHeader = 76;  // bytes before the first tile's size

// The round trip test expects exactly this radius and tile size back, so change them in both
// places.
std::vector<std::uint8_t> WallMeshBytes() {
  NavBakeSettings settings;
  settings.agentRadius = 0.4f;
  settings.tileSize = 48;
  return navtest::Bake(navtest::GroundWithWall(), settings)->ToBytes();
}

// Overwrites sizeof(T) bytes in place, at any alignment. Calls name T outright because a bare
// literal picks its own type: -1.0 would write an eight-byte double over two four-byte fields. The
// caller must keep at + sizeof(T) within the vector.
template <class T>
void Poke(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

TEST(NavMeshFile, RoundTripsThroughBytesAndFiles) {
  std::vector<std::uint8_t> bytes = WallMeshBytes();
  NavMeshResult loaded = NavMesh::FromBytes(bytes);
  ASSERT_TRUE(loaded) << loaded.error;
  // Saving the loaded mesh must give the input back byte for byte, so loading may neither drop nor
  // reorder anything.
  EXPECT_EQ(loaded.mesh->ToBytes(), bytes);
  EXPECT_FLOAT_EQ(loaded.mesh->Settings().agentRadius, 0.4f);
  EXPECT_EQ(loaded.mesh->Settings().tileSize, 48);
  EXPECT_NE(loaded.mesh->SourceHash(), 0u);
  NavGeometry wall = navtest::GroundWithWall();
  EXPECT_EQ(loaded.mesh->SourceHash(),
            NavMesh::HashSource(wall.vertices, wall.triangles, loaded.mesh->Settings()));
  // Moving one vertex by a millimetre is enough to change the hash, which is how a mesh baked from
  // older geometry can be told apart.
  wall.vertices[0].x += 0.001f;
  EXPECT_NE(loaded.mesh->SourceHash(),
            NavMesh::HashSource(wall.vertices, wall.triangles, loaded.mesh->Settings()));

  TempFolder folder;
  std::string path = (folder / "city.navmesh").string();
  Status saved = loaded.mesh->SaveFile(path);
  ASSERT_TRUE(saved) << saved.Error();
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  NavMeshResult reread = NavMesh::LoadFile(path);
  ASSERT_TRUE(reread) << reread.error;
  NavPath a, b;
  EXPECT_EQ(reread.mesh->FindPath({0, 0, -8}, {0, 0, 8}, a), NavPathStatus::Complete);
  // This mesh is baked anew with the settings read from the bytes, so equal corners show that both
  // the surface and the settings came through.
  navtest::Bake(navtest::GroundWithWall(), loaded.mesh->Settings())->FindPath({0, 0, -8}, {0, 0, 8}, b);
  EXPECT_EQ(a.corners, b.corners);
}

TEST(NavMeshFile, MalformedFilesFailWithOneClearError) {
  const std::vector<std::uint8_t> good = WallMeshBytes();
  const std::size_t tile = kFileHeader + 4;
  dtMeshHeader header;
  std::memcpy(&header, good.data() + tile, sizeof header);
  // The vertices follow the tile header, three floats or 12 bytes each, and the polygons come
  // after them. Adding 3 and clearing the low two bits rounds a size up to a multiple of four: 13
  // becomes 16, while 12 stays 12.
  const std::size_t polys = tile + ((sizeof(dtMeshHeader) + 3) & ~3u) + ((12 * header.vertCount + 3) & ~3);
  using Edit = void (*)(std::vector<std::uint8_t>&);
  // The lambdas capture nothing, so each converts to the plain function pointer Edit. An edit that
  // needs a local such as polys cannot go in this table and is written out below it.
  struct Case {
    const char* name;
    Edit edit;
    const char* message;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "too short"},
      {"foreign file", [](auto& b) { b[0] = 'P'; }, "wrong magic"},
      {"newer version", [](auto& b) { Poke<std::uint32_t>(b, 4, 2); }, "version 2 is not supported"},
      {"bad settings", [](auto& b) { Poke<float>(b, 16, -1.0f); }, "agent radius"},
      {"no tile capacity", [](auto& b) { Poke<std::int32_t>(b, 64, 0); }, "tile capacity"},
      {"one tile too many", [](auto& b) { Poke<std::uint32_t>(b, 72, b[72] + 1); }, "more than its capacity"},
      {"trailing byte", [](auto& b) { b.push_back(0); }, "unexpected bytes"},
      {"truncated", [](auto& b) { b.erase(b.end() - 5, b.end()); }, "ends inside"},
      {"tile of another format", [](auto& b) { Poke<int>(b, kFileHeader + 4, 12345); }, "wrong magic"},
      {"origin far outside the world", [](auto& b) { Poke<float>(b, 44, 1e30f); }, "origin"},
      {"tile counts disagree with its size",
       [](auto& b) { Poke<int>(b, kFileHeader + 4 + offsetof(dtMeshHeader, polyCount), 3); },
       "bytes but it has"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    c.edit(bytes);
    NavMeshResult result = NavMesh::FromBytes(bytes);
    EXPECT_FALSE(result) << c.name;
    // A search with rfind from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(result.error.rfind("navigation mesh file: ", 0), 0u) << c.name << ": " << result.error;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << c.name << ": " << result.error;
  }
  // Indices inside the tile that would send Detour outside its data.
  std::vector<std::uint8_t> bytes = good;
  // Sets the first corner of the first polygon to vertex 65520, far past the vertices the tile
  // has.
  Poke<unsigned short>(bytes, polys + offsetof(dtPoly, verts), 0xfff0);
  EXPECT_NE(NavMesh::FromBytes(bytes).error.find("missing vertex"), std::string::npos);
  bytes = good;
  // The top bit is left clear on purpose: Detour sets it on edges at a tile border, so 0x7ff0
  // reads as a neighbour inside the same tile.
  Poke<unsigned short>(bytes, polys + offsetof(dtPoly, neis), 0x7ff0);
  EXPECT_NE(NavMesh::FromBytes(bytes).error.find("missing neighbour"), std::string::npos);
  // A polygon without detail triangles would leave Detour's nearest-point search with nothing to
  // measure, which it does not survive.
  const std::size_t details =
      polys + sizeof(dtPoly) * header.polyCount + ((sizeof(dtLink) * header.maxLinkCount + 3) & ~3u);
  bytes = good;
  Poke<unsigned char>(bytes, details + offsetof(dtPolyDetail, triCount), 0);
  EXPECT_NE(NavMesh::FromBytes(bytes).error.find("no detail triangles"), std::string::npos);
  std::vector<std::uint8_t> noOutline = good;
  dtPolyDetail first;
  std::memcpy(&first, good.data() + details, sizeof first);
  const std::size_t detailTris = details + ((sizeof(dtPolyDetail) * header.detailMeshCount + 3) & ~3u) +
                                 ((12 * header.detailVertCount + 3) & ~3u);
  // A detail triangle is four bytes, three vertex indices and then its edge flags, and triBase
  // counts triangles, not bytes. Zeroing byte 3 of each triangle of the first polygon leaves none
  // of its edges marked as outline.
  for (int t = 0; t < first.triCount; ++t) noOutline[detailTris + (first.triBase + t) * 4 + 3] = 0;
  EXPECT_NE(NavMesh::FromBytes(noOutline).error.find("no outline edge"), std::string::npos);
  bytes = good;
  // The value is finite, so a check for NaN or infinity lets it through and only the limit on
  // coordinate size can refuse it.
  Poke<float>(bytes, tile + ((sizeof(dtMeshHeader) + 3) & ~3u), 3e30f);  // the first vertex's x
  EXPECT_NE(NavMesh::FromBytes(bytes).error.find("1,000,000 m"), std::string::npos);

  TempFolder folder;
  EXPECT_NE(NavMesh::LoadFile((folder / "absent.navmesh").string()).error.find("cannot open"),
            std::string::npos);
}

// Files that pass every count and index check but would send Detour's own walks (ray casts along
// the surface, the cells a query box covers) round without end: each is refused with its reason.
// They are kept in the fuzz corpus, beside the good file they were made from.
TEST(NavMeshFile, ShapesThatWouldHangTheQueriesAreRefused) {
  const std::string corpus = std::string(TEST_DATA_DIR) + "/../fuzz/corpus/nav_mesh_file/";
  auto read = [&](const std::string& name) {
    std::ifstream in(corpus + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  // The undamaged file has to load first; otherwise the refusals below could come from something
  // all these files share.
  ASSERT_TRUE(NavMesh::FromBytes(read("small_tiled")));
  const std::pair<const char*, const char*> cases[] = {
      {"tiles_ten_micrometres_wide", "do not match the tile size"},
      {"tiles_a_micrometre_deep", "do not match the tile size"},
      {"link_without_a_way_back", "does not link back along the same edge"},
      {"polygon_linked_to_itself", "links to polygon 0, which does not link back"},
      {"link_back_along_another_edge", "does not link back along the same edge"},
      {"border_link_inside_the_tile", "border link on an edge inside the tile"},
      {"border_link_to_a_corner", "border link to no side of the tile"},
  };
  for (const auto& [file, message] : cases) {
    std::vector<std::uint8_t> bytes = read(file);
    // A file that cannot be opened reads as empty and would be refused as too short, so it is
    // reported here under its own name.
    ASSERT_FALSE(bytes.empty()) << file;
    NavMeshResult result = NavMesh::FromBytes(bytes);
    EXPECT_FALSE(result) << file;
    EXPECT_NE(result.error.find(message), std::string::npos) << file << ": " << result.error;
  }
}

// Every prefix of a good file, and many randomly damaged copies, either load or fail cleanly;
// whatever loads can be queried without crashing.
TEST(NavMeshFile, TruncatedOrDamagedBytesNeverCrash) {
  const std::vector<std::uint8_t> good = WallMeshBytes();
  // Starts with no bytes at all and stops one short of the full size, which would load.
  for (std::size_t size = 0; size < good.size(); ++size) {
    NavMeshResult result = NavMesh::FromBytes(std::span(good.data(), size));
    ASSERT_FALSE(result) << size;
    ASSERT_FALSE(result.error.empty());
  }
  // The fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 random(7);
  int loaded = 0;
  NavPath path;
  for (int round = 0; round < 400; ++round) {
    std::vector<std::uint8_t> bytes = good;
    // One to four bytes are hit per round, and an XOR with 1 to 255 always changes the byte it is
    // applied to.
    int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f)
      bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
    NavMeshResult result = NavMesh::FromBytes(bytes);
    if (!result) {
      ASSERT_FALSE(result.error.empty());
      continue;
    }
    ++loaded;
    // The answers are ignored, since damaged data may give any path; the calls only have to
    // return.
    result.mesh->FindPath({0, 0, -8}, {0, 0, 8}, path);
    result.mesh->FindPath({-15, 0, 15}, {15, 0, -15}, path);
    result.mesh->NearestPoint({3, 0, 3});
  }
  // Damage to vertex positions and flags is not detectable; such files load and must still work.
  EXPECT_GT(loaded, 0);
}

}  // namespace
