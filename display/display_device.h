// The display device: the back buffer every frame is composed on, the 1024 x 768 screen at the compose
// scale k (k times as wide and high), its present to the screen in one step, and the text context that
// brackets writing on it.
#pragma once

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
  Surface* backBuffer = nullptr;  // no colour key
  int scale = 1;                  // the compose scale k the back buffer and every picture are drawn at
  WindowRect clientRect{};        // source of every present: the logical screen in the window
  WindowRect screenRect{};        // the same on the desktop

  // Makes the back buffer (black) at compose scale k (1..ComposeScaleMax). The window, if any, is the one
  // WindowOpen opened.
  void Create(int k = 1);
  // Takes the window's rectangles, once, before the first frame; until then a present shows nothing.
  void CaptureWindowRects();
  // Shows the whole back buffer; nothing while text is being written on it or before the rectangles.
  void Present();
  // The same when only the touched rectangles can differ from the frame presented before.
  void PresentTouched(const SurfaceRect* touched, int count);
  // Draws the changed rectangle with draw, a band of rows at a time, and shows it as PresentTouched
  // would (platform/screen/screen.h); when nothing may be shown it is only drawn.
  void PresentDrawnInBands(const SurfaceRect& changed, void (*draw)(void* context, int top, int bottom), void* context);
  // Shows the whole back buffer again only when the window lost what it showed (an expose, a resize).
  void RepaintExposed();
  // While the context is open no blit reaches the back buffer; EndText closes it and presents,
  // CloseText only closes it.
  TextContext BeginText(const HudFont& font);
  void EndText(TextContext& context);
  void CloseText(TextContext& context);
  void Release();
};
