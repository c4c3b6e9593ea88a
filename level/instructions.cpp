#include "level/instructions.h"

#include "common/text_format.h"
#include "progress/level_selection_state.h"

namespace {
constexpr float kStartDelay = 0.5f;
constexpr float kSecondsPerText = 9.0f;
constexpr float kLetterDelay = 0.05f;

}  // namespace

bool instructions::ShowsInstructions(int careerLevelNo) {
  return careerLevelNo == 1 || careerLevelNo == 11 || careerLevelNo == 21;
}

void instructions::Start() {
  gamescreen->SetEnabled(false);
  StartSequence(Run());
}

Sequence instructions::Run() {
  co_await Wait(kStartDelay);
  // Copied: the list may be handed a new one while the texts are shown.
  std::vector<std::string> texts = mainString;
  for (const std::string& line : texts) {
    // The career number decides, in either mode.
    if (!ShowsInstructions(LevelSystemStatics::Career_Level_No)) continue;
    BG->SetActive(true);
    StartSequence(Type(line));  // typing runs beside the 9 s wait; a long text overlaps the next
    co_await Wait(kSecondsPerText);
  }
  gamescreen->SetEnabled(true);
  Transform* panel = text->GetTransform().Parent();
  if (panel) panel->GetGameObject().SetActive(false);
}

Sequence instructions::Type(std::string line) {
  std::string shown;
  for (size_t at = 0; at < line.size();) {
    size_t length = std::min(Utf8Length(static_cast<unsigned char>(line[at])), line.size() - at);
    shown += line.substr(at, length);
    text->text = shown;
    at += length;
    co_await Wait(kLetterDelay);
  }
}

void instructions::Describe(ClassInfo<instructions>& c) {
  c.Inherit<Behaviour>()
      .Field("mainString", &instructions::mainString)
      .Field("text", &instructions::text)
      .Field("gamescreen", &instructions::gamescreen)
      .Field("BG", &instructions::BG);
}
REGISTER_CLASS(instructions);
