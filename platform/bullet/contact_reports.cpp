// Turning Bullet's contact manifolds into trigger enter/stay/exit and collision-enter reports.
//
// After each step every manifold with points names a touching pair. Pairs are de-duplicated and
// sorted by their handles, then compared with the previous step's sorted pairs: new ones enter,
// kept ones stay (triggers), missing ones exit (triggers). Sorting makes the order of reports
// depend only on the handles, not on how Bullet happened to store its pairs.
#include <algorithm>

#include "platform/bullet/world_impl.h"

namespace phys {

namespace {
bool IsTriggerObject(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Whether any point of the manifold is at or inside the surfaces; manifolds also keep points
// that have just separated, which for a trigger would report an overlap too early or too long.
bool Penetrates(const btPersistentManifold& m) {
  for (int i = 0; i < m.getNumContacts(); ++i)
    if (m.getContactPoint(i).getDistance() <= 0) return true;
  return false;
}

void SortUnique(std::vector<TouchingPair>& pairs) {
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end(),
                          [](const TouchingPair& a, const TouchingPair& b) { return a.SameBodies(b); }),
              pairs.end());
}

// Velocity a body had as the step began, as far as the contact is concerned.
Vec3 VelocityBefore(const BodySlot& slot) {
  if (slot.type == BodyType::Dynamic) return slot.velocityBeforeStep;
  if (slot.type == BodyType::Static) return {};
  return FromBt(slot.body->getLinearVelocity());  // caller-moved: the move made in this step
}
}  // namespace

void World::Impl::GatherReports() {
  reports.clear();
  nextReport = 0;
  newTriggerPairs.clear();
  newContactPairs.clear();

  const int manifoldCount = dispatcher->getNumManifolds();
  for (int i = 0; i < manifoldCount; ++i) {
    const btPersistentManifold& m = *dispatcher->getManifoldByIndexInternal(i);
    if (m.getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    BodyId id0 = IdOf(o0), id1 = IdOf(o1);
    bool flip = id1.Packed() < id0.Packed();
    TouchingPair pair;
    pair.first = flip ? id1.Packed() : id0.Packed();
    pair.second = flip ? id0.Packed() : id1.Packed();
    bool trigger0 = IsTriggerObject(o0), trigger1 = IsTriggerObject(o1);
    if (trigger0 || trigger1) {
      if (!Penetrates(m)) continue;
      bool firstIsTrigger = flip ? trigger1 : trigger0;
      BodyId first = flip ? id1 : id0, second = flip ? id0 : id1;
      pair.trigger = firstIsTrigger ? first : second;
      pair.other = firstIsTrigger ? second : first;
      newTriggerPairs.push_back(pair);
    } else {
      const btManifoldPoint& p = m.getContactPoint(0);
      // Bullet's normal points from body1 to body0; ours from `second` to `first`.
      Vec3 normal = FromBt(p.m_normalWorldOnB);
      pair.normal = flip ? -normal : normal;
      pair.point = FromBt(p.getPositionWorldOnB());
      newContactPairs.push_back(pair);
    }
  }
  SortUnique(newTriggerPairs);
  SortUnique(newContactPairs);

  auto alive = [&](uint64_t packed) {
    uint32_t index = uint32_t(packed);
    return slots[index].live && slots[index].generation == uint32_t(packed >> 32);
  };
  auto triggerReport = [&](ReportKind kind, const TouchingPair& p) {
    Report r;
    r.kind = kind;
    r.a = p.trigger;
    r.b = p.other;
    reports.push_back(r);
  };

  // Trigger pairs: a merge of two sorted lists.
  size_t oldIndex = 0, newIndex = 0;
  while (oldIndex < triggerPairs.size() || newIndex < newTriggerPairs.size()) {
    if (newIndex == newTriggerPairs.size() ||
        (oldIndex < triggerPairs.size() && triggerPairs[oldIndex] < newTriggerPairs[newIndex])) {
      const TouchingPair& gone = triggerPairs[oldIndex++];
      // A destroyed body has left for good: nobody is told about it any more.
      if (alive(gone.first) && alive(gone.second)) triggerReport(ReportKind::TriggerExit, gone);
    } else if (oldIndex == triggerPairs.size() || newTriggerPairs[newIndex] < triggerPairs[oldIndex]) {
      triggerReport(ReportKind::TriggerEnter, newTriggerPairs[newIndex++]);
    } else {
      triggerReport(ReportKind::TriggerStay, newTriggerPairs[newIndex++]);
      ++oldIndex;
    }
  }

  // Contact pairs: only the new ones are reported.
  oldIndex = 0;
  for (const TouchingPair& p : newContactPairs) {
    while (oldIndex < contactPairs.size() && contactPairs[oldIndex] < p) ++oldIndex;
    if (oldIndex < contactPairs.size() && contactPairs[oldIndex].SameBodies(p)) continue;
    Report r;
    r.kind = ReportKind::CollisionEnter;
    r.a = {uint32_t(p.first), uint32_t(p.first >> 32)};
    r.b = {uint32_t(p.second), uint32_t(p.second >> 32)};
    r.point = p.point;
    r.normal = p.normal;
    r.relativeVelocity = VelocityBefore(slots[r.a.index]) - VelocityBefore(slots[r.b.index]);
    reports.push_back(r);
  }

  triggerPairs.swap(newTriggerPairs);
  contactPairs.swap(newContactPairs);
}

bool World::NextReport(Report& out) {
  Impl& w = *impl_;
  while (w.nextReport < w.reports.size()) {
    const Report& r = w.reports[w.nextReport++];
    if (IsValid(r.a) && IsValid(r.b)) {
      out = r;
      return true;
    }
  }
  return false;
}

}  // namespace phys
