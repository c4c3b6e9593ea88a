// The physics phase: bodies kept in step with their components, the world stepped, objects of
// dynamic bodies moved, and the step's reports delivered to the behaviours of both objects.
#include "platform/physics_system.h"

#include <algorithm>
#include <string>

#include "platform/base/log.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace {
constexpr const char* kTag = "Physics";
// Metres per fixed step (100 m/s) beyond which a kinematic body's move is a teleport.
constexpr float kLongestKinematicStep = 2.0f;

}  // namespace

namespace {
// The scene's "physics" settings, applied to the world; problems are logged one by one.
void ApplySceneSettings(const Json& settings, PhysicsSystem& system, const std::string& sceneName) {
  phys::World& world = system.World();
  auto it = settings.find("physics");
  if (it == settings.end()) return;
  const Json& physics = *it;
  auto problem = [&](const std::string& what) {
    Log::Error(kTag, "scene " + sceneName + ": settings.physics." + what);
  };
  if (!physics.is_object()) return problem(" must be an object");
  for (auto& [key, value] : physics.items()) {
    if (key == "gravity") {
      if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
          !value[2].is_number())
        problem("gravity must be [x, y, z]");
      else
        world.SetGravity({value[0].get<float>(), value[1].get<float>(), value[2].get<float>()});
    } else if (key == "ignoreLayers") {
      if (!value.is_array()) {
        problem("ignoreLayers must be a list of [layer, layer] pairs");
        continue;
      }
      for (const Json& pair : value) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
            !pair[1].is_number_integer() || pair[0].get<int>() < 0 || pair[0].get<int>() > 31 ||
            pair[1].get<int>() < 0 || pair[1].get<int>() > 31) {
          problem("ignoreLayers entry " + pair.dump() + " is not a pair of layers 0 to 31");
          continue;
        }
        world.SetLayersCollide(pair[0].get<int>(), pair[1].get<int>(), false);
      }
    } else if (key == "queriesHitTriggers") {
      if (!value.is_boolean())
        problem("queriesHitTriggers must be true or false");
      else
        system.queriesHitTriggers = value.get<bool>();
    } else {
      problem(key + " is not a physics setting (gravity, ignoreLayers, queriesHitTriggers)");
    }
  }
}
}  // namespace

REGISTER_SYSTEM(PhysicsSystem);

PhysicsSystem* PhysicsOfRuntime() {
  return Runtime::Exists() ? Runtime::Get().GetSystem<PhysicsSystem>() : nullptr;
}

PhysicsSystem::PhysicsSystem(Runtime& runtime) : runtime_(runtime) {
  phys::WorldSettings settings;
  settings.fixedStep = runtime.Time().fixedDeltaTime;
  world_ = std::make_unique<phys::World>(settings);
  runtime.SetTransformWatcher(this);
}

PhysicsSystem::~PhysicsSystem() {
  if (runtime_.GetTransformWatcher() == this) runtime_.SetTransformWatcher(nullptr);
  // Colliders outliving the system keep no watches on transforms.
  for (Collider* c : resting_.Items())
    if (c) {
      for (Transform* t : c->watched_) t->RemoveWatch();
      c->watched_.clear();
      c->resting_ = false;
    }
}

void PhysicsSystem::OnSceneLoaded(Scene& scene) { ApplySceneSettings(scene.Settings(), *this, scene.Name()); }

void PhysicsSystem::OnLayerChanged(GameObject& object) {
  for (const auto& component : object.Components())
    if (auto* c = GameObject::CastComponent<Collider>(component.get()); c && c->registered_) {
      c->layerChanged_ = true;
      if (c->resting_) Wake(*c);
    }
}

Collider* PhysicsSystem::ColliderOf(phys::BodyId body) const {
  if (body.index >= byBodyIndex_.size() || !world_->IsValid(body)) return nullptr;
  return byBodyIndex_[body.index];
}

Collider::BodyFields PhysicsSystem::BodyFieldsOf(const Rigidbody& rb) {
  return {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.freezeRotation};
}

