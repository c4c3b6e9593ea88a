// Widgets: layout against the screen, hit-testing order and refusals, pointer callbacks, button
// event lists, fill clamping, the GUI pass, and the console's click and tree.
#include "platform/ui.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui_system.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Counts what buttons call on it; its operations take no argument, an int and a text.
class UiClickProbe : public Behaviour {
 public:
  int plain = 0;
  int added = 0;
  std::string label;
  void Plain() { ++plain; }
  // Adds to a running sum, so a single click with argument 5 leaves 5 and a repeated call would
  // show as 10.
  void Add(int n) { added += n; }
  void SetLabel(std::string text) { label = std::move(text); }
  static void Describe(ClassInfo<UiClickProbe>& c) {
    // The operation names given here are the strings that "op" entries in the scene data use, so
    // renaming one means changing the scenes below as well.
    c.Field("plain", &UiClickProbe::plain)
        .Op("Plain", &UiClickProbe::Plain)
        .Op("Add", &UiClickProbe::Add)
        .Op("SetLabel", &UiClickProbe::SetLabel);
  }
};
// The scenes create this component by writing its class name as "type", which is also how a
// "Receiver:UiClickProbe" target names it.
REGISTER_CLASS(UiClickProbe);

// Writes each pointer callback it gets into a shared journal.
std::vector<std::string> journal;
// Taking all five pointer interfaces lets one journal show the complete order of callbacks,
// including those that must not come.
class UiPointerProbe : public Behaviour,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerEnterHandler,
                       public PointerExitHandler,
                       public PointerClickHandler {
 public:
  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
  void OnPointerEnter(const PointerEvent& e) override { Note("enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Note("exit", e); }
  void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
  static void Describe(ClassInfo<UiPointerProbe>&) {}

 private:
  // An entry reads like "Left.down#-1": object name, callback, pointer id. The mouse has id -1 in
  // these tests and a touch keeps the number passed to TouchDown.
  void Note(const char* what, const PointerEvent& e) {
    journal.push_back(GetGameObject().Name() + "." + what + "#" + std::to_string(e.pointerId));
  }
};
REGISTER_CLASS(UiPointerProbe);

// Draws the crosshair centred on the screen in every GUI pass.
class UiGuiDrawer : public Behaviour {
 public:
  // Filled from the scene's "crosshair" entry through the field described below.
  SpriteAsset crosshair;
  void OnGui() override {
    const Texture* t = LoadTexture(crosshair);
    // With no texture there is no size to centre by, so this pass draws nothing.
    if (!t) return;
    // Half of the space left over goes on each side: a 48 by 48 texture on a 1280 by 720 screen
    // lands at x 616, y 336. Converting to float before subtracting keeps the half pixel when the
    // difference is odd.
    Gui::DrawTexture({(float(Screen::Width()) - float(t->width)) / 2,
                      (float(Screen::Height()) - float(t->height)) / 2, float(t->width), float(t->height)},
                     t);
  }
  static void Describe(ClassInfo<UiGuiDrawer>& c) { c.Field("crosshair", &UiGuiDrawer::crosshair); }
};
REGISTER_CLASS(UiGuiDrawer);

// Two overlapping full-size images on one canvas, a button over them, and a second canvas.
const char* kOverlap = R"({"objects": [
  {"name": "Low", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
    {"name": "Under", "components": [{"type": "Image"}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "Image"}]},
    {"name": "Front", "components": [{"type": "Image"}]},
    {"name": "Small", "position": [0, 0, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}]}]}]})";

// The journal is a global that outlives each fixture, so it is emptied before every test;
// otherwise entries from an earlier test would break the exact comparisons.
class Widgets : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    journal.clear();
  }
  UiSystem& Ui() { return *Rt().GetSystem<UiSystem>(); }
  // Turns a miss into an empty name, so hits and misses can both be compared as text without a
  // null check in the tests.
  std::string HitName(Vec2 p) {
    GameObject* o = Ui().HitObject(p);
    return o ? o->Name() : "";
  }
};

