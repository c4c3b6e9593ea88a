/*
 * Runs the handover between hero, rig and car from three pieces of state: CurrentCar, EnterFlag
 * and carInteractionFlag. Update places the rig when entry is asked for, then keeps the car's
 * controls in step with whether the rig is seated, and last shows or hides the car-out button. The
 * rig's InputManager moves the flags on: it clears EnterFlag when the walk to the door begins,
 * changes carInteractionFlag around the seated phase, and calls ExitCar at the end.
 */
#include "character/interaction.h"

#include "character/car_buttons.h"
#include "character/car_physics.h"
#include "character/character.h"
#include "character/rig_outfit.h"
#include "common/level_cast.h"
#include "common/scene_lookup.h"
#include "platform/input.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/car_entry.h"

namespace {
constexpr std::string_view kTag = "Interaction";
}

void Interaction::OnCreate() { Instance.ClaimIfEmpty(this); }

void Interaction::Start() {
  auto* cast = SceneLookup::FindBeside<LevelCast>(*this);
  // The hero selected by the level's cast wins; the "Player" tag is the fallback. If neither gives
  // one, Update tries again each frame.
  GameObject* hero = cast ? cast->SelectedHero() : nullptr;
  onFootPlayer = hero ? hero : FindWithTag("Player");
}

GameObject* Interaction::CurrentCarObject() const {
  // IsCarIndex also rejects an empty slot, so a valid number without a car gives null too.
  return IsCarIndex(CurrentCar) ? Car1[size_t(CurrentCar)].Get() : nullptr;
}

CarController* Interaction::CurrentCarController() const {
  GameObject* car = CurrentCarObject();
  return car ? car->GetComponent<CarController>() : nullptr;
}

bool Interaction::CurrentCarStands() const {
  CarController* car = CurrentCarController();
  return !car || car->IsStanding();
}

void Interaction::PlaceRigAtCar() {
  // StartEnterCar may be shorter than Car1, so its size is checked separately. Dropping EnterFlag
  // keeps the error from being logged again every frame.
  if (!IsCarIndex(CurrentCar) || size_t(CurrentCar) >= StartEnterCar.size()) {
    Log::Error(kTag, "no car or entry pose at index " + std::to_string(CurrentCar));
    EnterFlag = false;
    return;
  }
  Transform& pose = SceneLookup::Required(StartEnterCar[size_t(CurrentCar)].Get());
  GameObject& rig = SceneLookup::Required(CarInteractionPlayer.Get());
  GameObject& body = SceneLookup::Required(Physics.Get());
  // Root and body get the same pose, so an offset the body gathered from the root during an
  // earlier ride does not carry over.
  rig.GetTransform().SetPositionAndRotation(pose.Position(), pose.Rotation());
  body.GetTransform().SetPositionAndRotation(pose.Position(), pose.Rotation());
  SceneLookup::Required(Camera.Get()).SetActive(true);
  rig.SetActive(true);
  CarController* car = CurrentCarController();
  GameObject* hero = onFootPlayer.Get();
  if (RigOutfit* outfit = rig.GetComponentInChildren<RigOutfit>(); outfit && hero) outfit->Wear(*hero);
  if (Character* who = body.GetComponent<Character>()) who->carController = car;  // leans with its steering
  if (vehicleEntry && car && hero) vehicleEntry->PlayerEntered(*hero, *car);
}

void Interaction::Update() {
  if (!onFootPlayer) Start();  // the level may place its hero after this bridge started
  // The key tests look at held state, not the moment of pressing, so a key already down when
  // EnterFlag rises still counts.
  const bool asked =
      CarButtons::InCar() || Input::GetKey(KeyCode::JoystickButton3) || Input::GetKey(KeyCode::Return);
  // Success leaves EnterFlag set; InputManager::HandleCar clears it once the rig has a door to
  // walk to.
  if (EnterFlag && asked && !carInteractionFlag) PlaceRigAtCar();
  HoldCarWhileRigMoves();
  if (CarButtons* buttons = CarButtons::Current.Get()) {
    if (GameObject* out = buttons->CarOut.Get()) {
      const bool offer = carInteractionFlag && CurrentCarStands();
      if (out->ActiveSelf() != offer) out->SetActive(offer);
    }
  }
}

void Interaction::HoldCarWhileRigMoves() {
  CarController* driven = vehicleEntry ? vehicleEntry->DrivenCar() : nullptr;
  GameObject* rig = CarInteractionPlayer.Get();
  // Acts only when the car's controlled state differs from the seated flag. With the rig active,
  // controlled true and the flag false, the car is parked and its engine stopped; once the two
  // agree, nothing more is sent. An inactive rig leaves the car alone.
  if (!driven || !rig || !rig->ActiveSelf() || driven->controlled == carInteractionFlag) return;
  // Driving off while the rig walks to the door or climbs out would leave it behind: the engine
  // runs, and the car takes the player's input, only while the rig sits in it.
  CarPhysics* engine = driven->GetComponent<CarPhysics>();
  if (carInteractionFlag) {
    if (engine)
      engine->StartEngine();
    else
      driven->controlled = true;
    return;
  }
  driven->Park();
  if (engine)
    engine->OffEngine();
  else
    driven->controlled = false;
}

void Interaction::ExitCar() {
  CarController* car = CurrentCarController();
  // Without a kit or a current car there is nobody to tell, and the call does nothing.
  if (vehicleEntry && car) vehicleEntry->PlayerExited(*car);
}

void Interaction::Describe(ClassInfo<Interaction>& c) {
  c.Inherit<Behaviour>()
      .Static("Instance", &Instance)
      .Field("CurrentCar", &Interaction::CurrentCar)
      .Field("onFootPlayer", &Interaction::onFootPlayer)
      .Field("CarInteractionPlayer", &Interaction::CarInteractionPlayer)
      .Field("Physics", &Interaction::Physics)
      .Field("Camera", &Interaction::Camera)
      .Field("EnterFlag", &Interaction::EnterFlag)
      .Field("carInteractionFlag", &Interaction::carInteractionFlag)
      .Field("Car1", &Interaction::Car1)
      .Field("StartEnterCar", &Interaction::StartEnterCar)
      .Field("vehicleEntry", &Interaction::vehicleEntry)
      .Op("ExitCar", &Interaction::ExitCar)
      .Op("CurrentCarStands", &Interaction::CurrentCarStands);
}
REGISTER_CLASS(Interaction);
