// The walled test track of the car kits (tests/data/cars): the ring road, its eight-point route
// and a test car, loaded with the objects a test adds.
#pragma once

#include <fstream>
#include <sstream>

#include "platform/kits/car_controller.h"
#include "tests/support/runtime_fixture.h"

class CarTrackTest : public RuntimeTest {
 protected:
  RuntimeOptions MakeOptions() override {
    RuntimeOptions o = RuntimeTest::MakeOptions();
    o.contentDir = std::string(TEST_DATA_DIR) + "/cars";
    return o;
  }
  // The track with `extra` (a JSON array of objects) added.
  void LoadTrack(const std::string& extra) {
    std::ifstream file(std::string(TEST_DATA_DIR) + "/cars/scenes/TestTrack.json");
    std::stringstream text;
    text << file.rdbuf();
    Json scene = Json::parse(text.str(), nullptr, true, true);
    for (const Json& o : Json::parse(extra)) scene["objects"].push_back(o);
    LoadScene(scene.dump());
  }
  // A test car named `name` at (x, z) on the ground, heading `yaw` degrees (0 is +z, 90 is +x).
  static std::string CarAt(const std::string& name, float x, float z, float yaw) {
    std::ostringstream o;
    o << R"({"template": "TestCar", "name": ")" << name << R"(", "position": [)" << x << ", 0.4, " << z
      << R"(], "rotation": [0, )" << yaw << ", 0]";
    o << "}";
    return o.str();
  }
  CarController& Car(const std::string& name = "Car") { return *Get<CarController>(name); }
  Transform& CarPose(const std::string& name = "Car") { return Find(name)->GetTransform(); }
  // Runs until the car goes at least `kmh` or `seconds` pass.
  void DriveUntil(CarController& car, float kmh, float seconds) {
    for (int i = 0; i < int(seconds * 60) && car.speed < kmh; ++i) Frames(1);
  }
};
