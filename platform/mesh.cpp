// Built-in shapes, the OBJ reader and the per-run mesh cache.
#include "platform/mesh.h"

#include <charconv>
#include <map>
#include <memory>

#include "platform/base/log.h"
#include "platform/content_files.h"
#include "platform/runtime.h"

namespace {
// Builds triangle meshes and hands them out by name. A request is matched against the generated
// shapes first, and otherwise goes to the file cache, which on a miss reads the OBJ text, parses
// it and keeps the outcome, even a failure. Revolve and Disc append to a MeshData that may already
// hold vertices and take its current count as their base, which is how a cylinder is put together
// from three pieces. Pointers to generated shapes last as long as the process, those to file
// meshes until the cache is cleared.
constexpr size_t kMaxObjBytes = 64u << 20;
// Counts the merged output vertices, not the file's v lines. ParseObj spells the number out in its
// error text, so the two have to change together.
constexpr size_t kMaxObjVertices = 4u << 20;

// One index selects from all three lists, so they must stay equally long; appending to them
// together keeps them so.
void AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}
void AddQuadIndices(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Front faces wind counter-clockwise when seen from outside, as the renderer expects.
MeshData Cube() {
  MeshData m;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes spanning the face, chosen so that u x v = n.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    // For n = (1, 0, 0) the starting u is (0, 1, 0), v becomes (0, 0, 1) and u comes back as (0,
    // 1, 0). The starting axis must not be parallel to n, or both products would be zero, so the y
    // faces start from x.
    Vec3 v = Cross(n, u);
    u = Cross(v, n);
    // Four fresh vertices per face, 24 in all: a corner shared between faces could hold just one
    // normal, and the edges would shade as if rounded.
    uint32_t base = uint32_t(m.positions.size());
    Vec3 c = n * 0.5f;
    AddVertex(m, c - u * 0.5f - v * 0.5f, n, {0, 0});
    AddVertex(m, c + u * 0.5f - v * 0.5f, n, {1, 0});
    AddVertex(m, c + u * 0.5f + v * 0.5f, n, {1, 1});
    AddVertex(m, c - u * 0.5f + v * 0.5f, n, {0, 1});
    AddQuadIndices(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

// A surface of revolution around y: `profile` gives (radius, height, normal radial part, normal y)
// for each ring from the bottom up.
struct Ring {
  float radius, y, nr, ny, v;
};
// A ring gets segments + 1 vertices: the first and last coincide in space but carry u = 0 and u =
// 1, so the texture does not run backwards across the closing strip. The outward winding depends
// on the rings coming bottom to top.
void Revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
  uint32_t base = uint32_t(m.positions.size());
  for (const Ring& r : rings) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * float(s) / float(segments);
      float cx = std::sin(a), cz = std::cos(a);
      AddVertex(m, {r.radius * cx, r.y, r.radius * cz}, Vec3{r.nr * cx, r.ny, r.nr * cz}.Normalized(),
                {float(s) / float(segments), r.v});
    }
  }
  uint32_t stride = uint32_t(segments + 1);
  for (uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      // With 24 segments the stride is 25, so on a base of 0 the cell i = 1, s = 2 has a = 27, b =
      // 28, c = 53 and d = 52.
      uint32_t a = base + i * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
      m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    }
}

// Lays the rings of two hemispheres and lets Revolve join them. When halfCylinder is above 0 the
// two equators lie apart and the strip between them is the capsule's straight wall. With 16 stacks
// the sphere has 9 + 8 = 17 rings and the capsule 9 + 9 = 18. `stacks` must be at least 2, since
// stacks / 2 is a divisor.
MeshData Sphere(float radius, float halfCylinder, int segments, int stacks) {
  MeshData m;
  std::vector<Ring> rings;
  float total = 2 * radius + 2 * halfCylinder;
  auto addHemisphere = [&](bool top) {
    for (int i = 0; i <= stacks / 2; ++i) {
      if (top && i == 0 && halfCylinder == 0) continue;  // the equator is already there
      float t = top ? float(i) / float(stacks / 2) : float(i) / float(stacks / 2) - 1;  // -1..0 or 0..1
      float phi = t * kPi * 0.5f;
      float y = std::sin(phi) * radius + (top ? halfCylinder : -halfCylinder);
      float r = std::cos(phi) * radius;
      // The texture follows height, not latitude: the capsule's total is 2, so its lower equator
      // at y = -0.5 gets (-0.5 + 1) / 2 = 0.25.
      rings.push_back({r, y, std::cos(phi), std::sin(phi), (y + total * 0.5f) / total});
    }
  };
  addHemisphere(false);
  addHemisphere(true);
  Revolve(m, rings, segments);
  return m;
}

