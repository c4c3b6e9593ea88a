// Small controllers for the animation tests, on the shipped humanoid rig.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_machine.h"
#include "platform/base/log.h"

// The shipped content (the build names the source tree's content folder; __FILE__ may be relative
// to wherever the compiler ran).
inline const std::string kAnimationContent =
    (std::filesystem::path(CONTENT_DIR) / "animation").lexically_normal().string();

// A library holding the shipped rig plus `clips` and, under the name "test", `controller`.
inline AnimationLibrary LibraryWith(const std::string& clips, const std::string& controller) {
  AnimationLibrary library;
  EXPECT_TRUE(library.LoadFolder(kAnimationContent));
  Status added = library.AddClips(clips, "test_clips.json");
  EXPECT_TRUE(added) << added.Error();
  added = library.AddController(controller, "test.json", "test");
  EXPECT_TRUE(added) << added.Error();
  return library;
}

// Runs `seconds` of updates of `dt` each; returns every event operation crossed, in order.
inline std::vector<std::string> Play(AnimationMachine& machine, float seconds, float dt,
                                     AnimationFrame& frame) {
  std::vector<std::string> fired;
  for (float t = 0; t < seconds - 1e-6f; t += dt) {
    machine.Update(dt, frame);
    for (const FiredEvent& e : frame.events) fired.push_back(e.event->operation);
  }
  return fired;
}