TEST_F(Widgets, HitTestTakesTheTopMostShownWidgetOfAnEnabledCanvas) {
  LoadScene(kOverlap);
  Frames(1);
  // Small is 200 by 100 about the middle of the screen, so it covers x 540..740 and y 310..410.
  // The centre point lies inside it, while the corner point meets only the full-size images.
  const Vec2 centre{640, 360}, corner{10, 10};
  // The canvas with the higher sorting order draws over the other, whatever the scene order.
  EXPECT_EQ(HitName(corner), "Under");
  // Hud sets no sorting order in the scene, and -1 is enough to put Low beneath it.
  Find("Low")->GetComponent<Canvas>()->sortingOrder = -1;
  Frames(1);
  EXPECT_EQ(HitName(corner), "Front");  // later siblings over earlier ones
  EXPECT_EQ(HitName(centre), "Small");

  // No frame runs between this change and the next hit test, so the hit test must notice a hidden
  // object at once rather than after the next layout.
  Find("Hud/Small")->SetActive(false);
  EXPECT_EQ(HitName(centre), "Front") << "a hidden widget takes no pointer";
  Get<Image>("Hud/Front")->raycastTarget = false;
  Frames(1);
  EXPECT_EQ(HitName(centre), "Back") << "a widget without raycastTarget lets pointers through";
  // Disabling Hud removes its whole set of widgets, Back included, and the pointer falls through
  // to the other canvas. Again no frame runs in between.
  Get<Canvas>("Hud")->SetEnabled(false);
  EXPECT_EQ(HitName(centre), "Under") << "a disabled canvas takes nothing";
  Get<Canvas>("Low")->SetEnabled(false);
  EXPECT_EQ(HitName(centre), "");
}

// Each expected rectangle is written as canvas units times the scale, so a failure shows whether
// the anchor, the pivot or the scaling went wrong.
TEST_F(Widgets, RectanglesFollowAnchorsPivotAndTheCanvasScale) {
  LoadScene(
      R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas", "matchWidthOrHeight": 1}], "children": [
    {"name": "Corner", "position": [-10, -20, 0], "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 50]}],
     "children": [{"name": "Inner", "scale": [0.5, 0.5, 1], "components": [{"type": "Image"}]}]},
    {"name": "Bar", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-40, 30]}]}]}]})");
  // The size is set after loading and no frame is run, so the rectangles below have to be worked
  // out from the current screen size when asked for.
  Screen::SetSize(1920, 1080);  // 1.5 pixels per canvas unit
  ScreenRect corner = Get<RectTransform>("Hud/Corner")->ScreenRectangle();
  // Anchor and pivot are both the top right corner. The offset of -10, -20 becomes 15 and 30
  // pixels and the size 100 by 50 becomes 150 by 75, which puts the lower left corner at 1755,
  // 975.
  EXPECT_EQ(corner, (ScreenRect{1920 - 15 - 150, 1080 - 30 - 75, 150, 75}));
  // No rectangle of its own: it fills its parent, scaled about the parent's pivot point.
  ScreenRect inner = Get<Image>("Hud/Corner/Inner")->Rect();
  // The parent measures 150 by 75 pixels, and the local scale of 0.5 halves both sides.
  EXPECT_FLOAT_EQ(inner.width, 75);
  EXPECT_FLOAT_EQ(inner.height, 37.5f);
  ScreenRect bar = Get<RectTransform>("Hud/Bar")->ScreenRectangle();
  // The anchors stretch the bar across the full width, so sizeDelta -40 means 40 units narrower
  // than the parent: 60 pixels in all, 30 on each side. The height has no stretch, so 30 units are
  // simply 45 pixels.
  EXPECT_EQ(bar, (ScreenRect{30, 0, 1920 - 60, 45}));
}

TEST_F(Widgets, ButtonEventListCallsOperationsWithAndWithoutArguments) {
  // The four entries cover no argument, a number, a text and a bool. The last target names no
  // component, so the operation is one of the GameObject itself, and it hides the very button
  // whose list is being run.
  LoadScene(R"({"objects": [
    {"name": "Receiver", "components": [{"type": "UiClickProbe"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
        {"target": "Receiver:UiClickProbe", "op": "Plain"},
        {"target": "Receiver:UiClickProbe", "op": "Add", "arg": 5},
        {"target": "Receiver:UiClickProbe", "op": "SetLabel", "arg": "pressed"},
        {"target": "Hud/Play", "op": "SetActive", "arg": false}]}],
       "children": [{"name": "Label", "components": [{"type": "Text", "text": "Play"}]}]}]}]})");
  Frames(1);
  auto* probe = Get<UiClickProbe>("Receiver");
  // A click on the label goes on to the button it belongs to.
  SimulatedInput::Click({640, 360});
  // Simulated input takes effect only as frames run, so the results can't be checked straight
  // after Click.
  Frames(2);
  EXPECT_EQ(probe->plain, 1);
  EXPECT_EQ(probe->added, 5);
  EXPECT_EQ(probe->label, "pressed");
  EXPECT_FALSE(Find("Hud/Play")->ActiveSelf());
  // Hidden now: a second click reaches nothing.
  SimulatedInput::Click({640, 360});
  Frames(2);
  EXPECT_EQ(probe->plain, 1);
}

