/*
 * Fires a ray weapon: Update asks the controls for the fire action and calls Fire, which scene
 * wiring can also call as an op. A shot runs in a fixed order: rate check, choice of target,
 * turning the shooter, ray, effects, then listeners. The aim helpers read the transforms afresh at
 * each call, so they see the turn made mid-shot. Fire takes no health itself; it only records the
 * hit and invokes onHit.
 */
#include "platform/kits/kit_bullet.h"

#include <cmath>

#include "platform/kits/world_probe.h"

namespace {
constexpr float kTracerSeconds = 0.06f;
constexpr float kTracerWidth = 0.03f;

KitBullet* reporting = nullptr;
void ResetReporting() { reporting = nullptr; }
REGISTER_RUN_STATICS(ResetReporting);
}  // namespace

KitBullet* KitBullet::Reporting() { return reporting; }

// The topmost parent counts, so a character parented under another object would make that object
// the shooter.
GameObject& KitBullet::Shooter() {
  Transform* t = muzzle ? muzzle.Get() : &GetTransform();
  while (t->Parent()) t = t->Parent();
  return t->GetGameObject();
}

// With the root at (2, 0, 3) and the muzzle at (2.4, 1.4, 3.6) the shot starts at (2, 1.4, 3).
Vec3 KitBullet::Eye() {
  Vec3 centre = Shooter().GetTransform().Position();
  float height = (muzzle ? *muzzle : GetTransform()).Position().y;
  return {centre.x, height, centre.z};
}

Vec3 KitBullet::Facing() {
  Vec3 facing = Shooter().GetTransform().Forward();
  facing = Vec3{facing.x, 0, facing.z};
  if (facing.LengthSquared() < 1e-6f) return (muzzle ? *muzzle : GetTransform()).Forward();
  return facing.Normalized();
}

// The cone points at this bullet's own downBools, so it must not outlive the bullet.
AimCone KitBullet::Cone() const { return AimCone{targetTag, range, coneDegrees, aimHeight, &downBools}; }

GameObject* KitBullet::AimTarget() { return AimAssist::NearestTarget(Eye(), Facing(), Cone(), &Shooter()); }

Vec3 KitBullet::DirectionFrom(Vec3 eye, const GameObject* target) {
  if (!target) return Facing();
  Vec3 to = AimAssist::AimPoint(*target, Cone()) - eye;
  return to.LengthSquared() > 1e-6f ? to.Normalized() : Facing();
}

Vec3 KitBullet::AimDirection() { return DirectionFrom(Eye(), AimTarget()); }

bool KitBullet::Fire() {
  if (!IsActiveAndEnabled() || fireRate <= 0) return false;
  double now = Time::GameTime();
  // At a fireRate of 4 this asks for 0.25 s between shots. lastShot_ starts far in the past, so
  // the first shot need not wait, and a refused call leaves it alone, so repeated tries do not
  // delay the next shot.
  if (now - lastShot_ < 1.0 / fireRate) return false;
  lastShot_ = now;

  // The shooter squares up to its target first, so the flash and the tracer leave the turned muzzle.
  GameObject* target = AimTarget();
  if (target) AimAssist::TurnToward(Shooter().GetTransform(), target->GetTransform().Position());
  Vec3 eye = Eye();
  Vec3 direction = DirectionFrom(eye, target);
  bool hit = WorldProbe::Raycast(eye, direction, range, &Shooter(), hit_);
  Vec3 origin = (muzzle ? *muzzle : GetTransform()).Position();
  Vec3 end = hit ? hit_.point : eye + direction * range;

  if (muzzleFlash) muzzleFlash->Play();
  if (fireSound) fireSound->Play();
  if (tracer) {
    float length = Distance(origin, end);
    Vec3 along = length > 1e-3f ? (end - origin) / length : direction;
    // Centred midway and scaled to the full length: from z 0 to z 10 it sits at 5 with a z scale
    // of 10, which suits a streak one unit long around its origin.
    tracer->SetPositionAndRotation((origin + end) * 0.5f, Quat::LookRotation(along));
    tracer->SetLocalScale({kTracerWidth, kTracerWidth, length});
    tracer->GetGameObject().SetActive(true);
    StartSequence(HideTracer());
  }
  if (!hit) {
    // A miss empties the record, so Hit() describes the latest shot; it still counts as fired.
    hit_ = RaycastHit{};
    return true;
  }
  if (hitSpark) {
    hitSpark->GetTransform().SetPosition(hit_.point);
    hitSpark->Play();
  }
  // Put back afterwards instead of cleared: if a listener makes a second bullet fire, Reporting()
  // names that one during its own listeners and this one again after.
  KitBullet* outer = reporting;
  reporting = this;
  onHit.Invoke();
  reporting = outer;
  return true;
}

Sequence KitBullet::HideTracer() {
  co_await Wait(kTracerSeconds);
  if (tracer) tracer->GetGameObject().SetActive(false);
}

void KitBullet::Update() {
  PlayerControls* input = controls ? controls.Get() : PlayerControls::Current();
  if (input && input->Triggered(fireAction)) Fire();
}

void KitBullet::Describe(ClassInfo<KitBullet>& c) {
  c.Inherit<Behaviour>()
      .Field("muzzle", &KitBullet::muzzle)
      .Field("fireRate", &KitBullet::fireRate)
      .Field("maxDamage", &KitBullet::maxDamage)
      .Field("range", &KitBullet::range)
      .Field("coneDegrees", &KitBullet::coneDegrees)
      .Field("targetTag", &KitBullet::targetTag)
      .Field("aimHeight", &KitBullet::aimHeight)
      .Field("downBools", &KitBullet::downBools)
      .Field("fireAction", &KitBullet::fireAction)
      .Field("controls", &KitBullet::controls)
      .Field("muzzleFlash", &KitBullet::muzzleFlash)
      .Field("hitSpark", &KitBullet::hitSpark)
      .Field("tracer", &KitBullet::tracer)
      .Field("fireSound", &KitBullet::fireSound)
      .Field("onHit", &KitBullet::onHit)
      .Op("Fire", &KitBullet::Fire);
}
REGISTER_CLASS(KitBullet);
