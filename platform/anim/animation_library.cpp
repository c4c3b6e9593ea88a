/*
 * Loads animation assets from a folder of JSON files into three tables and hands them out by name.
 * LoadFolder reads each file and passes its text to the matching Add method, which parses it and
 * stores the result. Controllers are parsed against the rig and clip tables, so those must be
 * filled first. Failures are gathered as text while loading goes on.
 */
#include "platform/anim/animation_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A missing folder gives an empty list, so a library without one of the three kinds still loads.
// The extension test is case-sensitive.
std::vector<fs::path> JsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no defined order; sorting makes the load order, and so which duplicate
  // name wins, repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  // An empty file counts as read: the failed insertion marks only the string stream, and the
  // parser gets empty text.
  return !in.bad();
}

}  // namespace

Status AnimationLibrary::LoadFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Status::Fail(folder.string() + ": no such animation folder");
  struct Kind {
    const char* sub;
    int which;
  };
  // A faulty file costs its own assets (and those built on them) and no others.
  std::string errors;
  // Controllers come last because AddController looks up the clips and rigs already loaded.
  for (Kind kind : {Kind{"rigs", 0}, Kind{"clips", 1}, Kind{"controllers", 2}}) {
    for (const fs::path& file : JsonFiles(folder / kind.sub)) {
      std::string text;
      std::string shown = (fs::path(kind.sub) / file.filename()).string();
      std::string name = file.stem().string();
      Status added = !ReadText(file, text) ? Status::Fail(shown + ": cannot be read")
                     : kind.which == 0     ? AddRig(text, shown, name)
                     : kind.which == 1     ? AddClips(text, shown)
                                           : AddController(text, shown, name);
      if (!added) errors += (errors.empty() ? "" : "\n") + added.Error();
    }
  }
  return errors.empty() ? Status::Ok() : Status::Fail(errors);
}

Status AnimationLibrary::AddRig(std::string_view text, const std::string& fileName, const std::string& name) {
  // The first rig of a name stays; a later one is refused before it is parsed.
  if (rigs_.count(name)) return Status::Fail(fileName + ": a rig named \"" + name + "\" is already loaded");
  Result<Rig> rig = ParseRig(text, fileName, name);
  if (!rig) return Status::Fail(rig.Error());
  rigs_[name] = std::make_shared<const Rig>(std::move(rig).Value());
  return Status::Ok();
}

Status AnimationLibrary::AddClips(std::string_view text, const std::string& fileName) {
  // Clip names come from the text, so the parser gets the table itself to add to.
  return ParseClips(text, fileName, clips_);
}

Status AnimationLibrary::AddController(std::string_view text, const std::string& fileName,
                                       const std::string& name) {
  if (controllers_.count(name))
    return Status::Fail(fileName + ": a controller named \"" + name + "\" is already loaded");
  Result<ControllerDef> def = ParseController(text, fileName, name, clips_, rigs_);
  if (!def) return Status::Fail(def.Error());
  // Shared ownership lets a controller outlive the library while a caller still holds it.
  controllers_[name] = std::make_shared<const ControllerDef>(std::move(def).Value());
  return Status::Ok();
}

std::shared_ptr<const ControllerDef> AnimationLibrary::FindController(std::string_view name) const {
  auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : it->second;
}

std::shared_ptr<const Rig> AnimationLibrary::FindRig(std::string_view name) const {
  auto it = rigs_.find(name);
  return it == rigs_.end() ? nullptr : it->second;
}

std::shared_ptr<const Clip> AnimationLibrary::FindClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}
