// The minimap kit: a round map in a screen corner, centred on the hero and turned with the camera
// (up on the map is where the camera looks). It shows the buildings around (tall static boxes of
// the scene, sampled on a grid when the map starts, again on Rebuild), the hero's arrow and an icon for every
// shown object that carries a MinimapItem: enemies as red dots, cars, mission markers (those out of
// range wait on the rim in their direction, so the way to the next objective always shows).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class CarEntry;

enum class MinimapIcon { Enemy, Car, Marker };
template <>
struct EnumNames<MinimapIcon> {
  static std::string TypeName() { return "MinimapIcon"; }
  static std::vector<std::pair<const char*, int>> Values() {
    return {{"Enemy", int(MinimapIcon::Enemy)},
            {"Car", int(MinimapIcon::Car)},
            {"Marker", int(MinimapIcon::Marker)}};
  }
};

// Marks an object for the minimap. RemoveIcon takes it off the map at once (a dead enemy, a task
// point done) although the object stays.
class MinimapItem : public Behaviour {
 public:
  MinimapIcon icon = MinimapIcon::Enemy;
  bool removed = false;  // set by RemoveIcon

  void RemoveIcon() { removed = true; }
  // Items join the maps' shared list while shown, so a map never walks the scene for them.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Describe(ClassInfo<MinimapItem>& c);
  // The shown items of the run, in the order they were shown.
  static const std::vector<MinimapItem*>& Shown();
};

class Minimap : public Behaviour {
 public:
  // --- designer-set ---
  Ref<Transform> target;  // the hero; empty or hidden: the first shown object of targetTag
  std::string targetTag = "Player";
  // The player's way in and out of cars (optional): while the player drives, the map centres on
  // the driven car, since the hero waits out of play.
  Ref<CarEntry> carEntry;
  Ref<Transform> view;  // whose heading is "up"; empty: the main camera
  float range = 60.0f;  // metres from the centre to the rim
  // Without a RectTransform on the map's object: the top-left corner (pixels from the top left) and
  // the diameter in pixels. With one, its rectangle under the canvas places and scales the map.
  Vec2 corner = {20, 200};
  float size = 200.0f;
  float cellMetres = 4.0f;         // building grid resolution
  float buildingMinHeight = 2.5f;  // boxes lower than this (benches, curbs) are not buildings
  // Panels drawn over the HUD (pause, results, loading): the map is drawn after every widget, so
  // while one of these is shown it is not drawn at all rather than over the panel.
  std::vector<Ref<GameObject>> coveredBy;
  // Enemies past the range wait on the rim in their direction too, as mission markers always do, so
  // the last foes of a fight show the way however far off they stand.
  bool pinEnemies = false;

  // One icon of the last map drawn: its kind and where it sits on screen (pixels from the top left).
  struct ShownIcon {
    MinimapIcon icon;
    Vec2 screen;
    const GameObject* object;
  };
  // The icons the map shows now, recomputed on every call (the GUI pass draws the same).
  std::vector<ShownIcon> Icons();
  // Where the map is drawn now, in the widgets' frame (pixels, bottom-left origin).
  ScreenRect ScreenArea() const;
  // The screen colour of an icon kind.
  static Color IconColor(MinimapIcon icon);

  // Samples the scene's buildings into the map's grid again (the "Rebuild" operation), after its
  // static scenery changed; Start does it once.
  void BuildGrid();

  void Start() override;
  void OnGui() override;
  static void Describe(ClassInfo<Minimap>& c);

 private:
  Transform* Target();
  float ViewYaw(const Transform& hero);
  struct Placement {
    Vec2 corner;  // top left, pixels from the top left
    float size;   // diameter, pixels
  };
  Placement Place() const;
  // Where a world point falls on the map placed at `p`, and whether it is inside the round map.
  // With pinToRim, a point beyond the range is drawn on the rim in its direction instead of being
  // left out.
  bool ToScreen(Vec3 world, Vec3 centre, float yaw, const Placement& p, Vec2& out,
                bool pinToRim = false) const;
  // Replaces `icons` with those of the shown items around `hero`.
  void GatherIcons(const Transform& hero, const Placement& placement, std::vector<ShownIcon>& icons);
  void LoadSprites();
  bool Building(float x, float z) const;
  // The building strips for a map of `diameter` pixels centred on `centre`, turned by `yaw`.
  void SampleStrips(Vec3 centre, float yaw, float diameter);

  // Building cells over the scene's extent: row-major, `gridWidth_` by `gridDepth_`.
  std::vector<uint8_t> grid_;
  int gridWidth_ = 0, gridDepth_ = 0;
  float gridMinX_ = 0, gridMinZ_ = 0;
  // The sprites the map draws with, found on its first draw and kept by the run.
  static constexpr int kArrowHeadings = 16;  // arrow sprites, one per 22.5 degrees
  struct Sprites {
    const Texture* round = nullptr;
    const Texture* white = nullptr;
    std::array<const Texture*, kArrowHeadings> arrows{};
  } sprites_;
  std::vector<ShownIcon> icons_;  // the last draw's icons, kept for their storage
  // The building strips of the last draw, in pixels from the map's top left, and what they were
  // sampled for: while the hero stands (moved and turned by less than a tenth of a pixel on the
  // map) and the map keeps its size, range and grid, they are drawn again as they are.
  std::vector<GuiRect> strips_;
  struct StripsFor {
    Vec3 centre;
    float yaw = 0, diameter = 0, range = 0, cellMetres = 0;
    uint64_t grid = 0;
  } stripsFor_;
  uint64_t gridVersion_ = 1;  // bumped by every BuildGrid; 0 in stripsFor_ means none sampled
};