// Every case puts one obstacle in the way, checks the refusal, then removes it and checks that the
// click works again. This way each case starts from a clickable button.
TEST_F(Widgets, ClickRefusesHiddenDisabledCanvasAndNotInteractableButtons) {
  LoadScene(R"({"objects": [
    {"name": "Receiver", "components": [{"type": "UiClickProbe"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "children": [
        {"name": "Go", "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Receiver:UiClickProbe", "op": "Plain"}]}]}]}]}]})");
  auto* probe = Get<UiClickProbe>("Receiver");
  GameObject* go = Find("Hud/Panel/Go");
  struct Case {
    const char* name;
    // Called with false it must fully undo what true did, or the next case would fail for the
    // wrong reason.
    std::function<void(bool)> set;  // true: make it fail
    const char* error;
  };
  // For the hidden parent, Go itself stays active; the message has to name the ancestor that is
  // really inactive, not the button.
  std::vector<Case> cases = {
      {"hidden parent", [&](bool f) { Find("Hud/Panel")->SetActive(!f); },
       "is not shown in the hierarchy (\"Hud/Panel\" is inactive)"},
      {"disabled canvas", [&](bool f) { Get<Canvas>("Hud")->SetEnabled(!f); },
       "is inside a disabled canvas (\"Hud\")"},
      {"not interactable", [&](bool f) { go->GetComponent<Button>()->interactable = !f; },
       "is not interactable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(true);
    // Each finished case leaves one successful click behind, so the count is compared with its
    // value at this point and not with zero.
    int before = probe->plain;
    // The error text starts with the quoted path of the object, followed by the reason; an empty
    // text means the click went through.
    EXPECT_EQ(Ui().Click(*go).Error(), "\"Hud/Panel/Go\" " + std::string(c.error));
    // A user's pointer gets no further than the console does.
    SimulatedInput::Click({640, 360});
    Frames(2);
    EXPECT_EQ(probe->plain, before);
    c.set(false);
    EXPECT_EQ(Ui().Click(*go).Error(), "");
    // No frame runs after Click, so it has to call the button's event list before it returns.
    EXPECT_EQ(probe->plain, before + 1);
  }
  EXPECT_EQ(Ui().Click(*Find("Receiver")).Error(), "\"Receiver\" has no Button");
}

TEST_F(Widgets, PointerCallbacksReachTheHitObjectForMouseAndTouch) {
  LoadScene(R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Left", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
                                    {"type": "Image"}, {"type": "UiPointerProbe"}]},
    {"name": "Right", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "Image"}, {"type": "UiPointerProbe"}]}]}]})");
  SimulatedInput::MouseMove({100, 100});
  // EndFrame closes one frame's worth of input. Here the hover, the press and the drag with
  // release fall into three separate frames, which the Frames call below then plays back.
  SimulatedInput::EndFrame();
  SimulatedInput::MouseButton(0, true);
  SimulatedInput::EndFrame();
  SimulatedInput::MouseMove({1000, 100});  // dragged across before release: no click
  SimulatedInput::MouseButton(0, false);
  Frames(4);
  // The move is handled before the release of the same frame, so exit and enter come before up.
  // The release still goes to Left, where the press began, and no click follows because the
  // pointer is now over Right.
  EXPECT_EQ(journal, (std::vector<std::string>{"Left.enter#-1", "Left.down#-1", "Left.exit#-1",
                                               "Right.enter#-1", "Left.up#-1"}));
  journal.clear();
  // A touch has no hover before it lands, so enter comes together with down, and exit follows once
  // the finger is lifted. The shift of 10 pixels stays within Right and still counts as a click.
  SimulatedInput::TouchDown(2, {1000, 300});
  SimulatedInput::EndFrame();
  SimulatedInput::TouchUp(2, {1010, 300});
  Frames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"Right.enter#2", "Right.down#2", "Right.up#2", "Right.click#2",
                                               "Right.exit#2"}));
  // A tap quicker than a frame still presses and clicks; a canceled touch does not click.
  journal.clear();
  // Press and release share one input frame, so both must be handled in order; looking only at the
  // state at the end of the frame would miss the tap.
  SimulatedInput::TouchDown(0, {100, 100});
  SimulatedInput::TouchUp(0, {100, 100});
  SimulatedInput::EndFrame();
  SimulatedInput::TouchDown(1, {100, 100});
  SimulatedInput::EndFrame();
  // A cancel still sends up and exit, so a handler that reacted to down gets its matching end, but
  // click is left out.
  SimulatedInput::TouchCancel(1);
  Frames(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"Left.enter#0", "Left.down#0", "Left.up#0", "Left.click#0",
                                               "Left.exit#0", "Left.enter#1", "Left.down#1", "Left.up#1",
                                               "Left.exit#1"}));
}

