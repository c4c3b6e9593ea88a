// Delivering a physics step's reports: trigger enter, stay and exit and collision enter, to the
// listening behaviours of both objects, skipping what a hook of the step has destroyed.
#include <vector>

#include "platform/game_object.h"
#include "platform/physics_system.h"

namespace {
bool TakesPart(const Behaviour* b) { return b && !b->IsDestroyPending() && b->IsActiveAndEnabled(); }
}  // namespace

const std::vector<Behaviour*>& PhysicsSystem::ListenersOf(Collider& c) {
  GameObject& object = c.GetGameObject();
  // Components are freed only at the end of a frame, and that changes the object's version, so
  // the kept pointers are valid whenever the version still matches.
  uint64_t version = object.ComponentsVersion() + 1;
  if (c.listenersVersion_ != version) {
    c.listenersVersion_ = version;
    c.listeners_.clear();
    for (const auto& component : object.Components()) {
      auto* b = GameObject::CastComponent<Behaviour>(component.get());
      // Classes that leave every contact hook as it is have nothing to hear.
      const ClassInfoBase* info = b ? b->InfoIfSet() : nullptr;
      if (b && (!info || (info->hookMask & kHookContacts))) c.listeners_.push_back(b);
    }
  }
  return c.listeners_;
}

template <class F>
void PhysicsSystem::SendToObject(Collider& c, const char* name, F hook) {
  GameObject& object = c.GetGameObject();
  if (object.IsDestroyPending() || !object.ActiveInHierarchy()) return;
  // Hooks may add or remove components; what is added hears from the next report on, what is
  // removed is only marked here and fails TakesPart.
  const std::vector<Behaviour*>& listeners = ListenersOf(c);
  for (size_t i = 0; i < listeners.size(); ++i) {
    Behaviour* b = listeners[i];
    if (!TakesPart(b)) continue;
    Runtime::Get().Guard(*b, name, [&] { hook(*b); });
  }
}

Collider* PhysicsSystem::ReportedCollider(phys::BodyId body) const {
  // Reports name only live bodies, and a body's slot is cleared when its collider lets it go.
  return body.index < byBodyIndex_.size() ? byBodyIndex_[body.index] : nullptr;
}

bool PhysicsSystem::BothHear(Collider* a, Collider* b) {
  return a && b && !a->IsDestroyPending() && !b->IsDestroyPending();
}

template <class F>
void PhysicsSystem::SendBothWays(Collider& a, Collider& b, const char* name, F hook) {
  SendToObject(a, name, [&](Behaviour& x) { hook(x, b); });
  // A hook of the first object may have destroyed either; then the second hears nothing.
  if (!BothHear(&a, &b)) return;
  SendToObject(b, name, [&](Behaviour& x) { hook(x, a); });
}

void PhysicsSystem::Deliver() {
  phys::Report r;
  while (world_->NextReport(r)) {
    Collider* a = ReportedCollider(r.a);
    Collider* b = ReportedCollider(r.b);
    // An object destroyed by an earlier hook of this step hears no more and is not heard of.
    if (!BothHear(a, b)) continue;
    switch (r.kind) {
      case phys::ReportKind::TriggerEnter:
        SendBothWays(*a, *b, "OnTriggerEnter",
                     [](Behaviour& x, Collider& other) { x.OnTriggerEnter(other); });
        // The first step of an overlap is a step of overlap like the others: it stays too.
        if (BothHear(a, b))
          SendBothWays(*a, *b, "OnTriggerStay",
                       [](Behaviour& x, Collider& other) { x.OnTriggerStay(other); });
        break;
      case phys::ReportKind::TriggerStay:
        SendBothWays(*a, *b, "OnTriggerStay", [](Behaviour& x, Collider& other) { x.OnTriggerStay(other); });
        break;
      case phys::ReportKind::TriggerExit:
        SendBothWays(*a, *b, "OnTriggerExit", [](Behaviour& x, Collider& other) { x.OnTriggerExit(other); });
        break;
      case phys::ReportKind::CollisionEnter: {
        Collision toA{Ref<Collider>(b), b->AttachedRigidbody(), r.relativeVelocity, r.point, r.normal};
        Collision toB{Ref<Collider>(a), a->AttachedRigidbody(), -r.relativeVelocity, r.point, -r.normal};
        SendToObject(*a, "OnCollisionEnter", [&](Behaviour& x) { x.OnCollisionEnter(toA); });
        if (BothHear(a, b))
          SendToObject(*b, "OnCollisionEnter", [&](Behaviour& x) { x.OnCollisionEnter(toB); });
        break;
      }
    }
  }
}
