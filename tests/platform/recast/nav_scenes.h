// Small baked layouts the navigation tests share: open ground, a wall to walk around, and a
// closed room that nothing outside can reach.
#pragma once

#include <gtest/gtest.h>

#include "platform/recast/nav_geometry.h"
#include "platform/recast/nav_mesh.h"

namespace navtest {

// A 40 m square of ground centred on the origin.
inline NavGeometry OpenGround() {
  NavGeometry g;
  g.AddGround(-20, -20, 20, 20);
  return g;
}

// Open ground with a wall 20 m long, 1 m thick and 3 m high across x = -10..10 at z = 0.
inline NavGeometry GroundWithWall() {
  NavGeometry g = OpenGround();
  g.AddBox({0, 1.5f, 0}, {10, 1.5f, 0.5f});
  return g;
}

// Open ground with a closed, roofed room whose inside spans x, z = 8..14.
inline NavGeometry GroundWithClosedRoom() {
  NavGeometry g = OpenGround();
  g.AddBox({11, 1.5f, 7.5f}, {3.5f, 1.5f, 0.5f});
  g.AddBox({11, 1.5f, 14.5f}, {3.5f, 1.5f, 0.5f});
  g.AddBox({7.5f, 1.5f, 11}, {0.5f, 1.5f, 3.5f});
  g.AddBox({14.5f, 1.5f, 11}, {0.5f, 1.5f, 3.5f});
  g.AddBox({11, 3.25f, 11}, {3.5f, 0.25f, 3.5f});
  return g;
}

inline std::unique_ptr<NavMesh> Bake(const NavGeometry& g, NavBakeSettings settings = {}) {
  NavMeshResult result = NavMesh::Bake(g.vertices, g.triangles, settings);
  EXPECT_TRUE(result) << result.error;
  return std::move(result.mesh);
}

}  // namespace navtest
