// The animation phase of the frame, internal to the animation component: the system that loads
// the animation assets and steps every enabled component in the order they were enabled.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation_library.h"
#include "platform/animation_culling.h"
#include "platform/runtime.h"

class Animation;
class RenderingSystem;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}
  void Animate(float dt) override;
  void Render() override;  // poses culled characters that came into view

  void Add(Animation* animation);     // on enable
  void Remove(Animation* animation);  // on disable; safe while stepping
  // The controller of that asset name; the assets load on the first call (errors logged).
  std::shared_ptr<const ControllerDef> Controller(std::string_view name);

  // The current runtime's animation system, or nullptr outside a runtime.
  static AnimationSystem* Current();
  // Each mesh's radius about its origin, for the characters' bounds.
  std::unordered_map<const MeshData*, float>& MeshRadii() { return meshRadii_; }

 private:
  Runtime& runtime_;
  AnimationViews views_;
  std::unordered_map<const MeshData*, float> meshRadii_;
  AnimationLibrary library_;
  bool loaded_ = false;
  bool iterating_ = false;
  uint32_t passes_ = 0;  // animation phases run, for the turns of characters posed at a reduced rate
  bool GatherViews();    // false: the cameras' views are as last gathered
  std::vector<Animation*> active_;  // nullptr: removed while stepping
};
