// Scene data: templates with remapped references, resources, and the errors bad files give.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/anim/rig.h"
#include "platform/scene_builder.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Checks how JSON scene data becomes live objects, and what is said when it cannot. Mode, Slot and
// Pointer are sample types whose descriptions list the names that data may use: enum values,
// record fields, component fields and operations. Loading a scene matches its keys against those
// descriptions and then ties reference paths to objects; the tests follow the result through
// templates, clones and cached resources. The later tests feed in faulty data and expect an error
// that names the file or object at fault, with the previous scene left in place.
enum class Mode { Career = 0, OpenWorld = 1 };
}  // namespace
// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed above and opened again below.
template <>
struct EnumNames<Mode> {
  static std::string TypeName() { return "Mode"; }
  // These strings are what a scene file writes, and the bad enum case further down shows them
  // listed in this order in its error.
  static std::vector<std::pair<const char*, int>> Values() { return {{"Career", 0}, {"OpenWorld", 1}}; }
};

namespace {
struct Slot {
  int count = 0;
  Vec3 where;
  // Gives the record its JSON keys. A key left out keeps the member's initial value, and one not
  // listed here is an error.
  static void Describe(ClassInfo<Slot>& c) { c.Field("count", &Slot::count).Field("where", &Slot::where); }
};

// A component with one field of each kind the reader handles: references to an object, to its own
// class and to a built-in component, an enum, a list of records, an event list and a number.
class Pointer : public Behaviour {
 public:
  Ref<GameObject> target;
  Ref<Pointer> self;
  Ref<Transform> place;
  Mode mode = Mode::Career;
  std::vector<Slot> slots;
  EventList onUse;
  // Counts calls and is left out of Describe, so data cannot set it; a value other than 0 comes
  // from Use or Add.
  int used = 0;
  float speed = 1;
  void Use() { ++used; }
  // Takes an argument, unlike Use, so an event entry that names it without "arg" is refused at
  // load.
  void Add(int n) { used += n; }
  // The strings are the names used in scene files and error messages; renaming one breaks the data
  // that uses it, while renaming the C++ member does not.
  static void Describe(ClassInfo<Pointer>& c) {
    c.Field("target", &Pointer::target)
        .Field("self", &Pointer::self)
        .Field("place", &Pointer::place)
        .Field("mode", &Pointer::mode)
        .Field("slots", &Pointer::slots)
        .Field("onUse", &Pointer::onUse)
        .Field("speed", &Pointer::speed)
        .Op("Use", &Pointer::Use)
        .Op("Add", &Pointer::Add);
  }
};
// Makes the class known by name, so that "type": "Pointer" in a scene can create it.
REGISTER_CLASS(Pointer);

class SceneData : public CoreContentTest {};

TEST_F(SceneData, FieldsOfEveryKindAreReadAndEventListsCallTheirTargets) {
  // A path alone means the object, and a path with a colon means a component on it. A refers to B
  // and C, which come later in the file, so references cannot be settled while the objects are
  // still being read in order.
  LoadScene(R"({"objects": [
      {"name": "A", "position": [1, 2, 3], "components": [{"type": "Pointer", "mode": "OpenWorld",
        "target": "B/C", "place": "B/C:Transform",
        "slots": [{"count": 2, "where": [0, 1, 0]}, {}],
        "onUse": [{"target": "B:Pointer", "op": "Use"}, {"target": "B:Pointer", "op": "Add", "arg": 10},
                  {"target": "B/C", "op": "SetActive", "arg": false}]}]},
      {"name": "B", "components": [{"type": "Pointer"}], "children": [{"name": "C"}]}]})");
  auto* a = Get<Pointer>("A");
  EXPECT_EQ(a->mode, Mode::OpenWorld);
  EXPECT_EQ(a->target.Get(), Find("B/C"));
  EXPECT_EQ(a->place.Get(), &Find("B/C")->GetTransform());
  // The second entry is an empty object and still counts: it becomes a Slot with its default
  // values.
  ASSERT_EQ(a->slots.size(), 2u);
  EXPECT_EQ(a->slots[0].count, 2);
  EXPECT_EQ(a->slots[0].where, Vec3(0, 1, 0));
  a->onUse.Invoke();
  // Use adds 1 and Add adds 10, so 11 shows that both calls ran, the second with its argument.
  EXPECT_EQ(Get<Pointer>("B")->used, 11);
  EXPECT_FALSE(Find("B/C")->ActiveSelf());
}

TEST_F(SceneData, FieldsNamedLikeDataKeysAreSetThroughAFieldsObject) {
  // A field can stand beside "type" or inside "fields", and one component may use both. The inner
  // form is for a field whose name the loader already uses as a key of its own.
  LoadScene(R"({"objects": [{"name": "A", "components": [
      {"type": "Pointer", "speed": 2, "fields": {"mode": "OpenWorld"}}]}]})");
  EXPECT_EQ(Get<Pointer>("A")->mode, Mode::OpenWorld);
  EXPECT_EQ(Get<Pointer>("A")->speed, 2.0f);
  // Names inside "fields" are checked just as strictly.
  std::string error = LoadScene(R"({"objects": [{"name": "A", "components": [
      {"type": "Pointer", "fields": {"nope": 1}}]}]})",
                                /*expectError=*/true);
  EXPECT_NE(error.find(R"(unknown field "nope")"), std::string::npos) << error;
}

