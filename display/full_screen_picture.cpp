#include "display/full_screen_picture.h"

#include "display/copy_bitmap.h"
#include "display/display_device.h"
#include "display/picture_file.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"

FullScreenPicture::FullScreenPicture(DisplayDevice& device_, GameFile file_, PictureLoading loading)
    : surface(nullptr), device(&device_), file(file_) {
  if (loading == PictureLoading::AtOnce) {
    Load();
  } else {
    BitmapFree(PictureLoad(GameFilePath(file)));  // the check a load starts with, nothing kept
  }
}

void FullScreenPicture::Load() {
  const ScreenScale scale = device->scale;
  if (surface != nullptr && ScreenScaleSame(madeAt, scale)) return;
  Release();
  madeAt = scale;
  const int width = ScreenScaleSize(scale, ScreenWidth), height = ScreenScaleSize(scale, ScreenHeight);
  Bitmap* bitmap = PictureLoadSized(file, width, height);
  // A picture made at this size is taken as it is: a copy would hold it twice, 25 MB more at 3840 x 2160.
  surface = BitmapTakeHeld(bitmap);
  if (surface != nullptr) return;
  surface = new Surface(width, height, 0);
  CopyBitmapToSurface(surface, bitmap, 0, 0);
  BitmapFree(bitmap);
}

void FullScreenPicture::Draw() {
  if (surface == nullptr || device->backBuffer == nullptr) return;
  SurfaceBlitAt(*device->backBuffer, 0, 0, *surface, SurfaceRect{0, 0, surface->Width(), surface->Height()});
}

void FullScreenPicture::Release() {
  delete surface;
  surface = nullptr;
}
