// The loading screens: the boot screen's bar and privacy panel (startLoading), the loading scene
// that moves on to the mission menu (LoadingScene), two bars that only fill and count (Loading,
// GameLoading), and EvrLoader, which places the environment when its scene starts. Kept together:
// each is a few lines over the one bar rule.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/ui.h"

// The bar rule: while the fill is at most 1, add `ratePerSecond` x the frame time (the image keeps
// it within 0..1); then, when `percentage` is given, show the fill x 100 cut to a whole number and "%".
void FillLoadingBar(Image& bar, float ratePerSecond, Text* percentage);

// The boot screen: fills its bar for 2 s, then asks for the privacy terms (at every start; the
// acceptance is not stored) and 1 s after acceptance loads "MenuScene".
class startLoading : public Behaviour {
 public:
  Ref<Image> loadingBar;
  Ref<GameObject> PrivacyPanel;

  static constexpr float kRate = 0.5f;          // fill per second
  static constexpr float kPrivacyDelay = 2.0f;  // seconds from start to the privacy panel
  static constexpr float kLeaveDelay = 1.0f;    // seconds from acceptance to the menu load

  void Start() override;   // time scale 1; ShowPrivecy in 2 s
  void Update() override;  // the bar
  void ShowPrivecy();      // the privacy panel shown
  void OnAccept();         // the panel's accept button: panel hidden, ShowScene in 1 s
  void ShowScene();        // loads "MenuScene", replacing this scene
  void OnClickprivecy();   // the privacy-policy page (setting "privacyPolicyPage") in the browser

  static void Describe(ClassInfo<startLoading>& c);
};

// The loading scene's controller: a bar with a percentage; 3 s after start the background load of
// the mission menu "MainMenu".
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

// A bar with a text that fills at 0.5 per second; nothing else happens.
class Loading : public Behaviour {
 public:
  Ref<Image> loadingBar;
  Ref<Text> loadingText;

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<Loading>& c);
};

// A bar with a percentage that fills at 0.3 per second (full after 3 1/3 s); sets the time scale to 1.
class GameLoading : public Behaviour {
 public:
  Ref<Image> loadingBar;
  Ref<Text> percentage;

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<GameLoading>& c);
};

// Places one instance of its environment template at its own position and rotation when its scene starts.
class EvrLoader : public Behaviour {
 public:
  TemplateAsset Environment;

  void Start() override;
  static void Describe(ClassInfo<EvrLoader>& c);
};
