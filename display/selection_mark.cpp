/*
 * Keeps a frame picture at the device's scale and blits it around a cell. The constructor loads
 * it; after a scale change Load must run again, since Draw only stretches the surface it has.
 * After Release, Draw does nothing until the next Load.
 */
#include "display/selection_mark.h"

#include <cstdint>

#include "display/copy_bitmap.h"
#include "display/display_device.h"
#include "display/picture_file.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"

SelectionMark::SelectionMark(DisplayDevice& device_) : surface(nullptr), device(&device_) { Load(); }

void SelectionMark::Load() {
  const ScreenScale scale = device->scale;
  // A unit of 0 means nothing was made yet; a null surface after Release forces a reload even at
  // the same scale.
  if (madeAt.unit != 0 && ScreenScaleSame(madeAt, scale) && surface != nullptr) return;
  Release();
  madeAt = scale;
  const int side = ScreenScaleSize(scale, MarkPictureSize);
  Bitmap* bitmap = PictureLoadSized(GameFile::Mark, side, side);
  surface = new Surface(side, side, 1);
  CopyBitmapToSurface(surface, bitmap, 0, 0);
  BitmapFree(bitmap);
}

void SelectionMark::Draw(int originX, int originY, int column, int row) {
  if (surface == nullptr || device->backBuffer == nullptr) return;
  // Summed in 64 bits so a huge origin or column cannot overflow before the bounds check, which
  // makes the later narrowing to int lossless.
  const std::int64_t x = static_cast<std::int64_t>(originX) + static_cast<std::int64_t>(CellSize) * column + MarkOffset;
  const std::int64_t y = static_cast<std::int64_t>(originY) + static_cast<std::int64_t>(CellSize) * row + MarkOffset;
  if (x < 0 || y < 0 || x + MarkPictureSize > ScreenWidth || y + MarkPictureSize > ScreenHeight) return;
  const int left = static_cast<int>(x), top = static_cast<int>(y);
  // At a scale that is not whole the box is one of two sizes: the picture is scaled the pixel or so left.
  SurfaceBlitScaled(*device->backBuffer, device->Map(SurfaceRect{left, top, left + MarkPictureSize, top + MarkPictureSize}),
                    *surface, SurfaceRect{0, 0, surface->Width(), surface->Height()});
}

void SelectionMark::Release() {
  delete surface;
  surface = nullptr;
}