TEST_F(SceneData, InstantiatedTemplatesAndClonesPointAtTheirOwnParts) {
  LoadScene(R"({"objects": [{"name": "Outside"}]})");
  GameObject* first = Rt().Instantiate(TemplateAsset{"Pair"}, {1, 0, 0}, Quat::Identity());
  // Two copies of the same template are needed here: with one alone, a reference still tied to the
  // template or to an earlier copy could go unnoticed.
  GameObject* second = Rt().Instantiate(TemplateAsset{"Pair"}, {2, 0, 0}, Quat::Identity());
  ASSERT_TRUE(first && second);
  auto* p1 = first->GetComponent<Pointer>();
  auto* p2 = second->GetComponent<Pointer>();
  EXPECT_EQ(p1->target.Get(), &first->GetTransform().Find("Child")->GetGameObject());
  EXPECT_EQ(p2->target.Get(), &second->GetTransform().Find("Child")->GetGameObject());
  EXPECT_EQ(p2->self.Get(), p2);
  EXPECT_EQ(second->GetTransform().Position(), Vec3(2, 0, 0));

  // A clone of a live object: inner references move to the clone, outer ones stay.
  p1->place = &Find("Outside")->GetTransform();
  GameObject* clone = Rt().Instantiate(*first, {5, 0, 0}, Quat::Identity());
  auto* pc = clone->GetComponent<Pointer>();
  EXPECT_EQ(pc->target.Get(), &clone->GetTransform().Find("Child")->GetGameObject());
  EXPECT_EQ(pc->self.Get(), pc);
  EXPECT_EQ(pc->place.Get(), &Find("Outside")->GetTransform());
}

TEST_F(SceneData, APlacedTemplateTakesExtraChildrenWhoseReferencesAreTheScenes) {
  // The extra child's paths start at the scene's root, so it reaches its own sibling as "P/Child",
  // through the name given to the placed copy. The template's own paths keep to its own parts.
  LoadScene(R"({"objects": [{"name": "Outside"},
      {"template": "Pair", "name": "P", "children": [
        {"name": "Extra", "components": [{"type": "Pointer", "target": "Outside", "place": "P/Child:Transform"}]}]}]})");
  auto* extra = Get<Pointer>("P/Extra");
  EXPECT_EQ(extra->target.Get(), Find("Outside"));
  EXPECT_EQ(extra->place.Get(), &Find("P/Child")->GetTransform());
  EXPECT_EQ(Get<Pointer>("P")->target.Get(), Find("P/Child")) << "the template's own references stay its own";
  // A placed template can gain children but not components; even an empty list is refused.
  std::string error =
      LoadScene(R"({"objects": [{"template": "Pair", "components": []}]})", /*expectError=*/true);
  EXPECT_NE(error.find("takes no \"components\""), std::string::npos) << error;
}

TEST_F(SceneData, ResourcesLoadOnceAndStayOutOfPlay) {
  GameObject* r = Rt().LoadResource("Things/Record");
  ASSERT_NE(r, nullptr);
  // The second request returns the same object, so a change made to it would be seen by every
  // later caller.
  EXPECT_EQ(Rt().LoadResource("Things/Record"), r);
  // It is inactive, so it serves as a source of data and takes no part in the running scene.
  EXPECT_FALSE(r->ActiveInHierarchy());
  EXPECT_NE(r->GetComponent<Pointer>(), nullptr);
  EXPECT_EQ(Rt().LoadResource("Things/Missing"), nullptr);
  // A name that climbs out of the resource folder is turned down as a bad name, not reported as
  // merely missing.
  EXPECT_EQ(Rt().LoadResource("../core/build"), nullptr);
  EXPECT_TRUE(Log::CapturedContains("bad resource name"));
}

struct BadCase {
  const char* name;
  const char* json;
  const char* message;  // a fragment of the one error
};

