// Small builders shared by the physics world's tests.
#pragma once

#include <vector>

#include "platform/bullet/physics_world.h"

namespace phys::test {

// The position is the box's centre and the extents are halves: {0.5f, 2, 2} gives a box 1 m thick
// and 4 m high and wide.
inline BodyId AddBox(World& w, Vec3 position, Vec3 halfExtents, BodyType type = BodyType::Static,
                     bool trigger = false, int layer = 0) {
  BodyDesc d;
  d.shape = ShapeDesc::Box(halfExtents);
  d.type = type;
  d.pose.position = position;
  d.trigger = trigger;
  d.layer = layer;
  return w.CreateBody(d);
}

// Dynamic by default, unlike AddBox; the trigger flag and the layer stay as BodyDesc sets them.
inline BodyId AddSphere(World& w, Vec3 position, float radius, BodyType type = BodyType::Dynamic) {
  BodyDesc d;
  d.shape = ShapeDesc::Sphere(radius);
  d.type = type;
  d.pose.position = position;
  return w.CreateBody(d);
}

// A flat floor whose top is at y = 0.
inline BodyId AddFloor(World& w) { return AddBox(w, {0, -0.5f, 0}, {50, 0.5f, 50}); }

inline void StepTimes(World& w, int steps) {
  for (int i = 0; i < steps; ++i) w.Step();
}

// Takes reports until none is left. Call it after each step when a test must know which step a
// report came from.
inline std::vector<Report> DrainReports(World& w) {
  std::vector<Report> out;
  Report r;
  while (w.NextReport(r)) out.push_back(r);
  return out;
}

}  // namespace phys::test
