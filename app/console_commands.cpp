// The console's commands over the runtime: scenes, frames, fields, operations, objects, storage.
#include <charconv>
#include <limits>

#include "app/console.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"

namespace {
// The whole word must be a number: "7x" and "2.5" fail, and so does a value too large for long
// long.
bool ParseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Splits "TARGET.member" at the last dot.
bool SplitMember(const std::string& text, std::string& target, std::string& member, std::string& error) {
  // Using the last dot lets the target itself contain dots: "Level1.5/Door.open" splits into
  // "Level1.5/Door" and "open". A dot at either end would leave an empty half, so it is refused.
  size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
    error = "expected TARGET.name, got \"" + text + "\"";
    return false;
  }
  target = text.substr(0, dot);
  member = text.substr(dot + 1);
  return true;
}

// "static Constants.selectedLevel 3": the target text may hold one space after "static".
std::pair<std::string, std::string> TargetAndRest(const ConsoleArgs& args) {
  const std::string& r = args.rest;
  // The search for the separating space starts after the 7 characters of "static ". In the example
  // above that gives the target "static Constants.selectedLevel" and the rest "3". Any other
  // target ends at the first space.
  size_t start = 0;
  if (r.rfind("static ", 0) == 0) start = 7;
  size_t space = r.find(' ', start);
  if (space == std::string::npos) return {r, ""};
  std::string rest = r.substr(space + 1);
  while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
  return {r.substr(0, space), rest};
}

// Field and operation functions take an untyped pointer, so the object is first converted by its
// class's own selfOf when there is one. Statics have no object and get null.
void* SelfOf(const ConsoleTarget& t) {
  if (t.isStatic) return nullptr;
  return t.info->selfOf ? t.info->selfOf(t.object) : t.object;
}

ConsoleReply Load(Runtime& rt, const ConsoleArgs& a) {
  if (a.words.size() != 1) return ConsoleReply::Error("usage: load NAME|POSITION");
  long long index = 0;
  // A word that is wholly a number is a build position, anything else a scene name: "3" is a
  // position and "3b" a name. Digits too many for a long long also end up as a name, because
  // ParseInt fails on them.
  bool byPosition = ParseInt(a.words[0], index);
  // A position that does not fit an int must not wrap around to another scene's.
  if (byPosition && (index < 0 || index > std::numeric_limits<int>::max()))
    return ConsoleReply::Error("load: build position " + a.words[0] + " is out of range");
  std::shared_ptr<LoadOperation> op =
      byPosition ? rt.LoadSceneInBackground(int(index)) : rt.LoadSceneInBackground(a.words[0]);
  // The load is started in the background, so frames of the configured length are run here, ten at
  // most, to let it finish before the reply is made. The loop stops as soon as the operation
  // reports that it is done.
  for (int i = 0; i < 10 && !op->isDone; ++i) rt.Frame(rt.Options().frameTime);
  // Tested before isDone so that a failed load answers with its own error and not the general one.
  if (op->failed) return ConsoleReply::Error(op->error);
  if (!op->isDone) return ConsoleReply::Error("the load did not finish");
  return ConsoleReply::Value(rt.ActiveScene()->Name());
}

ConsoleReply Frames(Runtime& rt, const ConsoleArgs& a) {
  long long n = 0;
  // The word count is tested first because words[0] need not exist. The upper limit also keeps the
  // conversion to int below lossless.
  if (a.words.size() != 1 || !ParseInt(a.words[0], n) || n < 0 || n > 10'000'000)
    return ConsoleReply::Error("usage: frames N (0..10000000)");
  rt.RunFrames(int(n));
  // The reply is the running total of frames, not the number just asked for.
  return ConsoleReply::Value(rt.Time().frameCount);
}

ConsoleReply WaitCommand(Runtime& rt, const ConsoleArgs& a) {
  double seconds = 0;
  try {
    size_t used = 0;
    // -1 stands for every kind of bad input: a wrong word count, text after the number, or an
    // exception from stod. A single range test then reports them all.
    seconds = a.words.size() == 1 ? std::stod(a.words[0], &used) : -1;
    if (a.words.size() == 1 && used != a.words[0].size()) seconds = -1;
  } catch (...) {
    seconds = -1;
  }
  // The negated form refuses NaN as well, which stod accepts and which would pass a test such as
  // seconds < 0.
  if (!(seconds >= 0 && seconds <= 86400)) return ConsoleReply::Error("usage: wait SECONDS (0..86400)");
  rt.RunFor(seconds);
  return ConsoleReply::Value(rt.Time().time);
}

