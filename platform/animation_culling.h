// What the animation phase needs to skip the pose of characters nobody sees: the view volumes of
// the enabled cameras, and a character's bounding sphere measured from its renderers.
//
// Headless runs have cameras too (nothing is drawn, but they project), so culling behaves the same
// in tests, benchmarks and the window.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/base/math.h"

class Camera;
class Transform;
struct MeshData;

// One camera's view: its position and facing, and the planes of its frustum.
struct ViewVolume {
  Vec3 position;
  Quat toCamera;  // world to camera space (camera looks down +z)
  float nearPlane = 0, farPlane = 0;
  float cosX = 0, sinX = 0;  // the side planes' half angle
  float cosY = 0, sinY = 0;  // the top and bottom planes' half angle

  static ViewVolume Of(const Camera& camera);
  bool operator==(const ViewVolume&) const = default;
  // Whether any part of the sphere (world space, metres) may be in view.
  bool Sees(Vec3 centre, float radius) const;
};

// A sphere in a character's own space that holds all of its renderers, with room for the limbs to
// move from the pose they had when it was measured.
struct CharacterBounds {
  Vec3 centre;       // metres, in the character's space
  float radius = 0;  // metres, in the character's space; 0: no renderer
  bool empty = true;

  // Measures the renderers below `root` (inactive ones too, since they may be shown later).
  // `meshRadii` keeps each mesh's radius about its origin, so that many characters sharing
  // meshes measure each once.
  static CharacterBounds Measure(const Transform& root,
                                 std::unordered_map<const MeshData*, float>& meshRadii);
};

// The views of every enabled camera, gathered once per pass.
class AnimationViews {
 public:
  // Takes the cameras' views as they are now; false when they are the views already held.
  bool Gather(const std::vector<Camera*>& cameras);
  // Whether some camera may see the character; a character with no renderer is never seen.
  bool Sees(const Transform& character, const CharacterBounds& bounds) const;
  // The distance (metres) from the nearest camera that may see the character to its bounds'
  // centre, or a negative value when none may.
  float SeenDistance(const Transform& character, const CharacterBounds& bounds) const;

 private:
  std::vector<ViewVolume> views_;
  std::vector<ViewVolume> gathered_;  // kept to spare an allocation per gathering
};