void PhysicsSystem::RefreshLinks(Collider& c) {
  c.linksValid_ = true;
  c.rigidbody_ = c.AttachedRigidbody();
  c.primary_ = c.rigidbody_ && c.rigidbody_->Primary() == &c;
}

void PhysicsSystem::Register(Collider& c) {
  if (c.registered_) return;
  c.registered_ = true;
  c.needsBody_ = true;
  c.quietSteps_ = 0;
  colliders_.Add(&c);
  anyPending_ = true;
  RelinkPartsOf(c.AttachedRigidbody());  // a sibling may stop being its Rigidbody's primary
}

void PhysicsSystem::Unregister(Collider& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  // Gone for both sides at once: its contacts end without exit reports, as if it never was.
  DropBody(c);
  if (c.resting_) Wake(c);
  colliders_.Remove(&c);
  RelinkPartsOf(c.AttachedRigidbody());  // a sibling may become its Rigidbody's primary
}

void PhysicsSystem::RelinkPartsOf(Rigidbody* rb) {
  // Only the colliders on a Rigidbody's own object can be its primary.
  if (!rb) return;
  for (const auto& component : rb->GetGameObject().Components())
    if (auto* c = GameObject::CastComponent<Collider>(component.get())) {
      c->linksValid_ = false;
      if (c->resting_) Wake(*c);  // the step makes its links again
    }
}

void PhysicsSystem::RebuildBodiesOf(GameObject& object) {
  for (Collider* c : object.GetComponentsInChildren<Collider>(true))
    if (c->registered_) {
      if (c->resting_) Wake(*c);
      c->linksValid_ = false;  // its Rigidbody may be another now
      c->needsBody_ = true;
      anyPending_ = true;
    }
}

void PhysicsSystem::MakePendingBodies() {
  if (!anyPending_) return;
  anyPending_ = false;
  // By index: making a body may bring more colliders in, and none leaves meanwhile.
  const std::vector<Collider*>& colliders = colliders_.Items();
  for (size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i] && colliders[i]->needsBody_ && !colliders[i]->IsDestroyPending())
      MakeBody(*colliders[i]);
}

phys::BodyId PhysicsSystem::BodyOf(Collider& c) {
  if (!c.registered_) return {};
  if (c.needsBody_) MakeBody(c);
  return c.body_;
}

void PhysicsSystem::DropBody(Collider& c) {
  if (!c.body_.IsNull() && world_->IsValid(c.body_)) {
    if (c.body_.index < byBodyIndex_.size()) byBodyIndex_[c.body_.index] = nullptr;
    world_->DestroyBody(c.body_);
  }
  c.body_ = {};
}

void PhysicsSystem::MakeBody(Collider& c) {
  DropBody(c);
  c.needsBody_ = false;
  Transform& t = c.GetTransform();
  Vec3 scale = t.LossyScale();
  c.shapeSignature_ = c.ShapeSignature();
  c.appliedScale_ = scale;
  c.appliedTrigger_ = c.isTrigger;
  c.appliedLayer_ = c.GetGameObject().Layer();
  c.layerChanged_ = false;
  c.syncedVersion_ = t.Version();
  phys::ShapeDesc shape;
  std::string error;
  if (!c.BuildShape(scale, shape, error)) {
    if (!c.broken_) Log::Error(kTag, c.DebugName() + ": no body: " + error);
    c.broken_ = true;
    return;
  }
  c.broken_ = false;
  RefreshLinks(c);
  uint64_t user = c.Id().Packed();
  // Links the body's slot back to its collider once the body exists.
  auto link = [&] {
    if (c.body_.IsNull()) return;
    if (c.body_.index >= byBodyIndex_.size()) byBodyIndex_.resize(c.body_.index + 1, nullptr);
    byBodyIndex_[c.body_.index] = &c;
  };
  if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
    phys::CharacterDesc d;
    d.settings = cc->Settings(scale);
    d.position = t.Position() + t.Rotation() * shape.center;
    d.layer = c.appliedLayer_;
    d.user = user;
    c.body_ = world_->CreateCharacter(d);
    link();
    KeepCarriedApart(c);
    return;
  }
  phys::BodyDesc d;
  d.shape = std::move(shape);
  d.pose = {t.Position(), t.Rotation()};
  d.trigger = c.isTrigger;
  d.layer = c.appliedLayer_;
  d.user = user;
  Rigidbody* rb = c.rigidbody_;
  if (c.primary_) {
    c.appliedFields_ = BodyFieldsOf(*rb);
    d.type = rb->isKinematic ? phys::BodyType::Kinematic : phys::BodyType::Dynamic;
    d.mass = rb->mass;
    d.drag = rb->drag;
    d.angularDrag = rb->angularDrag;
    d.useGravity = rb->useGravity;
    d.freezeRotation = rb->freezeRotation;
    d.velocity = rb->startVelocity_;
    d.angularVelocity = rb->startAngularVelocity_;
    rb->startVelocity_ = rb->startAngularVelocity_ = {};
  } else if (rb) {
    d.type = phys::BodyType::Kinematic;  // rides along with the body's object
  }
  c.body_ = world_->CreateBody(d);
  link();
  if (rb && !c.body_.IsNull()) KeepPartsApart(*rb);
  KeepCarriedApart(c);
}