ConsoleReply Call(Runtime& rt, const ConsoleArgs& a) {
  auto [targetText, argText] = TargetAndRest(a);
  std::string targetPath, member, error;
  if (!SplitMember(targetText, targetPath, member, error)) return ConsoleReply::Error(error);
  ConsoleTarget target;
  if (!ResolveConsoleTarget(rt, targetPath, target, error)) return ConsoleReply::Error(error);
  const OperationInfo* op = target.info->FindOperation(member);
  if (!op) return ConsoleReply::Error(target.info->name + " has no operation \"" + member + "\"");
  // The match is required both ways: a static operation needs a "static" target, and an instance
  // operation needs an object to run on.
  if (op->isStatic != target.isStatic)
    return ConsoleReply::Error("\"" + member + "\" is " +
                               (op->isStatic ? "static: use static " : "not static: use a path or @") +
                               target.info->name);
  Json arg = argText.empty() ? Json(nullptr) : ParseConsoleValue(argText);
  // A null pointer tells the operation that no argument was typed. That differs from typing null,
  // which passes a pointer to a JSON null.
  const Json* argOrNone = argText.empty() ? nullptr : &arg;  // a lambda may not capture a binding
  Json result;
  bool ok = true;
  auto invoke = [&] { ok = op->call(SelfOf(target), argOrNone, result, error); };
  // Operations on a Behaviour run through Guard, and when it returns false neither ok nor error
  // can be relied on, so the reply points to the log. For a static target the object is null, the
  // cast gives null and the call is made directly.
  if (auto* behaviour = dynamic_cast<Behaviour*>(target.object)) {
    if (!rt.Guard(*behaviour, member.c_str(), invoke))
      return ConsoleReply::Error("the operation failed; see log");
  } else {
    invoke();
  }
  // Here ok is the operation's own verdict, with its reason in error; a failure in Guard has
  // already returned.
  if (!ok) return ConsoleReply::Error(member + ": " + error);
  return ConsoleReply::Value(result);
}

// Resolves "TARGET.field" to the field and the object it belongs to.
bool FindField(Runtime& rt, const std::string& text, ConsoleTarget& target, const FieldInfo*& field,
               std::string& error) {
  std::string targetPath, member;
  if (!SplitMember(text, targetPath, member, error)) return false;
  if (!ResolveConsoleTarget(rt, targetPath, target, error)) return false;
  field = target.info->FindField(member);
  if (!field) {
    error = target.info->name + " has no field \"" + member + "\"";
    return false;
  }
  // Only one direction is refused. A static field may also be reached through an object, unlike
  // operations in Call, where both sides must agree.
  if (target.isStatic && !field->isStatic) {
    error = "\"" + member + "\" is not static: use a path or @" + target.info->name;
    return false;
  }
  return true;
}

ConsoleReply Get(Runtime& rt, const ConsoleArgs& a) {
  auto [targetText, rest] = TargetAndRest(a);
  // Text after the target is refused instead of ignored, so a "get" typed in place of "set" does
  // not look like a success.
  if (!rest.empty()) return ConsoleReply::Error("usage: get TARGET.field");
  ConsoleTarget target;
  const FieldInfo* field = nullptr;
  std::string error;
  if (!FindField(rt, targetText, target, field, error)) return ConsoleReply::Error(error);
  ConsoleWriteContext ctx;
  // References inside the value come out as object paths, by way of ConsoleWriteContext.
  return ConsoleReply::Value(field->write(SelfOf(target), ctx));
}

ConsoleReply Set(Runtime& rt, const ConsoleArgs& a) {
  auto [targetText, valueText] = TargetAndRest(a);
  if (valueText.empty()) return ConsoleReply::Error("usage: set TARGET.field VALUE");
  ConsoleTarget target;
  const FieldInfo* field = nullptr;
  std::string error;
  if (!FindField(rt, targetText, target, field, error)) return ConsoleReply::Error(error);
  ConsoleReadContext ctx(rt);
  // The typed text goes through ParseConsoleValue first, so the field's reader sees a JSON number
  // for 3 and a string for "3". The reader decides whether that kind fits and puts the reason in
  // error.
  if (!field->read(SelfOf(target), ParseConsoleValue(valueText), ctx, error))
    return ConsoleReply::Error(field->name + ": " + error);
  ConsoleWriteContext wctx;
  // Answers with the value read back from the field, not the typed one, so the caller sees what
  // the field really holds now.
  return ConsoleReply::Value(field->write(SelfOf(target), wctx));
}

