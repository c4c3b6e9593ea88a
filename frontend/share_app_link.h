// ShareAppLink: opens the device's share sheet with a subject and a text (normally a link to the
// game), for any app that accepts plain text.
#pragma once

#include <string>

#include "platform/component.h"

class ShareAppLink : public Behaviour {
 public:
  // Placeholders until the scene or the settings file ("shareSubject", "shareBody") sets them.
  std::string subject = "eg. subject";
  std::string body = "eg. body text";

  // Takes "shareSubject" and "shareBody" from the settings file where they are set, so the shared
  // text is changed in one place; otherwise the fields keep their scene values.
  void OnCreate() override;
  // The share sheet, titled "Share Via", with `subject` and `body`.
  void shareText();

  static void Describe(ClassInfo<ShareAppLink>& c);
};
