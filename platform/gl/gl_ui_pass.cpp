// Widgets through ImGui's draw lists. Widget rectangles count y from the bottom, ImGui from the
// top: every rectangle is flipped with the frame's height.
#include "platform/gl/gl_ui_pass.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_scene_pass.h"
#include "platform/input.h"
#include "platform/ui_system.h"

namespace {
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr float kAtlasPixels = 48;  // glyphs are rasterised once at this size and scaled

ImU32 ToImColor(Color c) {
  auto byte = [](float v) { return int(std::lround(Clamp01(v) * 255)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
ImTextureID TextureId(GLuint id) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)); }

// The point where the ray from `c` at `angle` (radians, 0 = +x, counter-clockwise on a y-up
// screen) leaves the rectangle [lo, hi].
Vec2 RayExit(Vec2 c, float angle, Vec2 lo, Vec2 hi) {
  Vec2 d{std::cos(angle), std::sin(angle)};
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (hi.x - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (lo.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (hi.y - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (lo.y - c.y) / d.y);
  return c + d * std::max(t, 0.0f);
}

// Where a radial fill turns about and where it starts, for the fill origins of ui.h.
struct Sweep {
  Vec2 pivot;   // fraction of the rectangle
  float start;  // radians
  float total;  // radians swept at fill amount 1
};
Sweep RadialSweep(FillMethod method, int origin, bool clockwise) {
  const float quarter = kPi / 2;
  origin = ((origin % 4) + 4) % 4;
  float sign = clockwise ? -1.0f : 1.0f;
  if (method == FillMethod::Radial360) {
    // Origins 0 bottom, 1 right, 2 top, 3 left: the sweep starts pointing there from the centre.
    const float starts[] = {-quarter, 0, quarter, kPi};
    return {{0.5f, 0.5f}, starts[origin], sign * 2 * kPi};
  }
  if (method == FillMethod::Radial180) {
    // Pivot on the middle of the origin's edge (0 bottom, 1 left, 2 top, 3 right).
    const Vec2 pivots[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    const float cw[] = {kPi, quarter, 0,
                        -quarter};  // clockwise starts; counter-clockwise from the other side
    float start = clockwise ? cw[origin] : cw[origin] - kPi;
    return {pivots[origin], start, sign * kPi};
  }
  // Radial90: pivot on a corner (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right).
  const Vec2 pivots[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const float cw[] = {quarter, 0, -quarter, kPi};
  float start = clockwise ? cw[origin] : cw[origin] - quarter;
  return {pivots[origin], start, sign * quarter};
}
}  // namespace

GlUiPass::~GlUiPass() {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  if (backendReady_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

Status GlUiPass::Init() {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no layout file: the widgets are ours, not ImGui windows
  io.LogFilename = nullptr;
  std::string regular = std::string(kFontFolder) + "DejaVuSans.ttf";
  std::string bold = std::string(kFontFolder) + "DejaVuSans-Bold.ttf";
  std::error_code ec;
  if (std::filesystem::is_regular_file(regular, ec))
    regular_ = io.Fonts->AddFontFromFileTTF(regular.c_str(), kAtlasPixels);
  if (std::filesystem::is_regular_file(bold, ec))
    bold_ = io.Fonts->AddFontFromFileTTF(bold.c_str(), kAtlasPixels);
  if (!regular_) {
    Log::Warning("Rendering", "font " + regular + " is missing; texts use the built-in font");
    ImFontConfig config;
    config.SizePixels = kAtlasPixels;
    regular_ = io.Fonts->AddFontDefault(&config);
  }
  if (!bold_) bold_ = regular_;
  if (!ImGui_ImplOpenGL3_Init(GlApi::ImGuiGlslVersion()))
    return Status::Fail("the widget renderer could not start on this GL context");
  backendReady_ = true;
  return Status::Ok();
}

Color GlUiPass::TintFor(const Graphic& graphic) const {
  // The selectable that owns this graphic: on its object (unless it names another graphic), or
  // one on the object or its parent that names this graphic.
  const GameObject& object = graphic.GetGameObject();
  const Selectable* owner = nullptr;
  for (const Selectable* s : object.GetComponents<Selectable>()) {
    const Graphic* target = s->targetGraphic.Get();
    if (!target || target == &graphic) owner = s;
  }
  if (!owner)
    if (const Transform* parent = object.GetTransform().Parent())
      for (const Selectable* s : parent->GetGameObject().GetComponents<Selectable>())
        if (s->targetGraphic.Get() == &graphic) owner = s;
  if (!owner || !owner->IsActiveAndEnabled()) return Color::White();
  if (!owner->interactable) return tints.disabled;
  // Pressed: a pointer is held down over the selectable (or one of its children).
  UiSystem* ui = Runtime::Get().GetSystem<UiSystem>();
  if (!ui) return Color::White();
  auto holds = [&](Vec2 position) {
    GameObject* hit = ui->HitObject(position);
    return hit && hit->GetTransform().IsChildOf(&owner->GetTransform());
  };
  if (Input::GetMouseButton(0) && holds(Input::MousePosition())) return tints.pressed;
  for (const Touch& t : Input::Touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && holds(t.position))
      return tints.pressed;
  return Color::White();
}

void GlUiPass::DrawImage(ImDrawList& list, const Image& image, const ScreenRect& rect, Color color,
                         GlResources& resources) {
  const Texture* texture = image.GetTexture();
  ScreenRect r = rect;
  if (texture && image.preserveAspect && texture->height > 0 && r.height > 0) {
    float aspect = float(texture->width) / float(texture->height);
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  if (r.width <= 0 || r.height <= 0) return;
  ImTextureID id = TextureId(resources.Texture(texture, GlResources::Wrap::Clamp));
  ImU32 col = ToImColor(color);
  // uv (0, 0) is the top-left of the image; screen y is flipped.
  auto screen = [&](Vec2 p) { return ImVec2(p.x, screenHeight_ - p.y); };
  auto uvOf = [&](Vec2 p) { return ImVec2((p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height); };
  Vec2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height};
  float amount = image.type == ImageType::Filled ? image.FillAmount() : 1;
  if (amount <= 0) return;
  bool linear = image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical;
  if (image.type != ImageType::Filled || amount >= 1 || linear) {
    if (image.type == ImageType::Filled && amount < 1) {
      bool fromFar = image.fillOrigin == 1;  // right or top
      if (image.fillMethod == FillMethod::Horizontal) {
        float w = r.width * amount;
        if (fromFar)
          lo.x = hi.x - w;
        else
          hi.x = lo.x + w;
      } else {
        float h = r.height * amount;
        if (fromFar)
          lo.y = hi.y - h;
        else
          hi.y = lo.y + h;
      }
    }
    Vec2 topLeft{lo.x, hi.y}, bottomRight{hi.x, lo.y};
    list.AddImage(id, screen(topLeft), screen(bottomRight), uvOf(topLeft), uvOf(bottomRight), col);
    return;
  }
  // Radial fills: a fan from the pivot out to the rectangle's edge.
  Sweep sweep = RadialSweep(image.fillMethod, image.fillOrigin, image.fillClockwise);
  Vec2 pivot{r.x + sweep.pivot.x * r.width, r.y + sweep.pivot.y * r.height};
  const int segments = std::max(4, int(std::ceil(std::fabs(sweep.total) * amount / (kPi / 32))));
  list.PushTextureID(id);
  list.PrimReserve(segments * 3, segments + 2);
  ImDrawIdx base = ImDrawIdx(list._VtxCurrentIdx);
  list.PrimWriteVtx(screen(pivot), uvOf(pivot), col);
  for (int i = 0; i <= segments; ++i) {
    Vec2 edge = RayExit(pivot, sweep.start + sweep.total * amount * float(i) / float(segments), lo, hi);
    list.PrimWriteVtx(screen(edge), uvOf(edge), col);
  }
  for (int i = 0; i < segments; ++i) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(ImDrawIdx(base + 1 + i));
    list.PrimWriteIdx(ImDrawIdx(base + 2 + i));
  }
  list.PopTextureID();
}

void GlUiPass::DrawText(ImDrawList& list, const Text& text, const ScreenRect& rect, float scale,
                        Color color) {
  if (text.text.empty()) return;
  ImFont* font = text.bold ? bold_ : regular_;
  float size = float(std::clamp(text.fontSize, 1, 300)) * scale;
  float wrap = std::max(rect.width, 1.0f);
  const char* begin = text.text.c_str();
  const char* end = begin + text.text.size();
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
  int anchor = int(text.alignment);
  int column = anchor % 3, row = anchor / 3;  // row 0 upper, 1 middle, 2 lower
  float top = screenHeight_ - (rect.y + rect.height);
  float x = rect.x + (rect.width - extent.x) * 0.5f * float(column);
  float y = top + (rect.height - extent.y) * 0.5f * float(row);
  // Light text gets a soft dark drop shadow, so that it reads over bright sky and sunlit streets
  // as well as over dark panels; dark text is left as it is.
  float luma = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
  bool shadowed = luma > 0.6f;
  float drop = std::max(1.0f, std::round(size / 20));
  ImU32 shade = ToImColor({0, 0, 0, color.a * 0.6f});
  auto put = [&](ImVec2 at, const char* from, const char* to, float wrapWidth) {
    if (shadowed) list.AddText(font, size, ImVec2(at.x + drop, at.y + drop), shade, from, to, wrapWidth);
    list.AddText(font, size, at, ToImColor(color), from, to, wrapWidth);
  };
  // Lines keep their own alignment inside the block for centred and right-aligned texts.
  if (column == 0) {
    put(ImVec2(x, y), begin, end, wrap);
    return;
  }
  const char* line = begin;
  while (line < end) {
    const char* lineEnd = font->CalcWordWrapPositionA(size / font->FontSize, line, end, wrap);
    if (lineEnd == line) lineEnd = line + 1;  // a glyph wider than the box still moves on
    const char* cut = lineEnd;
    if (const char* nl = static_cast<const char*>(std::memchr(line, '\n', size_t(lineEnd - line))))
      cut = nl, lineEnd = nl + 1;
    ImVec2 w = font->CalcTextSizeA(size, FLT_MAX, 0, line, cut);
    float lx = rect.x + (rect.width - w.x) * 0.5f * float(column);
    put(ImVec2(lx, y), line, cut, 0);
    y += size;
    line = lineEnd;
    while (line < end && *line == ' ') ++line;
  }
}

void GlUiPass::Draw(const UiFrame& ui, GlResources& resources, GlFrameStats& stats) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(std::max(1, ui.screenWidth)), float(std::max(1, ui.screenHeight)));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.DeltaTime = 1.0f / 60.0f;
  screenHeight_ = io.DisplaySize.y;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (const WidgetDraw& w : ui.widgets) {
    Color color = Multiply(w.graphic->color, TintFor(*w.graphic));
    if (color.a <= 0) continue;
    if (const auto* image = dynamic_cast<const Image*>(w.graphic))
      DrawImage(list, *image, w.rect, color, resources);
    else if (const auto* text = dynamic_cast<const Text*>(w.graphic))
      DrawText(list, *text, w.rect, w.scale, color);
  }
  if (ui.gui)
    for (const GuiDraw& g : *ui.gui)
      list.AddImage(TextureId(resources.Texture(g.texture, GlResources::Wrap::Clamp)),
                    ImVec2(g.rect.x, g.rect.y), ImVec2(g.rect.x + g.rect.width, g.rect.y + g.rect.height),
                    ImVec2(0, 0), ImVec2(1, 1), ToImColor(g.color));
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  for (int i = 0; i < data->CmdListsCount; ++i) stats.uiDrawCalls += data->CmdLists[i]->CmdBuffer.Size;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}
