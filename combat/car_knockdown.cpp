#include "combat/car_knockdown.h"

#include <algorithm>

#include "character/interaction.h"
#include "combat/car_hit_receiver.h"
#include "combat/health_controller.h"
#include "platform/kits/car_controller.h"
#include "platform/physics.h"

namespace {
constexpr float kFlingShare = 0.8f;    // the body starts its slide at this share of the car's speed
constexpr float kMostFling = 10;       // m/s: the fastest slide start
constexpr float kSlideSeconds = 0.6f;  // the slide slows evenly to a stop over this time
constexpr float kChestHeight = 0.9f;   // metres: where the slide looks ahead for walls
constexpr float kLookAhead = 0.45f;    // metres past the step: about a body's radius
constexpr float kBurstHeight = 1.0f;   // metres above the body's feet
}  // namespace

float CarKnockdown::DamageAt(float metresPerSecond) const {
  return metresPerSecond >= knockSpeed ? damagePerSpeed * metresPerSecond : 0;
}

CarController* CarKnockdown::ReadCar() const {
  if (car) return car.Get();
  Interaction* bridge = Interaction::Instance.Get();
  return bridge ? bridge->CurrentCarController() : nullptr;
}

void CarKnockdown::Update() {
  CarController* now = ReadCar();
  if (now != read_.Get()) {
    // Another car (or the first): what it shoved before it was read here is old news.
    read_ = now;
    seen_ = now && !now->RecentShoves().empty() ? now->RecentShoves().back().serial : 0;
  }
  if (now) {
    // The log changes only in the car's physics step, never under this loop.
    for (const CarShove& shove : now->RecentShoves()) {
      if (shove.serial <= seen_) continue;
      seen_ = shove.serial;
      Hit(shove, now->GetGameObject());
    }
  }
  MoveSlides(Time::DeltaTime());
}

void CarKnockdown::Hit(const CarShove& shove, GameObject& carObject) {
  Collider* collider = shove.body.Get();
  if (!collider || shove.speed < knockSpeed) return;  // a brush: the shove was all
  GameObject& body = collider->GetGameObject();
  if (!body.CompareTag("Enemy") || RecentlyHit(body)) return;
  HealthController* health = body.GetComponent<HealthController>();
  if (!health || health->isPlayer || health->isDead) return;
  health->HealthDeduct(DamageAt(shove.speed));
  for (const auto& component : body.Components()) {
    if (component->IsDestroyPending()) continue;
    if (auto* receiver = dynamic_cast<CarHitReceiver*>(component.get()))
      receiver->KnockedDownByCar(downSeconds);
  }
  slides_.push_back({&body, &carObject, shove.along * std::min(shove.speed * kFlingShare, kMostFling)});
  Vec3 at = body.GetTransform().Position();
  if (AudioSource* sound = thud.Get()) {
    sound->GetTransform().SetPosition(at);
    sound->Play();
  }
  if (!burst.Empty()) ParticleEffect::PlayAt(burst, at + Vec3{0, kBurstHeight, 0});
}

bool CarKnockdown::RecentlyHit(const GameObject& body) const {
  return std::any_of(slides_.begin(), slides_.end(), [&](const Slide& s) { return s.body.Get() == &body; });
}

void CarKnockdown::MoveSlides(float dt) {
  for (Slide& slide : slides_) {
    GameObject* body = slide.body.Get();
    float before = slide.age;
    slide.age += dt;
    if (!body || before >= kSlideSeconds) continue;
    // Even slowing: the distance covered is the mean of the speeds at both ends of the frame.
    float after = std::min(slide.age, kSlideSeconds);
    float share = 1 - (before + after) / (2 * kSlideSeconds);
    Vec3 step = slide.velocity * (share * (after - before));
    Transform& t = body->GetTransform();
    if (auto* character = body->GetComponent<CharacterController>()) {
      character->Move(step);
      continue;
    }
    // A kinematic body goes through walls when placed: stop the slide at the first one ahead.
    Vec3 from = t.Position() + Vec3{0, kChestHeight, 0};
    float length = step.Length();
    RaycastHit hit;
    if (length > 1e-5f &&
        Physics::Raycast(from, step * (1 / length), hit, length + kLookAhead, kAllLayers,
                         TriggerQuery::Ignore) &&
        hit.collider && &hit.collider->GetGameObject() != body &&
        !(slide.car && hit.collider->GetTransform().IsChildOf(&slide.car->GetTransform()))) {
      slide.age = kSlideSeconds;
      continue;
    }
    t.SetPosition(t.Position() + step);
  }
  // A knocked body is hit again only once it is up: the car may brush it more than once as it passes.
  float quiet = std::max(kSlideSeconds, downSeconds);
  std::erase_if(slides_, [&](const Slide& s) { return s.age >= quiet || !s.body; });
}

void CarKnockdown::Describe(ClassInfo<CarKnockdown>& c) {
  c.Inherit<Behaviour>()
      .Field("car", &CarKnockdown::car)
      .Field("knockSpeed", &CarKnockdown::knockSpeed)
      .Field("damagePerSpeed", &CarKnockdown::damagePerSpeed)
      .Field("downSeconds", &CarKnockdown::downSeconds)
      .Field("thud", &CarKnockdown::thud)
      .Field("burst", &CarKnockdown::burst);
}
REGISTER_CLASS(CarKnockdown);
