/*
 * Moves the player between an on-foot hero and a car, with car_ and driver_ holding who drives
 * what in between. EnterNearest picks a car through CarInReach and passes it to PlayerEntered;
 * ExitCar passes the driven one to PlayerExited, which needs a place from ExitSpot before it
 * changes anything. Both directions switch the car's input flag, the control set, the cameras, the
 * engine sound and the widgets, and invoke their event last. Update only keeps the enter button in
 * step with what is in reach.
 */
#include "platform/kits/car_entry.h"

#include <cmath>

#include "platform/kits/car_camera.h"
#include "platform/kits/car_engine_sound.h"
#include "platform/kits/follow_camera.h"
#include "platform/kits/world_probe.h"
#include "platform/physics.h"

namespace {
constexpr std::string_view kTag = "CarEntry";
constexpr float kDoorGap = 0.25f;    // metres between the car's side and the hero's capsule
constexpr float kProbeAbove = 1.5f;  // how high above the car's base the ground search starts
constexpr float kProbeDepth = 4.0f;

// The car's footprint: half extents and centre of its body's box, car frame.
struct Footprint {
  Vec3 half{1, 0.75f, 2.25f};
  Vec3 centre;
};

// Size and centre are multiplied by the car's world scale; a car without a box collider keeps the
// default 2 by 1.5 by 4.5 outline.
Footprint FootprintOf(const CarController& car) {
  Footprint f;
  if (auto* box = car.GetGameObject().GetComponent<BoxCollider>()) {
    Vec3 scale = car.GetTransform().LossyScale();
    f.half = Scale(box->size, scale) * 0.5f;
    f.centre = Scale(box->center, scale);
  }
  return f;
}

struct Capsule {
  float radius = 0.4f;
  float height = 1.8f;
};

// The radius takes the larger of the x and z scales, so an unevenly scaled hero is measured at its
// widest.
Capsule CapsuleOf(const GameObject& hero) {
  Capsule c;
  if (auto* body = hero.GetComponent<CharacterController>()) {
    Vec3 s = hero.GetTransform().LossyScale();
    c.radius = body->radius * std::max(std::fabs(s.x), std::fabs(s.z));
    c.height = body->height * std::fabs(s.y);
  }
  return c;
}

void SetShown(const std::vector<Ref<GameObject>>& objects, bool shown) {
  for (const Ref<GameObject>& o : objects)
    if (o) o->SetActive(shown);
}
}  // namespace

// While someone drives, the answer is driver_: that object is inactive then, and the tag search
// accepts only active ones.
GameObject* CarEntry::Hero() const {
  if (driver_) return driver_.Get();
  if (hero) return hero.Get();
  for (GameObject* o : Runtime::Get().FindAllWithTag(heroTag))
    if (o->ActiveInHierarchy() && !o->IsDestroyPending() && o->GetComponent<CharacterController>()) return o;
  return nullptr;
}

void CarEntry::Start() { SetShown(carWidgets, false); }

void CarEntry::Update() {
  if (enterButton) {
    bool offer = !InCar() && CarInReach();
    if (enterButton->ActiveSelf() != offer) enterButton->SetActive(offer);
  }
}

CarController* CarEntry::CarInReach() const {
  GameObject* h = Hero();
  if (!h || !h->ActiveInHierarchy() || InCar()) return nullptr;
  CarController* best = nullptr;
  float bestDistance = reach;
  for (GameObject* o : Runtime::Get().FindAllWithTag(carTag)) {
    auto* car = o->GetComponent<CarController>();
    if (!car || !car->IsActiveAndEnabled() || !car->IsStanding()) continue;
    Footprint f = FootprintOf(*car);
    Vec3 local = car->GetTransform().InverseTransformPoint(h->GetTransform().Position()) - f.centre;
    // Distance on the ground to the outline, each axis counting 0 within it. A hero 2 to the side
    // of the centre, with half width 1 and radius 0.4, is at 2 - 1 - 0.4 = 0.6. A car at exactly
    // `reach` still counts.
    float dx = std::max(0.0f, std::fabs(local.x) - f.half.x),
          dz = std::max(0.0f, std::fabs(local.z) - f.half.z);
    float distance = std::sqrt(dx * dx + dz * dz) - CapsuleOf(*h).radius;
    if (distance <= bestDistance) best = car, bestDistance = distance;
  }
  return best;
}

