/*
 * Draws a round map centred on the tracked target and turned so that the view's direction points
 * up. BuildGrid scans the scene's box colliders into a grid of building cells at Start; OnGui has
 * SampleStrips turn that grid into strips, keeps them while position, turn and settings hold
 * still, and draws rim, ground, strips, arrow and icons in that order. Enabled MinimapItems sit in
 * one list shared by the run, which GatherIcons filters and ToScreen places. Colliders changed
 * after Start show only once BuildGrid runs again, which Describe offers as "Rebuild".
 */
#include "platform/kits/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/car_entry.h"
#include "platform/kits/world_probe.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace {
constexpr float kMinBuildingWidth = 2;  // metres: thinner tall boxes are poles and trees
constexpr float kDotPixels = 10, kCarPixels = 9, kMarkerPixels = 12, kArrowPixels = 20;
constexpr float kRimFraction = 0.92f;  // where an out-of-range marker sits: inside the rim by its own size

// The shown MinimapItems of the run; a new runtime starts with none.
std::vector<MinimapItem*>& ShownItems() {
  // Holds raw pointers and does not own them: an item has to leave the list before it dies.
  static std::vector<MinimapItem*> items;
  return items;
}
// The static list outlives a run, so without this the next run could read pointers to items that
// are gone.
void ForgetShownItems() { ShownItems().clear(); }
REGISTER_RUN_STATICS(ForgetShownItems);

const Color kGround{0.18f, 0.2f, 0.23f, 0.85f};
const Color kRim{0.95f, 0.95f, 0.95f, 0.9f};
const Color kBuilding{0.55f, 0.57f, 0.62f, 0.95f};

}  // namespace

void MinimapItem::OnEnable() {
  auto& items = ShownItems();
  // The search keeps an item from being listed, and so drawn, twice.
  if (std::find(items.begin(), items.end(), this) == items.end()) items.push_back(this);
}

