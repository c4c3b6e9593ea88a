// CarKnockdown: what a car does to the enemies it runs into. The car kit shoves every walking body
// out of its path; at or above `knockSpeed` this turns a shove into a hit: the enemy loses health in
// proportion to the car's speed (through its HealthController, so a kill at speed is counted as any
// other), is knocked down and flung a little along the car's path, with a thud and a burst. Below
// that speed the body is only shoved aside. The hero and his own body are never hurt this way.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/kits/car_shoves.h"
#include "platform/rendering.h"

class CarController;

class CarKnockdown : public Behaviour {
 public:
  Ref<CarController> car;    // empty: the car of the level's car-entry bridge (the hero's)
  float knockSpeed = 4.5f;   // m/s: slower than this a car only shoves a body aside
  float damagePerSpeed = 6;  // health taken per m/s of the car's speed at the hit
  float downSeconds = 1.6f;  // how long a knocked-down enemy lies before it gets up
  Ref<AudioSource> thud;     // played at each hit
  TemplateAsset burst;       // an effect played at each hit (optional)

  void Update() override;
  static void Describe(ClassInfo<CarKnockdown>& c);

  // How much a hit at `metresPerSecond` takes off an enemy: 0 below the knock speed.
  float DamageAt(float metresPerSecond) const;

 private:
  CarController* ReadCar() const;
  void Hit(const CarShove& shove, GameObject& car);
  bool RecentlyHit(const GameObject& body) const;  // knocked down and not yet up
  void MoveSlides(float dt);

  // A knocked body carried on along the car's path, slowing to a stop; kept until it is up again.
  struct Slide {
    Ref<GameObject> body;
    Ref<GameObject> car;  // never a wall to the slide
    Vec3 velocity;        // m/s at the start
    float age = 0;        // seconds since the hit
  };
  std::vector<Slide> slides_;
  Ref<CarController> read_;  // the car whose log `seen_` counts in
  uint64_t seen_ = 0;        // the serial of the last shove read
};
