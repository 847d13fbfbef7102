#include "display/gem_sprites.h"

#include <cstdint>

#include "display/board_drawing.h"
#include "display/copy_bitmap.h"
#include "display/display_device.h"
#include "display/picture_file.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"

namespace {

SurfaceRect GemSource(ScreenScale scale) {
  const int shown = ScreenScaleSize(scale, GemShownSize);
  return SurfaceRect{0, 0, shown, shown};
}

}  // namespace

GemSprites::GemSprites(DisplayDevice& device_) : surfaces{}, device(&device_) { Load(); }

void GemSprites::Load() {
  const ScreenScale scale = device->scale;
  if (madeAt.unit != 0 && ScreenScaleSame(madeAt, scale) && surfaces[0] != nullptr) return;
  Release();
  madeAt = scale;
  const int side = ScreenScaleSize(scale, GemPictureSize);
  for (int kind = 0; kind < GemKindCount; ++kind) {
    surfaces[kind] = new Surface(side, side, 1);
    Bitmap* bitmap = PictureLoadSized(GemFile(kind), side, side);
    CopyBitmapToSurface(surfaces[kind], bitmap, 0, 0);
    BitmapFree(bitmap);
    // The still board draws every gem at its cell's size, one of at most four at any scale: scaled once
    // here, copied in every frame.
    for (int index = 0; index < CellCount; ++index) {
      const SurfaceRect cell = device->Map(BoardCellRect(BoardOriginX, BoardOriginY, index));
      surfaces[kind]->PrepareScaled(GemSource(scale), cell.right - cell.left, cell.bottom - cell.top);
    }
    // The zoom and the vanish draw it at every other size: only its runs of opaque pixels are written.
    surfaces[kind]->PrepareRuns();
  }
}

void GemSprites::Draw(int kind, int left, int top, int width, int height) const {
  if (kind < 0 || kind >= GemKindCount || surfaces[kind] == nullptr || device->backBuffer == nullptr) return;
  // The rule is the logical screen's, in 64 bits so that no sum wraps into a rectangle that looks inside.
  const std::int64_t right = static_cast<std::int64_t>(left) + width;
  const std::int64_t bottom = static_cast<std::int64_t>(top) + height;
  if (width <= 0 || height <= 0 || left < 0 || top < 0 || right > ScreenWidth || bottom > ScreenHeight) return;
  const SurfaceRect at = device->Map(SurfaceRect{left, top, static_cast<int>(right), static_cast<int>(bottom)});
  if (at.right <= at.left || at.bottom <= at.top) return;  // smaller than a window pixel
  SurfaceBlitScaled(*device->backBuffer, at, *surfaces[kind], GemSource(device->scale));
}

void GemSprites::Release() {
  for (Surface*& surface : surfaces) {
    delete surface;
    surface = nullptr;
  }
}