// spawn template:NAME X Y Z [NAME]: an object built from a template, placed at a world position.
ConsoleReply SpawnTemplate(Runtime& rt, const ConsoleArgs& a) {
  constexpr const char* kUsage = "usage: spawn template:NAME X Y Z [NAME]";
  Vec3 at;
  // The word count is tested first; the later tests index words 1 to 3 and rely on it. Each
  // coordinate must be a finite number.
  if (a.words.size() < 4 || a.words.size() > 5 || !ParseConsoleNumber(a.words[1], at.x) ||
      !ParseConsoleNumber(a.words[2], at.y) || !ParseConsoleNumber(a.words[3], at.z))
    return ConsoleReply::Error(kUsage);
  std::string name = a.words[0].substr(std::string_view("template:").size());
  std::string error;
  // Asked before building so that a template whose data cannot be had answers with a specific
  // error. If Instantiate itself fails, there is only the log to point to.
  if (!rt.TemplateData(name, error)) return ConsoleReply::Error(error);
  GameObject* object = rt.Instantiate(name);
  if (!object) return ConsoleReply::Error("template \"" + name + "\" could not be built; see log");
  object->GetTransform().SetPosition(at);
  // Renamed before Path is called, so the reply holds the path under the new name.
  if (a.words.size() == 5) object->SetName(a.words[4]);
  return ConsoleReply::Value(object->Path());
}

ConsoleReply Spawn(Runtime& rt, const ConsoleArgs& a) {
  // rfind with position 0 is a starts-with test. This form has to be split off first because it
  // takes more words than the check below allows.
  if (!a.words.empty() && a.words[0].rfind("template:", 0) == 0) return SpawnTemplate(rt, a);
  if (a.words.empty() || a.words.size() > 2)
    return ConsoleReply::Error("usage: spawn TYPE [NAME] | spawn template:NAME X Y Z [NAME]");
  const ClassInfoBase* info = Classes::Find(a.words[0]);
  // A class without a create function is known but cannot be made by name. Testing this before
  // CreateObject means a refused command leaves no empty object behind.
  if (!info || !info->create) return ConsoleReply::Error("unknown component class \"" + a.words[0] + "\"");
  // Without a second word the object takes the class name: "spawn Door" makes an object named
  // "Door".
  GameObject* object = rt.CreateObject(a.words.size() == 2 ? a.words[1] : a.words[0]);
  object->AddComponent(*info);
  return ConsoleReply::Value(object->Path());
}