void PhysicsSystem::KeepCarriedApart(Collider& c) {
  // A character's own colliders and those of its children move with it: pushing it out of them
  // would shove it along (or through the ground) every move.
  if (c.body_.IsNull()) return;
  auto* character = c.GetGameObject().GetComponentInParent<CharacterController>();
  if (!character) return;
  if (character != &c) {
    if (!character->body_.IsNull()) world_->SetIgnoreCollision(character->body_, c.body_, true);
    return;
  }
  for (Collider* part : c.GetGameObject().GetComponentsInChildren<Collider>())
    if (part != &c && !part->body_.IsNull() &&
        part->GetGameObject().GetComponentInParent<CharacterController>() == &c)
      world_->SetIgnoreCollision(c.body_, part->body_, true);
}

void PhysicsSystem::KeepPartsApart(Rigidbody& rb) {
  // The colliders riding on a body are parts of it and must not push it.
  Collider* primary = rb.Primary();
  if (!primary || primary->body_.IsNull()) return;
  for (Collider* part : rb.GetGameObject().GetComponentsInChildren<Collider>())
    if (part != primary && !part->body_.IsNull() && part->AttachedRigidbody() == &rb)
      world_->SetIgnoreCollision(primary->body_, part->body_, true);
}

void PhysicsSystem::ApplyRigidbodyIfChanged(Rigidbody& rb, const Collider& primary) {
  if (primary.registered_ && !primary.needsBody_ && !primary.body_.IsNull() && primary.primary_ &&
      primary.rigidbody_ == &rb && primary.linksValid_ && BodyFieldsOf(rb) == primary.appliedFields_)
    return;
  ApplyRigidbody(rb);
}

void PhysicsSystem::ApplyRigidbody(Rigidbody& rb) {
  Collider* c = rb.Primary();
  if (!c || !c->registered_) return;
  if (c->needsBody_) return MakeBody(*c);
  if (c->body_.IsNull()) return;
  c->appliedFields_ = BodyFieldsOf(rb);
  phys::World& w = *world_;
  if (w.IsKinematic(c->body_) != rb.isKinematic) w.SetKinematic(c->body_, rb.isKinematic);
  if (w.Mass(c->body_) != rb.mass) w.SetMass(c->body_, rb.mass);
  if (w.Drag(c->body_) != rb.drag) w.SetDrag(c->body_, rb.drag);
  if (w.AngularDrag(c->body_) != rb.angularDrag) w.SetAngularDrag(c->body_, rb.angularDrag);
  if (w.UsesGravity(c->body_) != rb.useGravity) w.SetUseGravity(c->body_, rb.useGravity);
  if (w.FreezesRotation(c->body_) != rb.freezeRotation) w.SetFreezeRotation(c->body_, rb.freezeRotation);
}

