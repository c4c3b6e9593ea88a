/*
 * Gives each test a runtime over a data folder of its own and clears both away afterwards. Folder
 * names join the process id with a counter, so parallel test processes and successive tests do not
 * share files; a leftover of the same name is removed first.
 */
#include "tests/support/runtime_fixture.h"

#include <unistd.h>

#include <atomic>

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  path = std::filesystem::temp_directory_path() /
         ("citybrawl-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

RuntimeOptions RuntimeTest::MakeOptions() {
  RuntimeOptions options;
  options.contentDir = CONTENT_DIR;
  options.dataDir = dataDir;
  options.headless = true;
  options.seed = 1;
  return options;
}

void RuntimeTest::SetUp() {
  Log::SetEcho(false);
  Log::ClearCaptured();
  static std::atomic<int> counter{0};
  dataDir = std::filesystem::temp_directory_path() /
            ("citybrawl-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  // MakeOptions reads dataDir, so the folder must be chosen and created before this call.
  runtime_ = std::make_unique<Runtime>(MakeOptions());
}

void RuntimeTest::TearDown() {
  runtime_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

void RuntimeTest::Restart() {
  // The old runtime must go first: the assignment alone would build the new one while the old
  // still lived on the same data folder.
  runtime_.reset();
  runtime_ = std::make_unique<Runtime>(MakeOptions());
}

std::string RuntimeTest::LoadScene(const std::string& jsonText, bool expectError) {
  // Parsing without exceptions answers a discarded value on bad text, and comments in the JSON are
  // allowed.
  Json data = Json::parse(jsonText, nullptr, false, true);
  if (data.is_discarded()) {
    ADD_FAILURE() << "the test's scene JSON is malformed";
    return "malformed";
  }
  std::string error = runtime_->LoadSceneFromJson("TestScene", data, "test scene");
  if (!expectError) {
    EXPECT_EQ(error, "") << error;
  }
  return error;
}

GameObject* RuntimeTest::Find(const std::string& path) {
  for (Scene* s : runtime_->LoadedScenes())
    if (GameObject* o = s->FindPath(path)) return o;
  return nullptr;
}
