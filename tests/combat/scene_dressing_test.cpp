// A level's dressing by the selection: the enemies' skin and the road surface by career level, the
// sky by mode, the open-world level's own sky and the mission; and the two simple cameras (the
// look-at zoom and the free camera on the world's axes) and the obstacle probe.
#include <gtest/gtest.h>

#include <string>

#include "combat/look_at_camera.h"
#include "combat/move_camera.h"
#include "combat/runtime_mat.h"
#include "combat/runtime_road_mat.h"
#include "combat/sky_box_runtime.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "progress/constants.h"
#include "progress/game_manager.h"
#include "progress/level_selection_state.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Picks a sky before the first frame, after the sky chooser, as the level controller does with
// its career skies in either mode.
class CareerSkyStandIn : public Behaviour {
 public:
  // Overwrites whatever the chooser set in its own Start, so the rows below that expect another
  // sky than "sky2" pass only if the chooser applies its pick after the Starts, still within the
  // first frame.
  void Start() override { RenderSettings::SetSkybox(MaterialAsset{"sky2"}); }
  static void Describe(ClassInfo<CareerSkyStandIn>& c) { c.Inherit<Behaviour>(); }
};
REGISTER_CLASS(CareerSkyStandIn);

std::string MaterialOf(Renderer& renderer) { return renderer.materials.at(0).name; }

class Dressing : public RuntimeTest {};

// The rows sit on the edges: 0 and 41 lie just outside the career levels and must change nothing,
// while 10 and 11 straddle the step from road1 to road2. Skins run on their own cycle, so levels 1
// and 40 share orange but not the road.
TEST_F(Dressing, SkinAndRoadFollowTheCareerLevelAndLeaveOtherNumbersAlone) {
  struct Case {
    int level;
    const char* skin;
    const char* road;
  };
  const Case cases[] = {
      {0, "default", "default"},           {1, "models/gang_orange", "road1"},
      {10, "models/gang_steel", "road1"},  {11, "models/gang_olive", "road2"},
      {12, "models/gang_olive", "road2"},  {25, "models/gang_teal", "road3"},
      {40, "models/gang_orange", "road4"}, {41, "default", "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // A static that outlives the scene, so each row sets it, and does so before loading to have it
    // in place when the components first run.
    LevelSystemStatics::Career_Level_No = c.level;
    LoadScene(R"({"objects": [
      {"template": "GangBody", "name": "Thug"},
      {"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "mesh:cube", "materials": ["material:default"]},
          {"type": "RuntimeRoadMat", "Road1": "material:road1", "Road2": "material:road2",
           "Road3": "material:road3", "Road4": "material:road4"}]}]})");
    auto& jacket = *Get<SkinnedMeshRenderer>("Thug/Hips/Spine/Jacket");
    // Has to fall between the load and the first frame: before it there is no jacket, and after it
    // this would wipe out the skin just picked.
    jacket.SetMaterial(MaterialAsset{"default"});  // to tell "unchanged" from the first skin
    Frames(1);
    EXPECT_EQ(MaterialOf(jacket), c.skin);
    EXPECT_EQ(MaterialOf(*Get<MeshRenderer>("Road")), c.road);
  }
}

// The rows give the order of precedence. Career keeps "sky2" even with levelSky 3; in OpenWorld
// levelSky 3 beats mission 1; with levelSky 0 the mission decides, and missions 0 and 5, which
// have no sky, leave "sky2" alone.
TEST_F(Dressing, SkyGoesByTheOpenWorldLevelThenTheMissionAndNeverOverridesACareerLevel) {
  struct Case {
    const char* mode;
    int mission;
    int levelSky;
    const char* sky;
  };
  // "sky2" is the level controller's choice.
  const Case cases[] = {
      {"Career", 1, 3, "sky2"},    {"OpenWorld", 0, 0, "sky2"}, {"OpenWorld", 1, 0, "sky1"},
      {"OpenWorld", 4, 0, "sky4"}, {"OpenWorld", 5, 0, "sky2"}, {"OpenWorld", 1, 3, "sky3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " mission " + std::to_string(c.mission) + " sky " +
                 std::to_string(c.levelSky));
    Restart();  // the game mode holder keeps itself for a run
    Constants::selectedMission = c.mission;
    LoadScene(std::string(R"({"settings": {"sky": "material:default"}, "objects": [
      {"name": "GameManager", "components": [{"type": "GameManager", "Game_Mode": ")") +
              c.mode + R"("}]},
      {"name": "Sky", "components": [{"type": "skyBoxRuntime", "levelSky": )" +
              std::to_string(c.levelSky) +
              R"(, "SkyBox1": "material:sky1", "SkyBox2": "material:sky2", "SkyBox3": "material:sky3",
           "SkyBox4": "material:sky4"}]},
      {"name": "Controller", "components": [{"type": "CareerSkyStandIn"}]}]})");
    Frames(1);
    EXPECT_EQ(RenderSettings::Skybox().name, c.sky);
  }
}

