// The test fixture for behaviours: a fresh runtime per test (a fresh run of the app) with its own
// data folder, scenes loaded from inline JSON or tests/data, frames stepped at a fixed time.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine.h"

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Options for the runtime made in SetUp; override to change them.
  virtual RuntimeOptions MakeOptions();

  Runtime& Rt() { return *runtime_; }
  // Loads a scene from JSON text; fails the test on a data error unless `expectError`.
  std::string LoadScene(const std::string& jsonText, bool expectError = false);
  void Frames(int count) { runtime_->RunFrames(count); }
  void RunFor(double seconds) { runtime_->RunFor(seconds); }
  GameObject* Find(const std::string& path);  // inactive ones too
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Makes the runtime anew with the same data folder: the next run of the app.
  void Restart();

  std::filesystem::path dataDir;

 private:
  std::unique_ptr<Runtime> runtime_;
};

// A runtime over the small content folder of the engine's own tests (tests/data/core): a build
// list of two scenes, a template and a resource.
class CoreContentTest : public RuntimeTest {
 protected:
  RuntimeOptions MakeOptions() override {
    RuntimeOptions o = RuntimeTest::MakeOptions();
    o.contentDir = std::string(TEST_DATA_DIR) + "/core";
    return o;
  }
};

// A folder under the system's temporary folder, removed when the object goes.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  std::filesystem::path path;
};
