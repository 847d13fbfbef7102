// The display device: the back buffer every frame is composed on (the window's own pixels, the 1024 x 768
// logical screen at the window's letterbox scale s), its present to the screen in one step, and the text
// context that brackets writing on it. Every logical place and size drawn maps through Edge and Map.
#pragma once

#include "geometry/screen_scale.h"
#include "platform/screen/surface.h"
#include "platform/screen/window.h"

class Font;
class HudFont;

// Writing on the back buffer between DisplayDevice::BeginText and DisplayDevice::EndText.
struct TextContext {
  Surface* surface;  // the back buffer; null when it could not be had (nothing is written then)
  const Font* font;  // null when there is no font (nothing is written then)

  // Black text, background untouched, the text's top-right corner at (x, y); length bytes, no terminator.
  void Write(int x, int y, const char* text, int length) const;
  // The same, touching only the pixels inside `inside`.
  void WriteInside(int x, int y, const char* text, int length, const SurfaceRect& inside) const;
};

class DisplayDevice {
 public:
  DisplayDevice() = default;
  DisplayDevice(const DisplayDevice&) = delete;  // one device owns the back buffer
  DisplayDevice& operator=(const DisplayDevice&) = delete;
  Surface* backBuffer = nullptr;  // no colour key; null when the window shows no picture (too small)
  ScreenScale scale = ScreenScaleOne;  // window pixels per logical pixel, of the back buffer and every picture
  WindowRect clientRect{};             // source of every present: the logical screen in the window
  WindowRect screenRect{};             // the same on the desktop

  // Makes the back buffer: over the window's own surface when a window is open (WindowOpen), at the
  // window's scale; else a black surface of its own at `at`.
  void Create(ScreenScale at = ScreenScaleOne);
  // After the window changed size: makes the back buffer again for it and answers true (the frame is
  // then to be drawn whole, and the pictures made again when the scale changed); else false.
  bool FollowResize();
  // The window pixel (on the back buffer) of logical edge x, by the one rule of geometry/screen_scale.h.
  int Edge(int x) const { return static_cast<int>(ScreenScaleEdge(scale, x)); }
  // A logical rectangle's window pixels: its edges mapped.
  SurfaceRect Map(const SurfaceRect& logical) const {
    return SurfaceRect{Edge(logical.left), Edge(logical.top), Edge(logical.right), Edge(logical.bottom)};
  }
  // Takes the window's rectangles, once, before the first frame; until then a present shows nothing.
  void CaptureWindowRects();
  // Shows the whole back buffer; nothing while text is being written on it or before the rectangles.
  void Present();
  // The same when only the touched rectangles can differ from the frame presented before.
  void PresentTouched(const SurfaceRect* touched, int count);
  // Shows the whole back buffer again only when the window lost what it showed (an expose, a resize).
  void RepaintExposed();
  // While the context is open no blit reaches the back buffer; EndText closes it and presents,
  // CloseText only closes it.
  TextContext BeginText(const HudFont& font);
  void EndText(TextContext& context);
  void CloseText(TextContext& context);
  void Release();
};
