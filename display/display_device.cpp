/*
 * Keeps the back buffer that frames are composed on and passes it to the screen layer to be shown.
 * Create makes it, and presents show nothing until CaptureWindowRects has filled clientRect. A
 * text access opened by BeginText holds presents back until EndText or CloseText ends it.
 * FollowResize replaces the buffer, so a pointer kept from before it must be fetched again.
 */
#include "display/display_device.h"

#include "display/hud.h"
#include "game/screen_layout.h"
#include "platform/screen/screen.h"
#include "platform/screen/text.h"

void TextContext::Write(int x, int y, const char* text, int length) const {
  if (surface == nullptr || font == nullptr) return;
  TextWriteRight(*surface, *font, x, y, text, length);
}

void TextContext::WriteInside(int x, int y, const char* text, int length, const SurfaceRect& inside) const {
  if (surface == nullptr || font == nullptr) return;
  TextWriteRightInside(*surface, *font, x, y, text, length, inside);
}

void DisplayDevice::Create(ScreenScale at) {
  Release();
  scale = at;
  backBuffer = ScreenMakeBackBuffer(scale);
}

bool DisplayDevice::FollowResize() {
  if (!ScreenTakeResize()) return false;
  Create(scale);
  return true;
}

void DisplayDevice::CaptureWindowRects() {
  clientRect = WindowClientRect();
  screenRect = WindowScreenRect();
}

void DisplayDevice::Present() {
  const SurfaceRect all{0, 0, ScreenWidth, ScreenHeight};
  PresentTouched(&all, 1);
}

void DisplayDevice::PresentTouched(const SurfaceRect* touched, int count) {
  if (backBuffer == nullptr || backBuffer->IsAccessOpen() != 0) return;
  // clientRect starts as all zeros, so 0 <= 0 ends the call here until the rectangles are
  // captured.
  if (clientRect.right <= clientRect.left || clientRect.bottom <= clientRect.top) return;
  ScreenPresentTouched(*backBuffer, touched, count);
}

void DisplayDevice::RepaintExposed() {
  if (backBuffer == nullptr || backBuffer->IsAccessOpen() != 0) return;
  if (clientRect.right <= clientRect.left || clientRect.bottom <= clientRect.top) return;
  ScreenRepaintExposed(*backBuffer);
}

TextContext DisplayDevice::BeginText(const HudFont& font) {
  if (backBuffer == nullptr || !backBuffer->BeginAccess()) return TextContext{nullptr, nullptr};
  return TextContext{backBuffer, font.font};
}

void DisplayDevice::EndText(TextContext& context) {
  // Closed first, because PresentTouched returns early while the access is open and the text would
  // stay unseen.
  CloseText(context);
  Present();
}

void DisplayDevice::CloseText(TextContext& context) {
  if (context.surface != nullptr) context.surface->EndAccess();
  context = TextContext{nullptr, nullptr};
}

void DisplayDevice::Release() {
  ScreenFreeBackBuffer(backBuffer);
  backBuffer = nullptr;
}
