// startLoading: the boot screen. Fills its bar for 2 s, then asks for the privacy terms (at every
// start; the acceptance is not stored) and 1 s after acceptance loads "MenuScene".
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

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
