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

const GameObject* KitBullet::Shooter() {
  const Transform* t = muzzle ? muzzle.Get() : &GetTransform();
  while (t->Parent()) t = t->Parent();
  return &t->GetGameObject();
}

Vec3 KitBullet::AimDirection() {
  const Transform& from = muzzle ? *muzzle : GetTransform();
  Vec3 origin = from.Position();
  Vec3 facing = Shooter()->GetTransform().Forward();
  facing = Vec3{facing.x, 0, facing.z}.Normalized();
  if (facing.LengthSquared() < 0.5f) facing = from.Forward();
  float cosLimit = std::cos(coneDegrees * kDegToRad);
  Vec3 best = facing;
  float bestDistance = range;
  for (GameObject* object : Runtime::Get().AllObjects()) {
    if (object->IsDestroyPending() || !object->ActiveInHierarchy() || !object->CompareTag(targetTag))
      continue;
    Vec3 to = object->GetTransform().Position() + Vec3::Up() * aimHeight - origin;
    float distance = to.Length();
    if (distance < 1e-3f || distance > bestDistance) continue;
    Vec3 flat = Vec3{to.x, 0, to.z}.Normalized();
    if (Dot(flat, facing) < cosLimit) continue;
    best = to / distance;
    bestDistance = distance;
  }
  return best;
}

bool KitBullet::Fire() {
  if (!IsActiveAndEnabled() || fireRate <= 0) return false;
  double now = Time::GameTime();
  if (now - lastShot_ < 1.0 / fireRate) return false;
  lastShot_ = now;

  const Transform& from = muzzle ? *muzzle : GetTransform();
  Vec3 origin = from.Position();
  Vec3 direction = AimDirection();
  bool hit = WorldProbe::Raycast(origin, direction, range, Shooter(), hit_);
  Vec3 end = hit ? hit_.point : origin + direction * range;

  if (muzzleFlash) muzzleFlash->Play();
  if (fireSound) fireSound->Play();
  if (tracer) {
    float length = Distance(origin, end);
    tracer->SetPositionAndRotation((origin + end) * 0.5f, Quat::LookRotation(direction));
    tracer->SetLocalScale({kTracerWidth, kTracerWidth, length});
    tracer->GetGameObject().SetActive(true);
    StartSequence(HideTracer());
  }
  if (!hit) {
    hit_ = RaycastHit{};
    return true;
  }
  if (hitSpark) {
    hitSpark->GetTransform().SetPosition(hit_.point);
    hitSpark->Play();
  }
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
