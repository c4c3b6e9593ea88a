// The loaded animation assets: rigs, clips and controllers, found by asset name.
// A content folder holds rigs/*.json, clips/*.json and controllers/*.json; a rig's or a
// controller's asset name is its file name without ".json"; clips are named inside their files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/clip.h"
#include "platform/anim/controller.h"
#include "platform/anim/rig.h"

class AnimationLibrary {
 public:
  // Loads every asset under `folder` (rigs first, then clips, then controllers, files in name
  // order). A faulty file adds nothing, and neither do the controllers built on a rig or clip it
  // would have added; every other file loads. Fails when any file is faulty, with one line per
  // faulty file (file, path in the file, field).
  Status LoadFolder(const std::filesystem::path& folder);

  // Adding single files from text (tests and tools). Same results as LoadFolder.
  Status AddRig(std::string_view text, const std::string& fileName, const std::string& name);
  Status AddClips(std::string_view text, const std::string& fileName);
  Status AddController(std::string_view text, const std::string& fileName, const std::string& name);

  // Empty when no asset has that name.
  std::shared_ptr<const ControllerDef> FindController(std::string_view name) const;
  std::shared_ptr<const Rig> FindRig(std::string_view name) const;
  std::shared_ptr<const Clip> FindClip(std::string_view name) const;

  const ControllerTable& Controllers() const { return controllers_; }

 private:
  RigTable rigs_;
  ClipTable clips_;
  ControllerTable controllers_;
};
