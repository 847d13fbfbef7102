#include "display/full_screen_picture.h"

#include "display/copy_bitmap.h"
#include "display/display_device.h"
#include "display/picture_file.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"

FullScreenPicture::FullScreenPicture(DisplayDevice& device_, const char* file_, PictureLoading loading)
    : surface(nullptr), device(&device_), file(file_) {
  if (loading == PictureLoading::AtOnce) {
    Load();
  } else {
    BitmapFree(PictureLoad(file));  // the same check as a load, nothing kept
  }
}

void FullScreenPicture::Load() {
  if (surface != nullptr) return;
  Bitmap* bitmap = PictureLoad(file);
  surface = new Surface(ScreenWidth, ScreenHeight, 0);
  CopyBitmapToSurface(surface, bitmap, 0, 0);
  BitmapFree(bitmap);
}

void FullScreenPicture::Draw() {
  if (surface == nullptr || device->backBuffer == nullptr) return;
  SurfaceBlitScaled(*device->backBuffer, SurfaceRect{0, 0, ScreenWidth, ScreenHeight}, *surface,
                    SurfaceRect{0, 0, surface->Width(), surface->Height()});
}

void FullScreenPicture::Release() {
  delete surface;
  surface = nullptr;
}
