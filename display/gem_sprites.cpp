#include "display/gem_sprites.h"

#include <cstdint>
#include <limits>

#include "display/copy_bitmap.h"
#include "display/display_device.h"
#include "display/picture_file.h"
#include "game/compose_scale.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"

namespace {

SurfaceRect GemSource(int k) { return SurfaceRect{0, 0, LayoutAt(GemShownSize, k), LayoutAt(GemShownSize, k)}; }

}  // namespace

GemSprites::GemSprites(DisplayDevice& device_) : surfaces{}, device(&device_) {
  const int k = device->scale;
  for (int kind = 0; kind < GemKindCount; ++kind) {
    const int width = GameFileWidthAt(GemFile(kind), k), height = GameFileHeightAt(GemFile(kind), k);
    surfaces[kind] = new Surface(width, height, 1);
    Bitmap* bitmap = PictureLoadSized(GemFile(kind), width, height);
    CopyBitmapToSurface(surfaces[kind], bitmap, 0, 0);
    BitmapFree(bitmap);
    // The still board draws every gem at the cell size: scaled once here, copied in every frame.
    surfaces[kind]->PrepareScaled(GemSource(k), LayoutAt(CellSize, k), LayoutAt(CellSize, k));
    // The zoom and the vanish draw it at every other size: only its runs of opaque pixels are written.
    surfaces[kind]->PrepareRuns();
  }
}

void GemSprites::Draw(int kind, int left, int top, int width, int height) const {
  DrawRows(kind, left, top, width, height, std::numeric_limits<int>::min() / ComposeScaleMax,
           std::numeric_limits<int>::max() / ComposeScaleMax);
}

void GemSprites::DrawRows(int kind, int left, int top, int width, int height, int rowTop, int rowBottom) const {
  if (kind < 0 || kind >= GemKindCount || surfaces[kind] == nullptr || device->backBuffer == nullptr) return;
  // The place is logical, drawn k times larger (LayoutAt), in 64 bits so that no product or sum wraps into
  // a rectangle that looks inside.
  const std::int64_t k = device->scale;
  const std::int64_t x = k * left, y = k * top;
  const std::int64_t right = x + k * width;
  const std::int64_t bottom = y + k * height;
  constexpr std::int64_t most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
  if (right > most || bottom > most || x < least || y < least) return;
  SurfaceBlitScaledRows(*device->backBuffer,
                        SurfaceRect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(right),
                                    static_cast<int>(bottom)},
                        *surfaces[kind], GemSource(device->scale), static_cast<int>(k * rowTop),
                        static_cast<int>(k * rowBottom));
}

void GemSprites::Release() {
  for (Surface*& surface : surfaces) {
    delete surface;
    surface = nullptr;
  }
}
