/*
 * Brings a composed frame to the window and works out the scale k it is composed at. Both present
 * calls run through Present, which clips the touched rectangles into sent and then shows the whole
 * frame, one rectangle in bands, or the list. A banded frame arrives undrawn, so each way out
 * either draws it first or hands its callback to PresentShowInBands.
 */
#include "platform/screen/screen.h"

#include <algorithm>

#include "game/compose_scale.h"
#include "platform/screen/letterbox_internal.h"
#include "platform/screen/present_internal.h"
#include "platform/screen/window.h"
#include "platform/screen/window_internal.h"
#include "platform/test_doors_internal.h"

namespace {

constexpr int TouchedCapacity = 128;  // a frame's rectangles: at most 100 cells, two marks, four numbers
SurfaceRect sent[TouchedCapacity];

}  // namespace

Surface* ScreenMakeBackBuffer(int k) {
  const int width = LayoutAt(ScreenWidth, k), height = LayoutAt(ScreenHeight, k);
  if (Surface* lent = PresentLendBackBuffer(width, height)) {
    // The wrapping constructor leaves lent pixels as they were, while a new Surface is filled
    // black by its own.
    for (int y = 0; y < height; ++y) std::fill_n(lent->Row(y), width, 0u);
    return lent;
  }
  return new Surface(width, height, 0);
}

void ScreenFreeBackBuffer(Surface* frame) {
  // Must come before the delete, while the pointer still names a live surface.
  PresentForgetBackBuffer(frame);
  delete frame;
}

void ScreenPresent(const Surface& frame) {
  const SurfaceRect all{0, 0, ScreenWidth, ScreenHeight};
  ScreenPresentTouched(frame, &all, 1);
}

int ScreenComposeScale() {
  if (testDoors.composeScale != 0) return testDoors.composeScale;
  int width = 0;
  int height = 0;
  if (!WindowSizeInPixels(width, height)) return 1;
  return ScreenComposeScaleFor(width, height);
}

int ScreenComposeScaleFor(int width, int height) {
  Letterbox box{};
  if (!LetterboxFor(width, height, box)) return 1;
  return ComposeScaleFor(box.scaleNumber, box.scaleUnit);
}

namespace {

// A frame still to be drawn band by band; null: drawn already.
struct Bands {
  ScreenBandDraw draw;
  void* context;
  SurfaceRect changed;
};

// Clears the caller's pointer, so a second call in the same present draws nothing.
void DrawAll(const Bands*& bands) {
  if (bands != nullptr) bands->draw(bands->context, bands->changed.top, bands->changed.bottom);
  bands = nullptr;
}

void Present(const Surface& frame, const SurfaceRect* touched, int count, const Bands* bands) {
  if (!frame.HasPixels()) return DrawAll(bands);
  // A banded frame is not drawn yet; ScreenPresentDrawnInBands calls the hook afterwards.
  if (bands == nullptr && testDoors.presentHook != nullptr) testDoors.presentHook(frame);
  WindowCollectEventsOncePerFrame();
  if (WindowShowsNothing() || PresentWayInUse() == PresentWay::None) return DrawAll(bands);
  // The division rounds down: a width of 2050 also gives 2, and the exact size check then turns it
  // away.
  const int k = frame.Width() / ScreenWidth;
  if (k < 1 || k > ComposeScaleMax || frame.Width() != LayoutAt(ScreenWidth, k) ||
      frame.Height() != LayoutAt(ScreenHeight, k)) {
    return DrawAll(bands);
  }
  int n = 0;
  for (int i = 0; i < count && n < TouchedCapacity; ++i) {
    const SurfaceRect r{std::max(touched[i].left, 0), std::max(touched[i].top, 0),
                        std::min(touched[i].right, ScreenWidth), std::min(touched[i].bottom, ScreenHeight)};
    // Clipping turns -10..20 into 0..20; a rectangle wholly off the screen ends up with left >=
    // right or top >= bottom and is dropped.
    if (r.left < r.right && r.top < r.bottom) sent[n++] = r;
  }
  if (testDoors.touchedFilter != nullptr) {
    const SurfaceRect before = sent[0];
    const int given = n;
    n = testDoors.touchedFilter(sent, n, TouchedCapacity);
    const bool same = given == 1 && n == 1 && sent[0].left == before.left && sent[0].top == before.top &&
                      sent[0].right == before.right && sent[0].bottom == before.bottom;
    // Bands can only stand for the one rectangle they were given, so any other list needs the
    // frame drawn beforehand.
    if (!same) DrawAll(bands);
  }
  if (PresentTakeWholeRequest()) {
    DrawAll(bands);
    PresentShow(frame, nullptr, 0, true);
    return;
  }
  // Still non-null only if no step above has drawn the frame.
  if (bands != nullptr && n == 1) {
    PresentShowInBands(frame, sent[0], bands->draw, bands->context);
    return;
  }
  DrawAll(bands);
  if (n > 0) PresentShow(frame, sent, n, false);
}

}  // namespace

void ScreenPresentTouched(const Surface& frame, const SurfaceRect* touched, int count) {
  Present(frame, touched, count, nullptr);
}

void ScreenPresentDrawnInBands(const Surface& frame, const SurfaceRect& changed, ScreenBandDraw draw, void* context) {
  const Bands bands{draw, context, changed};
  Present(frame, &changed, 1, &bands);
  // Drawn whole by now, whichever way it went.
  if (testDoors.presentHook != nullptr) testDoors.presentHook(frame);
}

bool ScreenCompareShown(const Surface& expected, ScreenMismatch& mismatch) {
  if (WindowShowsNothing() || !expected.HasPixels()) return false;
  return PresentCompareShown(expected, mismatch);
}

void ScreenRepaintExposed(const Surface& frame) {
  WindowCollectEvents();
  // The request is asked for last, so it is not taken while nothing can be shown.
  if (WindowShowsNothing() || PresentWayInUse() == PresentWay::None || !PresentTakeWholeRequest()) return;
  PresentShow(frame, nullptr, 0, true);
}
