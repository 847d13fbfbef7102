#include "display/selection_mark.h"

#include <cstdint>
#include <limits>

#include "display/copy_bitmap.h"
#include "display/display_device.h"
#include "display/picture_file.h"
#include "game/board.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"

SelectionMark::SelectionMark(DisplayDevice& device_) : surface(nullptr), device(&device_) {
  const int k = device->scale;
  const int width = GameFileWidthAt(GameFile::Mark, k), height = GameFileHeightAt(GameFile::Mark, k);
  Bitmap* bitmap = PictureLoadSized(GameFile::Mark, width, height);
  surface = new Surface(width, height, 1);
  CopyBitmapToSurface(surface, bitmap, 0, 0);
  BitmapFree(bitmap);
}

void SelectionMark::Draw(int originX, int originY, int column, int row) {
  if (surface == nullptr || device->backBuffer == nullptr) return;
  const std::int64_t k = device->scale;
  const std::int64_t x =
      k * (static_cast<std::int64_t>(originX) + static_cast<std::int64_t>(CellSize) * column + MarkOffset);
  const std::int64_t y =
      k * (static_cast<std::int64_t>(originY) + static_cast<std::int64_t>(CellSize) * row + MarkOffset);
  if (x < 0 || y < 0 || x > std::numeric_limits<int>::max() || y > std::numeric_limits<int>::max()) return;
  SurfaceBlitAt(*device->backBuffer, static_cast<int>(x), static_cast<int>(y), *surface,
                SurfaceRect{0, 0, surface->Width(), surface->Height()});
}

void SelectionMark::Release() {
  delete surface;
  surface = nullptr;
}