void PhysicsSystem::PlaceIfMoved(Collider& c) {
  if (c.body_.IsNull()) return;
  Transform& t = c.GetTransform();
  uint64_t version = t.Version();
  if (version == c.syncedVersion_) return;
  c.syncedVersion_ = version;
  phys::Pose pose{t.Position(), t.Rotation()};
  phys::BodyType type = world_->Type(c.body_);
  if (type == phys::BodyType::Character) pose.position += pose.rotation * Scale(c.center, t.LossyScale());
  // A kinematic body carried along pushes what it moves into; one put somewhere far away (a
  // respawn) is teleported, or it would fling whatever stands where it lands.
  bool carried = type == phys::BodyType::Kinematic &&
                 Distance(world_->GetPosition(c.body_), pose.position) <= kLongestKinematicStep;
  if (carried)
    world_->MoveKinematic(c.body_, pose);
  else
    world_->SetPose(c.body_, pose);
}

void PhysicsSystem::NoteMovedByPhysics(Collider& c) { c.syncedVersion_ = c.GetTransform().Version(); }

void PhysicsSystem::Sync(Collider& c) {
  const uint32_t quiet = c.quietSteps_;
  c.quietSteps_ = 0;  // counted on below when nothing changed
  if (c.needsBody_) return MakeBody(c);
  Transform& t = c.GetTransform();
  // Only a moved transform can change the world scale; the pose itself is placed below.
  bool moved = t.Version() != c.syncedVersion_;
  if (c.ShapeSignature() != c.shapeSignature_ || (moved && !(t.LossyScale() == c.appliedScale_))) {
    // Sizes changed: a fresh body is simplest and keeps the rules of MakeBody in one place.
    return MakeBody(c);
  }
  if (c.body_.IsNull()) return;  // its shape is broken; said when it was made
  const bool linksWereValid = c.linksValid_;
  if (!linksWereValid) RefreshLinks(c);
  const bool fieldsChanged = BodyFieldsChanged(c);
  // A body the last step moved is awake: it cannot rest, and is not asked.
  bool unchanged = !moved && !c.movedByStep_ && !FlagsChanged(c) && linksWereValid && !fieldsChanged;
  c.movedByStep_ = false;
  if (c.isTrigger != c.appliedTrigger_) {
    c.appliedTrigger_ = c.isTrigger;
    RelinkPartsOf(c.rigidbody_);  // a solid collider is preferred as its Rigidbody's primary
    if (world_->Type(c.body_) != phys::BodyType::Character) world_->SetTrigger(c.body_, c.isTrigger);
  }
  if (c.layerChanged_) {
    c.layerChanged_ = false;
    if (int layer = c.GetGameObject().Layer(); layer != c.appliedLayer_) {
      c.appliedLayer_ = layer;
      world_->SetLayer(c.body_, layer);
    }
  }
  if (fieldsChanged) {
    phys::BodyType type = world_->Type(c.body_);
    if (type == phys::BodyType::Dynamic || type == phys::BodyType::Kinematic) ApplyRigidbody(*c.rigidbody_);
  }
  if (moved) PlaceIfMoved(c);
  if (unchanged && MayRest(c)) c.quietSteps_ = quiet + 1;
}

void PhysicsSystem::FixedStep(float) {
  anyPending_ = false;
  LookOverResting();
  std::vector<Collider*> toRest;
  // By index: a step's hooks have not run yet, so colliders only join (at the end) meanwhile.
  const std::vector<Collider*>& colliders = colliders_.Items();
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider* c = colliders[i];
    if (!c) continue;
    // Destroyed this frame (destroying an object marks its components too): out of the world
    // now, not only when it is freed at the frame's end.
    if (c->IsDestroyPending()) {
      DropBody(*c);
      continue;
    }
    Sync(*c);
    if (c->quietSteps_ >= kStepsBeforeRest) toRest.push_back(c);
  }
  for (Collider* c : toRest) Rest(*c);
  world_->Step();
  WriteBack();
  Deliver();
}

void PhysicsSystem::WriteBack() {
  for (phys::BodyId body : world_->MovedBodies()) {
    Collider* c = ColliderOf(body);
    if (!c || c->IsDestroyPending()) continue;
    phys::Pose pose = world_->GetPose(body);
    c->GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    c->syncedVersion_ = c->GetTransform().Version();
    c->movedByStep_ = true;
  }
}
