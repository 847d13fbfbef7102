#include "display/gem_sprites.h"

#include <cstdint>
#include <limits>

#include "display/copy_bitmap.h"
#include "display/display_device.h"
#include "display/picture_file.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"

namespace {

constexpr SurfaceRect GemSource{0, 0, GemShownSize, GemShownSize};

}  // namespace

GemSprites::GemSprites(DisplayDevice& device_) : surfaces{}, device(&device_) {
  for (int kind = 0; kind < GemKindCount; ++kind) {
    surfaces[kind] = new Surface(GemPictureSize, GemPictureSize, 1);
    Bitmap* bitmap = PictureLoad(GameFilePath(GemFile(kind)));
    CopyBitmapToSurface(surfaces[kind], bitmap, 0, 0);
    BitmapFree(bitmap);
    // The still board draws every gem at the cell size: scaled once here, copied in every frame.
    surfaces[kind]->PrepareScaled(GemSource, CellSize, CellSize);
  }
}

void GemSprites::Draw(int kind, int left, int top, int width, int height) const {
  if (kind < 0 || kind >= GemKindCount || surfaces[kind] == nullptr || device->backBuffer == nullptr) return;
  // In 64 bits, so that no sum wraps into a rectangle that looks inside.
  const std::int64_t right = static_cast<std::int64_t>(left) + width;
  const std::int64_t bottom = static_cast<std::int64_t>(top) + height;
  if (right > std::numeric_limits<int>::max() || bottom > std::numeric_limits<int>::max()) return;
  SurfaceBlitScaled(*device->backBuffer, SurfaceRect{left, top, static_cast<int>(right), static_cast<int>(bottom)},
                    *surfaces[kind], GemSource);
}

void GemSprites::Release() {
  for (Surface*& surface : surfaces) {
    delete surface;
    surface = nullptr;
  }
}