void MinimapItem::OnDisable() {
  auto& items = ShownItems();
  items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

// Removes the item even if it was not disabled first; when it already left the list, the erase
// finds nothing to do.
void MinimapItem::OnDestroy() { OnDisable(); }

const std::vector<MinimapItem*>& MinimapItem::Shown() { return ShownItems(); }

void MinimapItem::Describe(ClassInfo<MinimapItem>& c) {
  c.Inherit<Behaviour>()
      .Field("icon", &MinimapItem::icon)
      .Field("removed", &MinimapItem::removed)
      .Op("RemoveIcon", &MinimapItem::RemoveIcon);
}
REGISTER_CLASS(MinimapItem);

Color Minimap::IconColor(MinimapIcon icon) {
  switch (icon) {
    case MinimapIcon::Enemy:
      return {0.95f, 0.1f, 0.1f, 1};
    case MinimapIcon::Car:
      return {0.25f, 0.65f, 1.0f, 1};
    case MinimapIcon::Marker:
      return {1.0f, 0.85f, 0.1f, 1};
  }
  return Color::White();
}

Transform* Minimap::Target() {
  // A car being driven takes the map's centre ahead of `target` and `targetTag`.
  if (CarEntry* entry = carEntry.Get())
    if (CarController* car = entry->DrivenCar()) return &car->GetTransform();
  return WorldProbe::FollowedTarget(target.Get(), targetTag);
}

// The direction comes from `view`, else the main camera, else the hero. The yaw is 0 facing +z and
// a quarter turn, pi/2, facing +x; ToScreen and SampleStrips rely on that convention.
float Minimap::ViewYaw(const Transform& hero) {
  const Transform* facing = view ? view.Get() : nullptr;
  if (!facing)
    if (Camera* camera = Camera::Main()) facing = &camera->GetTransform();
  Vec3 f = (facing ? facing : &hero)->Forward();
  return std::atan2(f.x, f.z);
}

Minimap::Placement Minimap::Place() const {
  const auto* rect = GetGameObject().GetComponent<RectTransform>();
  // Without a RectTransform the designer's corner and size are used. The corner is measured from
  // the top left with y down, as the Gui calls take it.
  if (!rect) return {corner, size};
  // A round map in the rectangle's centre, as wide as its shorter side.
  ScreenRect r = rect->ScreenRectangle();
  float diameter = std::min(r.width, r.height);
  // ScreenRect has y up, so the top edge is turned over. On a 1080-pixel-high screen a rectangle
  // at (1600, 800), 300 by 200, gives a 200-pixel map with its corner at (1650, 80).
  float top = float(Screen::Height()) - (r.y + r.height);
  return {{r.x + (r.width - diameter) / 2, top + (r.height - diameter) / 2}, diameter};
}

ScreenRect Minimap::ScreenArea() const {
  Placement p = Place();
  // Turns Place's y-down corner back into a y-up rectangle: corner y 80 and size 200 on a
  // 1080-pixel screen give y 800.
  return {p.corner.x, float(Screen::Height()) - p.corner.y - p.size, p.size, p.size};
}

bool Minimap::ToScreen(Vec3 world, Vec3 centre, float yaw, const Placement& p, Vec2& out,
                       bool pinToRim) const {
  float dx = world.x - centre.x, dz = world.z - centre.z;
  // The ground offset is split into shares along and across the view. With yaw pi/2, a point 10
  // metres toward +x gives up 10 and right 0.
  float up = dx * std::sin(yaw) + dz * std::cos(yaw);
  float right = dx * std::cos(yaw) - dz * std::sin(yaw);
  float distance = std::sqrt(up * up + right * right);
  // `out` stays untouched when the point is out of range and not pinned.
  if (distance > range) {
    if (!pinToRim) return false;
    // Just inside the rim, in its direction, so the whole icon shows.
    float rim = range * kRimFraction / distance;
    up *= rim;
    right *= rim;
  }
  float half = p.size / 2, scale = half / range;
  // Screen y grows downward, so `up` is subtracted. With size 200 and range 50 the scale is 2
  // pixels a metre, and 10 metres ahead lands 20 pixels above the centre.
  out = {p.corner.x + half + right * scale, p.corner.y + half - up * scale};
  return true;
}

void Minimap::GatherIcons(const Transform& hero, const Placement& placement, std::vector<ShownIcon>& icons) {
  // Clearing keeps the vector's storage, so OnGui can pass the same one each frame.
  icons.clear();
  Vec3 centre = hero.Position();
  float yaw = ViewYaw(hero);
  for (MinimapItem* item : MinimapItem::Shown()) {
    const GameObject& object = item->GetGameObject();
    // An item waiting to be destroyed can still be in the list, so both it and its object are
    // checked.
    if (item->removed || item->IsDestroyPending() || object.IsDestroyPending()) continue;
    Vec2 at;
    // A mission marker out of range still shows the way: it waits on the rim, in its direction.
    bool pin = item->icon == MinimapIcon::Marker || (pinEnemies && item->icon == MinimapIcon::Enemy);
    if (ToScreen(object.GetTransform().Position(), centre, yaw, placement, at, pin))
      icons.push_back({item->icon, at, &object});
  }
}

std::vector<Minimap::ShownIcon> Minimap::Icons() {
  std::vector<ShownIcon> icons;
  if (Transform* hero = Target()) GatherIcons(*hero, Place(), icons);
  return icons;
}

void Minimap::LoadSprites() {
  // The round sprite doubles as the mark that loading is done.
  if (sprites_.round) return;
  sprites_.round = LoadTexture("round");
  sprites_.white = LoadTexture("white");
  char name[32];
  for (int i = 0; i < kArrowHeadings; ++i) {
    std::snprintf(name, sizeof(name), "minimap/arrow_%02d", i);
    sprites_.arrows[size_t(i)] = LoadTexture(name);
  }
}

void Minimap::Start() { BuildGrid(); }

void Minimap::BuildGrid() {
  // Raised before the early return below, so strips sampled from the old grid are dropped even
  // when no building is found.
  ++gridVersion_;
  struct Box {
    Vec3 centre, halfX, halfZ;
  };
  std::vector<Box> boxes;
  float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
  for (GameObject* object : Runtime::Get().AllObjects()) {
    for (BoxCollider* box : object->GetComponents<BoxCollider>()) {
      // Triggers, disabled boxes and boxes attached to a rigidbody are left out, because the grid
      // is a snapshot and would not follow a moving body.
      if (box->isTrigger || !box->Enabled() || box->AttachedRigidbody()) continue;
      const Transform& t = object->GetTransform();
      Vec3 scale = t.LossyScale();
      Vec3 extent = Scale(box->size, scale);
      if (extent.y < buildingMinHeight || extent.x < kMinBuildingWidth || extent.z < kMinBuildingWidth)
        continue;
      // The box is kept as a centre and two half axes turned with the object, so a building at an
      // angle keeps its true outline.
      Box b{t.LocalToWorld().TransformPoint(box->center), t.Rotation() * Vec3{extent.x / 2, 0, 0},
            t.Rotation() * Vec3{0, 0, extent.z / 2}};
      // Half the width of the upright rectangle round the turned box. A 10 by 4 box turned 45
      // degrees gives 3.54 + 1.41 = 4.95 on both axes.
      float rx = std::fabs(b.halfX.x) + std::fabs(b.halfZ.x),
            rz = std::fabs(b.halfX.z) + std::fabs(b.halfZ.z);
      minX = std::min(minX, b.centre.x - rx), maxX = std::max(maxX, b.centre.x + rx);
      minZ = std::min(minZ, b.centre.z - rz), maxZ = std::max(maxZ, b.centre.z + rz);
      boxes.push_back(b);
    }
  }
  grid_.clear();
  gridWidth_ = gridDepth_ = 0;
  if (boxes.empty()) return;
  float cell = cellMetres / 2;  // finer than the drawn cells, so edges fall where they should
  gridMinX_ = minX, gridMinZ_ = minZ;
  // The extra cell takes in the far edge: a span of 10 with cells of 2 gives 6 columns, and maxX
  // itself falls in column 5.
  gridWidth_ = int(std::ceil((maxX - minX) / cell)) + 1;
  gridDepth_ = int(std::ceil((maxZ - minZ) / cell)) + 1;
  grid_.assign(size_t(gridWidth_) * size_t(gridDepth_), 0);
  for (const Box& b : boxes) {
    float rx = std::fabs(b.halfX.x) + std::fabs(b.halfZ.x), rz = std::fabs(b.halfX.z) + std::fabs(b.halfZ.z);
    // Squared ground lengths of the half axes, so the test below needs no division. With a half
    // axis of 5, an offset 4 along it gives 20, within 25.
    float ax2 = b.halfX.x * b.halfX.x + b.halfX.z * b.halfX.z,
          az2 = b.halfZ.x * b.halfZ.x + b.halfZ.z * b.halfZ.z;
    // The box's bounding rectangle limits which cells are tested; the clamps below keep rounding
    // at the edges inside the grid.
    int x0 = int((b.centre.x - rx - minX) / cell), x1 = int((b.centre.x + rx - minX) / cell);
    int z0 = int((b.centre.z - rz - minZ) / cell), z1 = int((b.centre.z + rz - minZ) / cell);
    for (int gz = std::max(z0, 0); gz <= std::min(z1, gridDepth_ - 1); ++gz)
      for (int gx = std::max(x0, 0); gx <= std::min(x1, gridWidth_ - 1); ++gx) {
        float dx = minX + (gx + 0.5f) * cell - b.centre.x, dz = minZ + (gz + 0.5f) * cell - b.centre.z;
        // Inside the turned rectangle: the offset's share along each half axis is at most 1.
        if (std::fabs(dx * b.halfX.x + dz * b.halfX.z) <= ax2 &&
            std::fabs(dx * b.halfZ.x + dz * b.halfZ.z) <= az2)
          grid_[size_t(gz) * size_t(gridWidth_) + size_t(gx)] = 1;
      }
  }
}

bool Minimap::Building(float x, float z) const {
  if (grid_.empty()) return false;
  // Has to be the cell size BuildGrid used, or the indices would point at other places.
  float cell = cellMetres / 2;
  // floor and not a plain cast: a point half a cell before the grid would truncate to column 0 and
  // read as inside.
  int gx = int(std::floor((x - gridMinX_) / cell)), gz = int(std::floor((z - gridMinZ_) / cell));
  if (gx < 0 || gz < 0 || gx >= gridWidth_ || gz >= gridDepth_) return false;
  return grid_[size_t(gz) * size_t(gridWidth_) + size_t(gx)] != 0;
}

void Minimap::SampleStrips(Vec3 centre, float yaw, float diameter) {
  // Remembers what the strips were made from; OnGui compares against it to decide whether they
  // still hold.
  stripsFor_ = {centre, yaw, diameter, range, cellMetres, gridVersion_};
  strips_.clear();
  // The map's own grid of cells, sampled in the turned frame; a row's neighbouring building cells
  // make one strip. Cells whose centre is outside the disc are left out.
  float half = diameter / 2, scale = half / range;
  float cellPixels = cellMetres * scale;
  // At 200 pixels for a range of 50 metres, 2-metre cells are 4 pixels wide and 50 of them cross
  // the map.
  int cells = int(std::ceil(diameter / cellPixels));
  // The map's axes in world space, undoing the split in ToScreen. `py` grows downward, hence the
  // minus sign where the world point is formed.
  Vec3 up{std::sin(yaw), 0, std::cos(yaw)}, right{std::cos(yaw), 0, -std::sin(yaw)};
  for (int row = 0; row < cells; ++row) {
    float py = (row + 0.5f) * cellPixels - half;
    int runStart = -1;
    // One column past the end, where `solid` is false, so a run touching the last column is closed
    // as well.
    for (int col = 0; col <= cells; ++col) {
      float px = (col + 0.5f) * cellPixels - half;
      bool inDisc = px * px + py * py <= (half - 2) * (half - 2);
      Vec3 world = centre + right * (px / scale) + up * (-py / scale);
      bool solid = col < cells && inDisc && Building(world.x, world.z);
      if (solid && runStart < 0) runStart = col;
      if (!solid && runStart >= 0) {
        // Relative to the map's corner, so moving the map on screen needs no new sampling. With
        // 4-pixel cells, columns 3 to 5 make a strip at x 12, 12 wide.
        strips_.push_back(
            {runStart * cellPixels, row * cellPixels, (col - runStart) * cellPixels, cellPixels});
        runStart = -1;
      }
    }
  }
}

void Minimap::OnGui() {
  Transform* hero = Target();
  const Placement placement = Place();
  const auto [at, diameter] = placement;
  // The divisions by `range` and by the cell size further on need these to be positive.
  if (!hero || diameter <= 0 || range <= 0 || cellMetres <= 0) return;
  for (const Ref<GameObject>& panel : coveredBy)
    if (panel && panel->ActiveInHierarchy()) return;
  Vec3 centre = hero->Position();
  float yaw = ViewYaw(*hero);
  float half = diameter / 2, scale = half / range;
  // The arrow and icons are sized for a 200-pixel map and follow the map's own scale.
  const float k = diameter / 200;
  const float rim = 3 * k;
  // The sprites are found once; drawing them is then only the draw list's work.
  LoadSprites();
  // The rim is a slightly larger disc, and the ground drawn over it leaves only the ring visible.
  Gui::DrawTexture({at.x - rim, at.y - rim, diameter + 2 * rim, diameter + 2 * rim}, sprites_.round, kRim);
  Gui::DrawTexture({at.x, at.y, diameter, diameter}, sprites_.round, kGround);

  // Buildings, sampled again only once the hero has moved or turned by a tenth of a pixel.
  const StripsFor& last = stripsFor_;
  constexpr float kStillPixels = 0.1f;
  // Compared with the last sampling and not the last frame, so slow drift adds up until it
  // triggers one. Turning is measured at the rim: with a half width of 100 pixels, 0.1 pixel is
  // 0.001 radians. std::remainder keeps a step across the pi boundary small instead of nearly a
  // full turn.
  bool still = last.grid == gridVersion_ && last.diameter == diameter && last.range == range &&
               last.cellMetres == cellMetres && Distance(last.centre, centre) * scale < kStillPixels &&
               std::fabs(std::remainder(yaw - last.yaw, 2 * kPi)) * half < kStillPixels;
  if (!still) SampleStrips(centre, yaw, diameter);
  for (const GuiRect& strip : strips_)
    Gui::DrawTexture({at.x + strip.x, at.y + strip.y, strip.width, strip.height}, sprites_.white, kBuilding);

  // The hero's arrow: its heading relative to the map's up, from the pre-turned sprites.
  Vec3 f = hero->Forward();
  float relative = std::atan2(f.x, f.z) - yaw;
  // Rounds to the nearest pre-turned sprite. If there were 36 headings, a quarter turn to the left
  // would give -9, which the next line brings to 27.
  int heading = int(std::lround(relative / (2 * kPi) * kArrowHeadings)) % kArrowHeadings;
  if (heading < 0) heading += kArrowHeadings;
  Gui::DrawTexture({at.x + half - kArrowPixels * k / 2, at.y + half - kArrowPixels * k / 2, kArrowPixels * k,
                    kArrowPixels * k},
                   sprites_.arrows[size_t(heading)]);

  // Icons over the arrow, so an enemy at arm's length still shows.
  GatherIcons(*hero, placement, icons_);
  for (const ShownIcon& icon : icons_) {
    float pixels = k * (icon.icon == MinimapIcon::Enemy ? kDotPixels
                        : icon.icon == MinimapIcon::Car ? kCarPixels
                                                        : kMarkerPixels);
    // Cars are drawn as squares from the white sprite, the other icons as discs; the colour is
    // applied as a tint.
    const Texture* sprite = icon.icon == MinimapIcon::Car ? sprites_.white : sprites_.round;
    Gui::DrawTexture({icon.screen.x - pixels / 2, icon.screen.y - pixels / 2, pixels, pixels}, sprite,
                     IconColor(icon.icon));
  }
}

void Minimap::Describe(ClassInfo<Minimap>& c) {
  c.Inherit<Behaviour>()
      .Field("target", &Minimap::target)
      .Field("carEntry", &Minimap::carEntry)
      .Field("targetTag", &Minimap::targetTag)
      .Field("view", &Minimap::view)
      .Field("range", &Minimap::range)
      .Field("corner", &Minimap::corner)
      .Field("size", &Minimap::size)
      .Field("cellMetres", &Minimap::cellMetres)
      .Field("buildingMinHeight", &Minimap::buildingMinHeight)
      .Field("coveredBy", &Minimap::coveredBy)
      .Field("pinEnemies", &Minimap::pinEnemies)
      .Op("Rebuild", &Minimap::BuildGrid);
}
REGISTER_CLASS(Minimap);
