#include "display/copy_bitmap.h"

#include <cstdio>

#include "platform/screen/surface.h"

CopyResult CopyBitmapToSurface(Surface* surface, const Bitmap* bitmap, int sourceX, int sourceY) {
  if (surface == nullptr || bitmap == nullptr) return CopyResult::Failed;
  Surface* converted = BitmapConvert(*bitmap);
  if (converted == nullptr) std::fputs("createcompatible dc failed\n", stderr);
  CopyResult result = CopyResult::SurfaceUnavailable;
  if (surface->HasPixels() && surface->IsAccessOpen() == 0) {
    // A failed conversion is reported as such, not as a copy: the surface keeps what it held.
    result = converted == nullptr                                      ? CopyResult::ConversionFailed
             : SurfaceCopyFrom(*surface, *converted, sourceX, sourceY) ? CopyResult::Copied
                                                                       : CopyResult::Failed;
  }
  delete converted;
  return result;
}