TEST_F(Dressing, AnOpenWorldLevelNamesItsSkyAfterTheStart) {
  LoadScene(R"({"objects": [
    {"name": "GameManager", "components": [{"type": "GameManager", "Game_Mode": "OpenWorld"}]},
    {"name": "Sky", "components": [{"type": "skyBoxRuntime", "SkyBox1": "material:sky1",
        "SkyBox2": "material:sky2", "SkyBox3": "material:sky3", "SkyBox4": "material:sky4"}]}]})");
  Frames(2);
  EXPECT_EQ(RenderSettings::Skybox().name, "sky1");  // the default mission
  Get<skyBoxRuntime>("Sky")->UseLevelSky(3);
  // No frame runs in between, so UseLevelSky has to change the sky at once, over the one the
  // mission gave.
  EXPECT_EQ(RenderSettings::Skybox().name, "sky3");
}

class DressingCameras : public RuntimeTest {
 protected:
  void TearDown() override {
    // Simulated input is not part of the scene, so an axis or key still held would carry over into
    // the next test.
    SimulatedInput::ReleaseAll();
    RuntimeTest::TearDown();
  }
};

TEST_F(DressingCameras, LookAtCameraFacesThePlayerAndZoomsAFramePerDegreeFromThreeSeconds) {
  LoadScene(R"({"objects": [{"name": "Player", "position": [10, 0, 0]},
    {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 60},
        {"type": "LookAtCamera", "Player": "Player"}]}]})");
  auto& camera = *Get<Camera>("Cam");
  Frames(1);
  EXPECT_NEAR(Find("Cam")->GetTransform().Forward().x, 1, 1e-4f);
  // Starts at 1 for the frame already run above. The limit of 400 ends the loop if the zoom never
  // begins, and the upper check below then fails.
  int frames = 1;
  while (camera.fieldOfView == 60 && frames < 400) Frames(1), ++frames;
  EXPECT_GE(frames, 180);  // no step lands before 3 seconds
  EXPECT_LE(frames, 182);
  // The loop stopped on the first step, at 59 degrees; 57 more frames of one degree each give 59 -
  // 57 = 2. The 30 frames after that show that 2 is the floor.
  Frames(57);
  EXPECT_EQ(camera.fieldOfView, 2);
  Frames(30);
  EXPECT_EQ(camera.fieldOfView, 2);
}

TEST_F(DressingCameras, FreeCameraFliesAlongTheWorldsAxesNotItsOwn) {
  LoadScene(R"({"objects": [{"name": "Cam", "rotation": [0, 90, 0],
      "components": [{"type": "MoveCamera", "ZoomSpeed": 2}]}]})");
  SimulatedInput::SetAxis("Vertical", 1);
  SimulatedInput::KeyDown(KeyCode::LeftControl);  // "Fire1"
  Frames(1);
  // Measured from after the first frame, so that the move covers exactly the one second that
  // follows.
  Vec3 start = Find("Cam")->GetTransform().Position();
  RunFor(1);
  Vec3 moved = Find("Cam")->GetTransform().Position() - start;
  // The camera is turned 90 degrees about y, so a move along its own axes would have put the 3
  // units on z instead of x.
  EXPECT_NEAR(Distance(moved, Vec3{-3, 2, 0}), 0, 1e-3f);
}

// The wall is 1 thick and centred half a unit past `ahead`, which puts its near face at `ahead`
// itself: for 5 the centre is at 5.5 and the face at 5. The two distances lie on either side of
// the limit of 10.
TEST_F(DressingCameras, ProbeReportsAnObstacleWithinTenMetresAhead) {
  for (float ahead : {5.0f, 11.0f}) {
    SCOPED_TRACE(ahead);
    // Without this the message logged in the 5 m round would still be found in the 11 m round,
    // which expects none.
    Log::ClearCaptured();
    LoadScene(R"({"objects": [{"name": "Probe", "components": [{"type": "RaycastTest"}]},
      {"name": "Wall", "position": [0, 0, )" +
              std::to_string(ahead + 0.5f) +
              R"(], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]}]})");
    Frames(3);
    EXPECT_EQ(Log::CapturedContains("There is something in front of the object!"), ahead < 10);
  }
}

}  // namespace