TEST_F(Widgets, FillAmountStaysWithinZeroAndOne) {
  LoadScene(R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 3.5}]}]}]})");
  auto* bar = Get<Image>("Hud/Bar");
  EXPECT_EQ(bar->FillAmount(), 1) << "data is clamped too";
  struct Case {
    float in, out;
  };
  // NaN is the special case: comparisons with it are false, so the outcome depends on how the
  // clamp is written, and this pins it to 1. A stored NaN would fail, since it equals nothing.
  for (Case c : {Case{0.25f, 0.25f}, Case{-0.5f, 0}, Case{1.0001f, 1}, Case{std::nanf(""), 1}, Case{0, 0},
                 Case{INFINITY, 1}}) {
    bar->SetFillAmount(c.in);
    EXPECT_EQ(bar->FillAmount(), c.out) << c.in;
  }
}

TEST_F(Widgets, SliderClampsAndFollowsADrag) {
  LoadScene(R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Volume", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 12}]}]}]})");
  auto* slider = Get<Slider>("Hud/Volume");
  // The scene asks for 12, which is above maxValue, so loading already brings it down to 10.
  EXPECT_EQ(slider->Value(), 10);
  // wholeNumbers rounds values set from code too: 3.4 becomes 3.
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->Value(), 3);
  // The slider spans x 440..840: a press at 540 is a quarter along, then a drag to the far end.
  SimulatedInput::MouseMove({540, 360});
  SimulatedInput::MouseButton(0, true);
  SimulatedInput::EndFrame();
  // The pointer ends 60 pixels beyond the slider's right edge. The drag still belongs to the
  // slider, and the value stops at its maximum.
  SimulatedInput::MouseMove({900, 360});
  Frames(1);
  // This frame plays only the press: (540 - 440) / 400 is 0.25, which gives 2.5 on the range 0 to
  // 10. The move waits for the next frame.
  EXPECT_EQ(slider->Value(), 3);  // round(2.5) away from zero
  Frames(1);
  EXPECT_EQ(slider->Value(), 10);
}

TEST_F(Widgets, GuiPassDrawsTexturesInScreenRectangles) {
  LoadScene(
      R"({"objects": [{"name": "Gui", "components": [{"type": "UiGuiDrawer", "crosshair": "sprite:crosshair"}]}]})");
  Frames(2);
  // ASSERT ends the test here on a wrong count, so the index below can't reach into an empty list.
  ASSERT_EQ(Gui::Draws().size(), 1u) << "one pass per frame; the last frame's draws are kept";
  const GuiDraw& d = Gui::Draws()[0];
  EXPECT_EQ(d.texture->name, "crosshair");
  EXPECT_FLOAT_EQ(d.rect.x, (1280 - 48) / 2.0f);
  EXPECT_FLOAT_EQ(d.rect.y, (720 - 48) / 2.0f);
  EXPECT_FLOAT_EQ(d.rect.width, 48);
}

// What the console's `tree` prints: every described field as written for data.
Json FieldsOf(const Component& c) {
  NoRefWriteContext ctx;
  Json out = Json::object();
  // selfOf takes a non-const pointer, hence the cast; the result is held as const and only handed
  // to the field writers. It gives the object address that those writers expect.
  const void* self = c.Info().selfOf(const_cast<Component*>(&c));
  // Static fields are left out because they belong to the class and not to this one component.
  for (const FieldInfo& f : c.Info().fields)
    if (!f.isStatic) out[f.name] = f.write(self, ctx);
  return out;
}

TEST_F(Widgets, WidgetStateIsVisibleAsFields) {
  LoadScene(R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Lock", "components": [{"type": "Image", "sprite": "sprite:lock", "fillAmount": 0.5, "color": [1, 1, 1, 0.25]},
      {"type": "Button", "interactable": false}, {"type": "Text", "text": "Locked"}]}]}]})");
  Json image = FieldsOf(*Get<Image>("Hud/Lock"));
  EXPECT_EQ(image["shown"], true);
  EXPECT_EQ(image["sprite"], "sprite:lock");
  EXPECT_EQ(image["fillAmount"], 0.5);
  // Opacity is the alpha of the color given in the scene, the fourth number.
  EXPECT_EQ(image["opacity"], 0.25);
  EXPECT_EQ(FieldsOf(*Get<Button>("Hud/Lock"))["interactable"], false);
  EXPECT_EQ(FieldsOf(*Get<Text>("Hud/Lock"))["text"], "Locked");
  Get<Canvas>("Hud")->SetEnabled(false);
  // FieldsOf returns a snapshot, so it is taken again after the change. The image itself was not
  // touched: "shown" also depends on the canvas above it.
  EXPECT_EQ(FieldsOf(*Get<Image>("Hud/Lock"))["shown"], false);
  // A clone copies the state fields back in without complaint and recomputes them.
  GameObject* copy = Rt().Instantiate(*Find("Hud"));
  ASSERT_NE(copy, nullptr);
  // The search starts at the copy's own transform, so it can't find the original's Lock by
  // mistake.
  EXPECT_EQ(copy->GetTransform().Find("Lock")->GetGameObject().GetComponent<Image>()->FillAmount(), 0.5f);
}
}  // namespace