// Does not check reach or whether the car stands; CarInReach does that for EnterNearest, and other
// callers must decide for themselves.
bool CarEntry::PlayerEntered(GameObject& heroObject, CarController& car) {
  if (car_.Get() == &car) return false;  // already driving it
  if (!car_ && !heroObject.ActiveInHierarchy()) return false;
  // Going straight from one car to another, the hero is already out of play, so driver_ stays and
  // only the old car is released.
  if (CarController* previous = car_.Get()) {
    previous->controlled = false;
    previous->Park();
  } else {
    driver_ = &heroObject;
    heroObject.SetActive(false);
  }
  car_ = &car;
  car.controlled = true;
  car.handbrake = false;
  if (PlayerControls* input = controls ? controls.Get() : PlayerControls::Current())
    input->controlSet = carSet;
  if (heroCamera) heroCamera->SetEnabled(false);
  if (carCamera) {
    carCamera->target = &car.GetTransform();
    carCamera->SetEnabled(true);
    carCamera->Snap();
  }
  if (auto* sound = car.GetGameObject().GetComponent<CarEngineSound>()) sound->StartEngine();
  ShowControls(true);
  onEntered.Invoke();
  return true;
}

bool CarEntry::ExitSpot(const CarController& car, const GameObject& heroObject, Vec3& spot) const {
  Footprint f = FootprintOf(car);
  Capsule body = CapsuleOf(heroObject);
  const Transform& t = car.GetTransform();
  // With the default sizes the hero's centre stands 1 + 0.4 + 0.25 = 1.65 to the side, or 2.25 +
  // 0.4 + 0.25 = 2.9 to the front or back.
  float side = f.half.x + body.radius + kDoorGap, end = f.half.z + body.radius + kDoorGap;
  // The driver's door first (left), then the far door, behind, in front, and a step further out.
  const Vec3 tries[] = {{-side, 0, 0.3f}, {side, 0, 0.3f},         {0, 0, -end},
                        {0, 0, end},      {-side - 1.5f, 0, 0.3f}, {side + 1.5f, 0, 0.3f}};
  const GameObject* self = &car.GetGameObject();
  Vec3 middle = t.TransformPoint(f.centre);
  for (Vec3 local : tries) {
    Vec3 beside = t.TransformPoint(local + Vec3{f.centre.x, 0, f.centre.z});
    // Starting 1.5 above the car's base and reaching 4 down, the ray finds ground from 1.5 above
    // that base to 2.5 below it; a deeper drop is no exit.
    Vec3 from{beside.x, t.Position().y + kProbeAbove, beside.z};
    RaycastHit ground;
    if (!WorldProbe::Raycast(from, Vec3{0, -1, 0}, kProbeDepth, self, ground)) continue;
    Vec3 feet = ground.point;
    bool blocked = false;
    // Three spheres stand in for the capsule. At radius 0.4 and height 1.8 their centres are 0.45,
    // 0.9 and 1.4 up, covering 0.05 to 1.8; the 0.05 keeps the lowest one off the ground it stands
    // on.
    for (float y : {body.radius + 0.05f, body.height * 0.5f, body.height - body.radius})
      blocked = blocked || WorldProbe::SphereBlocked(feet + Vec3::Up() * y, body.radius, &heroObject);
    if (blocked) continue;
    // The hero steps out through the door, not through whatever stands beside the car.
    Vec3 chest = feet + Vec3::Up() * (body.height * 0.5f);
    // Level line from above or below the car's middle to the hero's chest, so the ray that follows
    // runs at chest height.
    Vec3 way = chest - Vec3{middle.x, chest.y, middle.z};
    RaycastHit wall;
    if (way.Length() > 0.01f && WorldProbe::Raycast(chest - way, way.Normalized(), way.Length(), self, wall))
      continue;
    spot = feet;
    return true;
  }
  return false;
}

