#include "combat/sky_box_runtime.h"

#include "progress/constants.h"
#include "progress/game_manager.h"

namespace {
bool IsSky(int sky) { return sky >= 1 && sky <= 4; }
}  // namespace

int skyBoxRuntime::SkyForMission(int mission) { return IsSky(mission) ? mission : 0; }

int skyBoxRuntime::ChosenSky() const {
  bool career = !GameManager::Instance || GameManager::Instance->Game_Mode == GameMode::Career;
  if (career) return 0;
  if (IsSky(levelSky)) return levelSky;
  return SkyForMission(Constants::selectedMission);
}

void skyBoxRuntime::UseLevelSky(int sky) {
  levelSky = IsSky(sky) ? sky : 0;
  Apply();
}

void skyBoxRuntime::Apply() const {
  const MaterialAsset* skies[] = {&SkyBox1, &SkyBox2, &SkyBox3, &SkyBox4};
  if (int sky = ChosenSky(); sky != 0) RenderSettings::SetSkybox(*skies[sky - 1]);
}

void skyBoxRuntime::Start() { Apply(); }

// Once more on the first frame: the level controller picks its career sky before the first frame
// too, whatever the mode, and in the open world this choice must come after it.
void skyBoxRuntime::Update() {
  if (settled_) return;
  settled_ = true;
  Apply();
}

void skyBoxRuntime::Describe(ClassInfo<skyBoxRuntime>& c) {
  c.Inherit<Behaviour>()
      .Field("SkyBox1", &skyBoxRuntime::SkyBox1)
      .Field("SkyBox2", &skyBoxRuntime::SkyBox2)
      .Field("SkyBox3", &skyBoxRuntime::SkyBox3)
      .Field("SkyBox4", &skyBoxRuntime::SkyBox4)
      .Field("levelSky", &skyBoxRuntime::levelSky)
      .Op("UseLevelSky", &skyBoxRuntime::UseLevelSky);
}
REGISTER_CLASS(skyBoxRuntime);
