// Turning Bullet's contact manifolds into trigger enter/stay/exit and collision-enter reports.
//
// After each step every manifold with points names a touching pair. The pairs touching are kept
// from step to step, sorted by their handles: a pair found again is only marked as seen, so a
// step's work on pairs that persist is one search each and nothing is rebuilt for them. Pairs
// found for the first time enter (de-duplicated, as a body pair may have several manifolds);
// pairs not found part, and triggers report their exit. Sorting makes the order of reports depend
// only on the handles, not on how Bullet happened to store its pairs.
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

// Marks `pair` as seen in `step` if `kept` holds it; true when it does. `seenCount` counts the
// kept pairs seen in this step, each once.
bool MarkSeen(std::vector<TouchingPair>& kept, const TouchingPair& pair, uint64_t step, size_t& seenCount) {
  auto it = std::lower_bound(kept.begin(), kept.end(), pair);
  if (it == kept.end() || !it->SameBodies(pair)) return false;
  if (it->seen != step) {
    it->seen = step;
    ++seenCount;
  }
  return true;
}

// Drops the kept pairs not seen in `step`, calling `parted` on each first; order is kept.
template <class F>
void DropUnseen(std::vector<TouchingPair>& kept, size_t seenCount, uint64_t step, F parted) {
  if (seenCount == kept.size()) return;
  for (const TouchingPair& p : kept)
    if (p.seen != step) parted(p);
  std::erase_if(kept, [step](const TouchingPair& p) { return p.seen != step; });
}

// Adds the pairs that began touching in `step` to the sorted `kept`, calling `began` on each.
template <class F>
void AddBegun(std::vector<TouchingPair>& kept, std::vector<TouchingPair>& begun, uint64_t step, F began) {
  if (begun.empty()) return;
  SortUnique(begun);
  size_t old = kept.size();
  for (TouchingPair& p : begun) {
    p.seen = p.since = step;
    began(p);
    kept.push_back(p);
  }
  std::inplace_merge(kept.begin(), kept.begin() + std::ptrdiff_t(old), kept.end());
}

Report TriggerReport(ReportKind kind, const TouchingPair& p) {
  Report r;
  r.kind = kind;
  r.a = p.trigger;
  r.b = p.other;
  return r;
}

// Velocity a body had as `step` began, as far as the contact is concerned.
Vec3 VelocityBefore(const BodySlot& slot, uint64_t step) {
  if (slot.type == BodyType::Dynamic) return slot.velocityStep == step ? slot.velocityBeforeStep : Vec3{};
  if (slot.type == BodyType::Static) return {};
  return FromBt(slot.body->getLinearVelocity());  // caller-moved: the move made in this step
}
}  // namespace

void World::Impl::GatherReports() {
  const uint64_t step = ++stepCount;
  changes.clear();
  collisions.clear();
  nextChange = nextStay = nextCollision = 0;
  beganTriggers.clear();
  beganContacts.clear();
  size_t triggersSeen = 0, contactsSeen = 0;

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
      if (!Penetrates(m) || MarkSeen(triggerPairs, pair, step, triggersSeen)) continue;
      bool firstIsTrigger = flip ? trigger1 : trigger0;
      BodyId first = flip ? id1 : id0, second = flip ? id0 : id1;
      pair.trigger = firstIsTrigger ? first : second;
      pair.other = firstIsTrigger ? second : first;
      beganTriggers.push_back(pair);
    } else {
      if (MarkSeen(contactPairs, pair, step, contactsSeen)) continue;
      const btManifoldPoint& p = m.getContactPoint(0);
      // Bullet's normal points from body1 to body0; ours from `second` to `first`.
      Vec3 normal = FromBt(p.m_normalWorldOnB);
      pair.normal = flip ? -normal : normal;
      pair.point = FromBt(p.getPositionWorldOnB());
      beganContacts.push_back(pair);
    }
  }

  auto alive = [&](uint64_t packed) {
    uint32_t index = uint32_t(packed);
    return slots[index].live && slots[index].generation == uint32_t(packed >> 32);
  };
  DropUnseen(triggerPairs, triggersSeen, step, [&](const TouchingPair& gone) {
    // A destroyed body has left for good: nobody is told about it any more.
    if (alive(gone.first) && alive(gone.second))
      changes.push_back(TriggerReport(ReportKind::TriggerExit, gone));
  });
  AddBegun(triggerPairs, beganTriggers, step,
           [&](const TouchingPair& p) { changes.push_back(TriggerReport(ReportKind::TriggerEnter, p)); });

  // Contact pairs: only the new ones are reported; the kept ones tell when a pair touches afresh.
  DropUnseen(contactPairs, contactsSeen, step, [](const TouchingPair&) {});
  AddBegun(contactPairs, beganContacts, step, [&](const TouchingPair& p) {
    Report r;
    r.kind = ReportKind::CollisionEnter;
    r.a = {uint32_t(p.first), uint32_t(p.first >> 32)};
    r.b = {uint32_t(p.second), uint32_t(p.second >> 32)};
    r.point = p.point;
    r.normal = p.normal;
    r.relativeVelocity = VelocityBefore(slots[r.a.index], step) - VelocityBefore(slots[r.b.index], step);
    collisions.push_back(r);
  });
}

bool World::NextReport(Report& out) {
  Impl& w = *impl_;
  for (;;) {
    if (w.nextChange < w.changes.size()) {
      out = w.changes[w.nextChange++];
    } else if (w.nextStay < w.triggerPairs.size()) {
      const TouchingPair& p = w.triggerPairs[w.nextStay++];
      if (p.since == w.stepCount) continue;  // it entered in this step
      out = TriggerReport(ReportKind::TriggerStay, p);
    } else if (w.nextCollision < w.collisions.size()) {
      out = w.collisions[w.nextCollision++];
    } else {
      return false;
    }
    if (IsValid(out.a) && IsValid(out.b)) return true;
  }
}

}  // namespace phys
