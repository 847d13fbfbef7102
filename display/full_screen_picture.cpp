/*
 * Keeps one picture as a surface at the device's scale and blits it over the back buffer. The
 * scale must be set before Load, which sizes the surface from it; until Load has run, Draw does
 * nothing.
 */
#include "display/full_screen_picture.h"

#include "display/copy_bitmap.h"
#include "display/display_device.h"
#include "display/picture_file.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"

// file starts zeroed and the copy stops one short of its end, so even a cut path stays terminated.
FullScreenPicture::FullScreenPicture(DisplayDevice& device_, const char* file_, PictureLoading loading)
    : surface(nullptr), device(&device_), file{} {
  // Table paths are shorter than GameFilePathMax; a longer one is cut, and then named as missing.
  for (int i = 0; i + 1 < GameFilePathMax && file_[i] != '\0'; ++i) file[i] = file_[i];
  if (loading == PictureLoading::AtOnce) {
    Load();
  } else {
    BitmapFree(PictureLoad(file));  // the same check as a load, nothing kept
  }
}

void FullScreenPicture::Load() {
  if (surface != nullptr) return;
  Bitmap* bitmap = PictureLoad(file);
  surface = new Surface(LayoutAt(ScreenWidth, device->scale), LayoutAt(ScreenHeight, device->scale), 0);
  // With a null bitmap this returns Failed and leaves the new surface as made; later Loads then
  // return early.
  CopyBitmapToSurface(surface, bitmap, 0, 0);
  BitmapFree(bitmap);
}

void FullScreenPicture::Draw() {
  if (surface == nullptr || device->backBuffer == nullptr) return;
  SurfaceBlitScaled(*device->backBuffer,
                    SurfaceRect{0, 0, LayoutAt(ScreenWidth, device->scale), LayoutAt(ScreenHeight, device->scale)},
                    *surface, SurfaceRect{0, 0, surface->Width(), surface->Height()});
}

void FullScreenPicture::Release() {
  delete surface;
  surface = nullptr;
}
