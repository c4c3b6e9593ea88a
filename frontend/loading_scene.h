// LoadingScene: the loading scene's controller. A bar with a percentage; 3 s after start the
// background load of the mission menu "MainMenu".
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/ui.h"

class LoadingScene : public Behaviour {
 public:
  Ref<Image> loadingBar;
  Ref<Text> percentage;
  std::shared_ptr<LoadOperation> load;  // the running load, once started

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<LoadingScene>& c);

 private:
  Sequence LoadAfterWait();
};