bool CarEntry::PlayerExited(CarController& car) {
  if (car_.Get() != &car) return false;
  GameObject* h = driver_.Get();
  Vec3 spot;
  // Tested before any state changes, so a refused exit leaves the hero driving and can be tried
  // again. If the hero object no longer exists, the car is still released and nobody is placed.
  if (h && !ExitSpot(car, *h, spot)) {
    Log::Warning(kTag, "no free ground beside " + car.GetGameObject().Name() + "; the hero stays in");
    return false;
  }
  car.controlled = false;
  car.Park();
  car_ = nullptr;
  driver_ = nullptr;
  if (auto* sound = car.GetGameObject().GetComponent<CarEngineSound>()) sound->StopEngine();
  if (PlayerControls* input = controls ? controls.Get() : PlayerControls::Current())
    input->controlSet = onFootSet;
  if (h) {
    // Flattened so that a car on a slope does not leave the hero tilted; a car pointing straight
    // up or down has no level heading and gives the identity rotation.
    Vec3 facing = car.GetTransform().Forward();
    facing.y = 0;
    // Placed before being activated, so the hero is not in play at the spot where it got in.
    h->GetTransform().SetPositionAndRotation(
        spot, facing.Length() > 0.01f ? Quat::LookRotation(facing.Normalized()) : Quat::Identity());
    h->SetActive(true);
  }
  if (carCamera) carCamera->SetEnabled(false);
  if (heroCamera) {
    heroCamera->SetEnabled(true);
    heroCamera->SetYaw(car.GetTransform().EulerAngles().y);
    heroCamera->Snap();
  }
  ShowControls(false);
  onExited.Invoke();
  return true;
}

void CarEntry::EnterNearest() {
  GameObject* h = Hero();
  // CarInReach returns null while driving, so this cannot swap one car for another.
  if (CarController* car = CarInReach(); car && h) PlayerEntered(*h, *car);
}

void CarEntry::ExitCar() {
  // The standing test is made here and not in PlayerExited, so a direct call to that one can also
  // end a drive in motion.
  if (CarController* car = car_.Get(); car && car->IsStanding()) PlayerExited(*car);
}

void CarEntry::ToggleCar() {
  if (InCar())
    ExitCar();
  else
    EnterNearest();
}

void CarEntry::ShowControls(bool inCar) {
  // The level decides which on-foot buttons it offers (fists or a gun): leave them as found.
  if (inCar) {
    onFootShown_.clear();
    for (const Ref<GameObject>& o : onFootWidgets) onFootShown_.push_back(o && o->ActiveSelf());
    SetShown(onFootWidgets, false);
  } else {
    // Bounded by both lists, since the widget list may have changed length since entry; with
    // nothing recorded, nothing is restored.
    for (size_t i = 0; i < onFootShown_.size() && i < onFootWidgets.size(); ++i)
      if (onFootWidgets[i]) onFootWidgets[i]->SetActive(onFootShown_[i]);
  }
  SetShown(carWidgets, inCar);
  // On the way out the button is left to Update, which shows it again if a car is in reach.
  if (enterButton && inCar) enterButton->SetActive(false);
}

void CarEntry::Describe(ClassInfo<CarEntry>& c) {
  c.Inherit<Behaviour>()
      .Field("hero", &CarEntry::hero)
      .Field("heroTag", &CarEntry::heroTag)
      .Field("carTag", &CarEntry::carTag)
      .Field("controls", &CarEntry::controls)
      .Field("onFootSet", &CarEntry::onFootSet)
      .Field("carSet", &CarEntry::carSet)
      .Field("heroCamera", &CarEntry::heroCamera)
      .Field("carCamera", &CarEntry::carCamera)
      .Field("reach", &CarEntry::reach)
      .Field("onFootWidgets", &CarEntry::onFootWidgets)
      .Field("carWidgets", &CarEntry::carWidgets)
      .Field("enterButton", &CarEntry::enterButton)
      .Field("onEntered", &CarEntry::onEntered)
      .Field("onExited", &CarEntry::onExited)
      .Op("EnterNearest", &CarEntry::EnterNearest)
      .Op("ExitCar", &CarEntry::ExitCar)
      .Op("ToggleCar", &CarEntry::ToggleCar)
      .Op("InCar", &CarEntry::InCar);
}
REGISTER_CLASS(CarEntry);
