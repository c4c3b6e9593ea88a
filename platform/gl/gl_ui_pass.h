// The widget part of a frame, drawn over the 3D view with Dear ImGui's draw lists and its GL
// backend: images (sprite, tint, opacity, horizontal, vertical and radial fills, preserved aspect),
// texts in the DejaVu fonts, the pressed and disabled tints of buttons and sliders, then the
// immediate-mode pass's textures on top.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "platform/gl/gl_resources.h"
#include "platform/ui.h"
#include "platform/ui_system.h"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;
struct GlFrameStats;

// Tints of a selectable's graphic, multiplied into its colour.
struct SelectableTints {
  Color pressed = {0.78f, 0.78f, 0.78f, 1};      // while a pointer holds it down
  Color disabled = {0.78f, 0.78f, 0.78f, 0.5f};  // while not interactable
};

class GlUiPass {
 public:
  GlUiPass() = default;
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  // Makes the ImGui context, loads the fonts and sets up ImGui's GL backend.
  // A missing font file is not an error: ImGui's own font is used and one line is logged.
  Status Init();
  // Draws `ui` into the bound framebuffer.
  void Draw(const UiFrame& ui, GlResources& resources, GlFrameStats& stats);

  SelectableTints tints;

 private:
  void DrawImage(ImDrawList& list, const Image& image, const ScreenRect& rect, Color color,
                 GlResources& resources);
  void DrawText(ImDrawList& list, const Text& text, const ScreenRect& rect, float scale, Color color);
  Color TintFor(const Graphic& graphic) const;

  ImGuiContext* context_ = nullptr;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  bool backendReady_ = false;
  float screenHeight_ = 0;  // of the frame being drawn (ImGui counts y from the top)
};