// Closes a cylinder end with its own rim vertices, because those of the wall have normals pointing
// sideways. `ny` must be 1 or -1: it is stored as the normal unchanged and also picks the winding.
void Disc(MeshData& m, float y, float radius, float ny, int segments) {
  uint32_t center = uint32_t(m.positions.size());
  AddVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * float(s) / float(segments);
    AddVertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, {0, ny, 0},
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (uint32_t s = 0; s < uint32_t(segments); ++s) {
    uint32_t a = center + 1 + s, b = a + 1;
    // Rim points run from +z towards +x, counter-clockwise when seen from above, so the underside
    // needs the reverse order.
    if (ny > 0)
      m.indices.insert(m.indices.end(), {center, a, b});
    else
      m.indices.insert(m.indices.end(), {center, b, a});
  }
}

MeshData Cylinder() {
  MeshData m;
  const int segments = 24;
  Revolve(m, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}, segments);
  Disc(m, 1, 0.5f, 1, segments);
  Disc(m, -1, 0.5f, -1, segments);
  return m;
}

// The squares share their corners: 10 cells a side make 11 x 11 = 121 vertices and 200 triangles.
MeshData Plane(float size, int cells) {
  MeshData m;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      float u = float(x) / float(cells), v = float(z) / float(cells);
      AddVertex(m, {(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
    }
  uint32_t stride = uint32_t(cells + 1);
  for (uint32_t z = 0; z < uint32_t(cells); ++z)
    for (uint32_t x = 0; x < uint32_t(cells); ++x) {
      uint32_t a = z * stride + x;
      // Seen from above (+y), counter-clockwise: a, a+stride, a+stride+1, a+1.
      AddQuadIndices(m, a, a + stride, a + stride + 1, a + 1);
    }
  return m;
}

MeshData Quad() {
  MeshData m;
  // Faces -z (towards a camera placed in front of it at negative z).
  AddVertex(m, {-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
  AddVertex(m, {-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
  AddVertex(m, {0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
  AddVertex(m, {0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
  AddQuadIndices(m, 0, 1, 2, 3);
  return m;
}

// The shapes are generated together on the first lookup and not changed afterwards, so the
// returned pointers stay valid. std::less<> allows a lookup by string_view without building a
// std::string.
const MeshData* BuiltIn(std::string_view name) {
  static const std::map<std::string, MeshData, std::less<>> shapes = {
      {"cube", Cube()},
      {"sphere", Sphere(0.5f, 0, 24, 16)},
      {"capsule", Sphere(0.5f, 0.5f, 24, 16)},
      {"cylinder", Cylinder()},
      {"plane", Plane(10, 10)},
      {"quad", Quad()},
  };
  auto it = shapes.find(name);
  return it == shapes.end() ? nullptr : &it->second;
}

// A null entry marks a name that failed to load.
std::map<std::string, std::unique_ptr<MeshData>, std::less<>>& FileCache() {
  static std::map<std::string, std::unique_ptr<MeshData>, std::less<>> cache;
  return cache;
}
void ResetMeshCache() { FileCache().clear(); }
REGISTER_RUN_STATICS(ResetMeshCache);

// The token must be a number to its last character, so "1.5x" fails, as does "+1.5", since
// from_chars takes no plus sign. It does accept "inf" and "nan", hence the isfinite test.
bool ParseFloat(std::string_view s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// An OBJ index (1-based, or negative from the end) into a list of `count`; -1 when absent.
bool ResolveIndex(std::string_view s, size_t count, long& out) {
  // Counts as success because texture and normal are optional in a face; ParseObj checks for the
  // required position itself.
  if (s.empty()) {
    out = -1;
    return true;
  }
  long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v == 0) return false;
  // With a count of 8, "3" gives 2 and "-1" gives 7, while "9" and "-9" fall outside and are
  // refused below.
  long resolved = v > 0 ? v - 1 : long(count) + v;
  if (resolved < 0 || size_t(resolved) >= count) return false;
  out = resolved;
  return true;
}

void ComputeNormals(MeshData& m) {
  m.normals.assign(m.positions.size(), Vec3{});
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    // Left unnormalized: its length is twice the triangle's area, so larger triangles weigh more
    // in the sum.
    Vec3 n = Cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) m.normals[m.indices[i + size_t(k)]] += n;
  }
  for (Vec3& n : m.normals) {
    n = n.Normalized();
    // A vertex whose triangles have no area or cancel out has no direction of its own; up stands
    // in to keep the normal at unit length.
    if (n.LengthSquared() == 0) n = Vec3::Up();
  }
}
}  // namespace

bool IsBuiltInMesh(std::string_view name) { return BuiltIn(name) != nullptr; }

// Reads the text once from top to bottom, so a face can refer only to v, vt and vn lines above it.
// OBJ indexes the three lists separately while MeshData has one index for all, so each distinct
// triple of indices becomes one output vertex.
std::optional<MeshData> ParseObj(std::string_view text, std::string& error) {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  MeshData m;
  bool anyNormal = false, missingNormal = false;
  std::map<std::tuple<long, long, long>, uint32_t> vertexOf;
  size_t lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    };
    if (w[0] == "v" || w[0] == "vn") {
      Vec3 v;
      if (w.size() < 4 || !ParseFloat(w[1], v.x) || !ParseFloat(w[2], v.y) || !ParseFloat(w[3], v.z))
        return fail("expected three numbers after \"" + std::string(w[0]) + "\"");
      (w[0] == "v" ? positions : normals).push_back(v);
    } else if (w[0] == "vt") {
      Vec2 t;
      if (w.size() < 3 || !ParseFloat(w[1], t.x) || !ParseFloat(w[2], t.y))
        return fail("expected two numbers after \"vt\"");
      uvs.push_back(t);
    } else if (w[0] == "f") {
      if (w.size() < 4) return fail("a face needs at least three vertices");
      std::vector<uint32_t> face;
      for (size_t i = 1; i < w.size(); ++i) {
        std::string_view part = w[i];
        std::string_view ps = part, ts, ns;
        // Handles "3", "3/5", "3//2" and "3/5/2". For "3//2" the rest is "/2", so ts comes out
        // empty and ns is "2". A third slash stays in ns, which ResolveIndex then refuses.
        if (size_t s1 = part.find('/'); s1 != std::string_view::npos) {
          ps = part.substr(0, s1);
          std::string_view rest = part.substr(s1 + 1);
          size_t s2 = rest.find('/');
          ts = rest.substr(0, s2);
          if (s2 != std::string_view::npos) ns = rest.substr(s2 + 1);
        }
        long pi = -1, ti = -1, ni = -1;
        if (ps.empty() || !ResolveIndex(ps, positions.size(), pi) || !ResolveIndex(ts, uvs.size(), ti) ||
            !ResolveIndex(ns, normals.size(), ni))
          return fail("face vertex \"" + std::string(part) + "\" refers to no defined vertex");
        auto key = std::make_tuple(pi, ti, ni);
        auto it = vertexOf.find(key);
        if (it == vertexOf.end()) {
          if (m.positions.size() >= kMaxObjVertices) return fail("more than 4194304 vertices");
          it = vertexOf.emplace(key, uint32_t(m.positions.size())).first;
          m.positions.push_back(positions[size_t(pi)]);
          m.uvs.push_back(ti >= 0 ? uvs[size_t(ti)] : Vec2{});
          // The zero normal is a placeholder: missingNormal makes ComputeNormals replace it at the
          // end.
          m.normals.push_back(ni >= 0 ? normals[size_t(ni)].Normalized() : Vec3{});
          if (ni >= 0)
            anyNormal = true;
          else
            missingNormal = true;
        }
        face.push_back(it->second);
      }
      // A face of output vertices 10, 11, 12, 13 becomes (10, 11, 12) and (10, 12, 13), which
      // covers a convex polygon exactly.
      for (size_t i = 1; i + 1 < face.size(); ++i)
        m.indices.insert(m.indices.end(), {face[0], face[i], face[i + 1]});
    }
    // Other statements (o, g, s, usemtl, mtllib, l, p) do not change the triangles.
  }
  if (m.indices.empty()) {
    error = "no faces";
    return std::nullopt;
  }
  // A single corner without a normal is enough for the file's own normals to be dropped and
  // computed anew for the whole mesh.
  if (!anyNormal || missingNormal) ComputeNormals(m);
  return m;
}

const MeshData* LoadMesh(std::string_view name) {
  if (const MeshData* b = BuiltIn(name)) return b;
  if (!Runtime::Exists()) {
    Log::Error("Mesh",
               "mesh \"" + std::string(name) + "\" is not built in and there is no runtime to load it from");
    return nullptr;
  }
  auto& cache = FileCache();
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  std::string error;
  std::unique_ptr<MeshData> mesh;
  if (auto bytes = ContentFiles::Read(MeshKind::kFolder, name, MeshKind::kExtension, kMaxObjBytes, error)) {
    if (auto parsed = ParseObj(*bytes, error))
      mesh = std::make_unique<MeshData>(std::move(*parsed));
    else
      error = "meshes/" + std::string(name) + ".obj: " + error;
  }
  if (!mesh) Log::Error("Mesh", "mesh \"" + std::string(name) + "\" cannot be loaded: " + error);
  const MeshData* out = mesh.get();
  // Stored even when null, so the next request for a bad name returns nullptr without reading or
  // logging again. `out` was taken before this move empties `mesh`.
  cache.emplace(std::string(name), std::move(mesh));
  return out;
}