// Describes an object and, by recursion, everything below it. Components and children already
// marked for destruction are left out, although they are still in their lists.
Json TreeOf(const GameObject& o) {
  ConsoleWriteContext ctx;
  Json components = Json::array();
  for (const auto& c : o.Components()) {
    if (c->IsDestroyPending()) continue;
    Json cj = {{"type", c->ClassName()}};
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) cj["enabled"] = b->Enabled();
    Json fields = Json::object();
    // selfOf takes a non-const pointer, hence the cast; the result is only used to write field
    // values out.
    const void* self = c->Info().selfOf(const_cast<Component*>(c.get()));
    // Static fields are skipped because they belong to the class and would be repeated for each
    // object.
    for (const FieldInfo& f : c->Info().fields)
      if (!f.isStatic) fields[f.name] = f.write(self, ctx);
    cj["fields"] = std::move(fields);
    components.push_back(std::move(cj));
  }
  Json children = Json::array();
  for (const Transform* child : o.GetTransform().Children())
    if (!child->GetGameObject().IsDestroyPending()) children.push_back(TreeOf(child->GetGameObject()));
  return {{"name", o.Name()},
          {"active", o.ActiveSelf()},
          {"tag", o.Tag()},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

ConsoleReply Tree(Runtime& rt, const ConsoleArgs& a) {
  if (a.rest.empty()) {
    Json scenes = Json::array();
    for (Scene* s : rt.LoadedScenes()) {
      Json roots = Json::array();
      for (GameObject* r : s->Roots()) roots.push_back(TreeOf(*r));
      scenes.push_back({{"scene", s->Name()}, {"objects", std::move(roots)}});
    }
    return ConsoleReply::Value(scenes);
  }
  // Uses the whole rest of the line and not the first word, so a path may contain spaces.
  GameObject* o = FindObjectForConsole(rt, a.rest);
  if (!o) return ConsoleReply::Error("no object at \"" + a.rest + "\"");
  return ConsoleReply::Value(TreeOf(*o));
}

ConsoleReply Prefs(Runtime&, const ConsoleArgs& a) {
  if (!Settings::Current()) return ConsoleReply::Error("no settings store is open");
  if (a.words.size() == 2 && a.words[0] == "get") {
    // A missing key answers null and not an error, so a script can tell it from a stored 0.
    if (!Settings::HasKey(a.words[1])) return ConsoleReply::Value(nullptr);
    // The store keeps integers and one text kind; answer the integer unless only a text is there.
    std::string text = Settings::GetString(a.words[1], "");
    if (!text.empty()) return ConsoleReply::Value(text);
    return ConsoleReply::Value(Settings::GetInt(a.words[1], 0));
  }
  // More than three words are fine, because the value may contain spaces.
  if (a.words.size() >= 3 && a.words[0] == "set") {
    long long v = 0;
    // Cuts the value out of the raw text to keep its inner spaces. In "set name Ann Lee" the
    // search starts at 4, past "set ", finds "name" there and cuts at 8, which leaves "Ann Lee"
    // once the leading space is gone. Starting at 0 would let a key such as "e" match inside the
    // word "set".
    std::string value = a.rest.substr(a.rest.find(a.words[1], 4) + a.words[1].size());
    while (!value.empty() && value.front() == ' ') value.erase(value.begin());
    // Only whole numbers that fit 32 bits are stored as integers. 3000000000 parses but is too
    // large, so it is kept as text.
    if (ParseInt(value, v) && v >= INT32_MIN && v <= INT32_MAX) {
      Settings::SetInt(a.words[1], int(v));
      return ConsoleReply::Value(int(v));
    }
    Settings::SetString(a.words[1], value);
    return ConsoleReply::Value(value);
  }
  return ConsoleReply::Error("usage: prefs get KEY | prefs set KEY VALUE");
}

ConsoleReply File(Runtime&, const ConsoleArgs& a) {
  if (a.words.size() != 1) return ConsoleReply::Error("usage: file NAME");
  std::string name = a.words[0];
  // One leading slash is dropped, so "/save" and "save" name the same file.
  if (!name.empty() && name.front() == '/') name.erase(name.begin());
  if (!Files::Exists(name)) return ConsoleReply::Error("no file \"" + name + "\" in the data folder");
  auto bytes = Files::ReadAll(name, 16u << 20);
  if (!bytes) return ConsoleReply::Error("\"" + name + "\" cannot be read");
  // A file may hold any bytes, while a JSON string must be valid UTF-8. Sent raw, invalid bytes
  // would be replaced when the reply is written; Base64 keeps them intact.
  return ConsoleReply::Value(Base64(*bytes));
}

ConsoleReply SceneCommand(Runtime& rt, const ConsoleArgs& a) {
  if (!a.rest.empty()) return ConsoleReply::Error("usage: scene");
  Json scenes = Json::array();
  for (Scene* s : rt.LoadedScenes()) scenes.push_back({{"name", s->Name()}, {"buildIndex", s->BuildIndex()}});
  const TimeState& t = rt.Time();
  return ConsoleReply::Value({{"scenes", scenes},
                              {"active", rt.ActiveScene()->Name()},
                              {"time", t.time},
                              {"timeScale", t.timeScale},
                              {"frameCount", t.frameCount}});
}

ConsoleReply LogCommand(Runtime&, const ConsoleArgs& a) {
  if (!a.rest.empty()) return ConsoleReply::Error("usage: log");
  Json lines = Json::array();
  for (const LogLine& l : Log::TakeCaptured())
    lines.push_back((l.level == LogLevel::Error     ? "error: "
                     : l.level == LogLevel::Warning ? "warning: "
                                                    : "") +
                    l.text);
  return ConsoleReply::Value(lines);
}
}  // namespace

// Each line defines a static variable whose initialiser adds the handler to the map. The variable
// is named after the function, so a function can be registered only once in this file. The
// handlers are in an unnamed namespace, so their registrations have to stay in this file too.
REGISTER_CONSOLE_COMMAND("load", "load NAME|POSITION", Load);
REGISTER_CONSOLE_COMMAND("frames", "frames N", Frames);
REGISTER_CONSOLE_COMMAND("wait", "wait SECONDS", WaitCommand);
REGISTER_CONSOLE_COMMAND("call", "call TARGET.Operation [ARG]", Call);
REGISTER_CONSOLE_COMMAND("get", "get TARGET.field", Get);
REGISTER_CONSOLE_COMMAND("set", "set TARGET.field VALUE", Set);
REGISTER_CONSOLE_COMMAND("spawn", "spawn TYPE [NAME] | spawn template:NAME X Y Z [NAME]", Spawn);
REGISTER_CONSOLE_COMMAND("tree", "tree [PATH]", Tree);
REGISTER_CONSOLE_COMMAND("prefs", "prefs get KEY | prefs set KEY VALUE", Prefs);
REGISTER_CONSOLE_COMMAND("file", "file NAME", File);
REGISTER_CONSOLE_COMMAND("scene", "scene", SceneCommand);
REGISTER_CONSOLE_COMMAND("log", "log", LogCommand);