TEST_F(SceneData, BadFilesGiveOneClearErrorAndTheSceneDoesNotStart) {
  // Messages lead from the outside in: the object's full path, the component, the field, then the
  // index within a list. The number 1e39 parses well as a double but is above the float limit of
  // about 3.4e38, so it is the field reader that refuses it.
  const BadCase cases[] = {
      {"unknown class", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       R"(test scene: object "A": unknown class "Nope")"},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "sped": 2}]}]})",
       R"(object "A": component Pointer: unknown field "sped")"},
      {"wrong type",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Pointer", "speed": "fast"}]}]}]})",
       R"(object "A/B": component Pointer: field "speed": expected a number, got "fast")"},
      {"bad enum", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "mode": "Arcade"}]}]})",
       "expected one of Career, OpenWorld"},
      {"bad path",
       R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "target": "Nowhere/X"}]}]})",
       R"(object "A": component Pointer: field "target": no object at "Nowhere/X")"},
      {"missing component",
       R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "self": "A:Waiter"}]}]})",
       R"(field "self": object "A" has no Waiter)"},
      {"unknown operation",
       R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "onUse": [{"target": "A:Pointer", "op": "Fly"}]}]}]})",
       R"(field "onUse": [0]: unknown operation "Fly" on Pointer)"},
      {"missing argument",
       R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "onUse": [{"target": "A:Pointer", "op": "Add"}]}]}]})",
       "needs an argument of type int"},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 3}]})",
       R"(unknown object key "colour")"},
      {"record field",
       R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "slots": [{"cnt": 1}]}]}]})",
       R"(field "slots": [0]: unknown field "cnt")"},
      {"bad template", R"({"objects": [{"template": "Absent"}]})", R"(template "Absent" is not available)"},
      {"layer", R"({"objects": [{"name": "A", "layer": 40}]})", "within 0..31"},
      {"not an object", R"([1, 2])", "a scene file holds an object"},
      {"float beyond range",
       R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "speed": 1e39}]}]})",
       R"(field "speed": expected a finite number within the float range, got 1e+39)"},
      {"vector beyond range", R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})",
       "within the float range"},
  };
  // Loaded once, before the loop. It can still be found after the last case only if none of the
  // failed loads replaced it.
  LoadScene(R"({"objects": [{"name": "Before"}]})");
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, or the error count below would include the lines of earlier ones.
    Log::ClearCaptured();
    std::string error = LoadScene(c.json, /*expectError=*/true);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(Find("Before"), nullptr);  // the old scene stays
    size_t errors = 0;
    // The comparison adds 0 or 1, so lines of other levels may appear without failing the case.
    for (const LogLine& l : Log::Captured()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1u);
  }
}

// Nesting is measured on the text, so a file that would run the stack out while being copied or
// read is refused with its name, while data at the limit still reads.
TEST_F(SceneData, DeeplyNestedFilesAreRefusedWithTheirName) {
  // The arrays sit inside two objects, so the real depth is two more than the argument: 254 gives
  // 256, the deepest allowed, and 255 gives 257.
  auto nested = [](int depth) {
    return R"({"settings": {"deep": )" + std::string(size_t(depth), '[') + std::string(size_t(depth), ']') +
           "}}";
  };
  struct Case {
    const char* file;
    std::string text;
    bool reads;
  };
  // The last two hold a thousand opening brackets that are not structure, one run in a string and
  // one in a comment. A plain count of characters would refuse them. The comment case also shows
  // that scene files may hold // comments.
  const Case cases[] = {
      {"deep.json", nested(100'000), false},
      {"just_over.json", nested(255), false},  // 255 arrays inside two objects
      {"at_limit.json", nested(254), true},
      {"brackets_in_text.json", R"({"settings": {"a": ")" + std::string(1000, '[') + R"("}})", true},
      {"brackets_in_comment.json", "// " + std::string(1000, '{') + "\n{}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The temporary stream closes at the end of this statement, so the parser sees the whole file.
    std::ofstream(dataDir / c.file) << c.text;
    Json data;
    std::string error;
    EXPECT_EQ(SceneBuilder::ParseFile(dataDir / c.file, data, error), c.reads) << error;
    if (!c.reads) {
      EXPECT_NE(error.find(std::string(c.file) + ": nested deeper than 256 levels"), std::string::npos)
          << error;
    }
  }
  // The animation data readers (rigs, clips, controllers) measure the same way.
  std::string animError = ParseRig(nested(100'000), "controllers/hero.json", "hero").Error();
  EXPECT_NE(animError.find("controllers/hero.json: nested deeper than 256 levels"), std::string::npos)
      << animError;
}

TEST_F(SceneData, MalformedJsonFileNamesTheFileAndPlace) {
  std::filesystem::path file = dataDir / "bad.json";
  {
    // The inner block closes the stream, and so writes out its buffer, before the file is parsed.
    std::ofstream out(file);
    out << "{\"objects\": [ {\"name\": \"A\",, } ]}";
  }
  Json data;
  std::string error;
  EXPECT_FALSE(SceneBuilder::ParseFile(file, data, error));
  EXPECT_NE(error.find("bad.json: malformed JSON at byte"), std::string::npos) << error;
  // A number beyond every numeric type is refused the same way, not thrown past the reader.
  std::ofstream(dataDir / "huge.json") << R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})";
  EXPECT_FALSE(SceneBuilder::ParseFile(dataDir / "huge.json", data, error));
  EXPECT_NE(error.find("huge.json: malformed JSON"), std::string::npos) << error;
  std::string animError = ParseRig(R"({"bones": [1e400]})", "controllers/hero.json", "hero").Error();
  EXPECT_NE(animError.find("controllers/hero.json: not valid JSON"), std::string::npos) << animError;
}
}  // namespace
