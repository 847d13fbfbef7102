#include "display/copy_bitmap.h"

#include <cstdio>

#include "platform/screen/surface.h"

CopyResult CopyBitmapToSurface(Surface* surface, const Bitmap* bitmap, int sourceX, int sourceY) {
  if (surface == nullptr || bitmap == nullptr) return CopyResult::Failed;
  if (!SurfaceWritable(*surface)) return CopyResult::SurfaceUnavailable;
  if (sourceX < 0 || sourceY < 0) return CopyResult::Failed;
  // Read straight into the surface (no whole copy of the picture on the way): only a read failing midway,
  // a file cut short while the game runs, leaves it partly written.
  if (BitmapCopyTo(*bitmap, *surface, sourceX, sourceY)) return CopyResult::Copied;
  std::fputs("createcompatible dc failed\n", stderr);
  return CopyResult::ConversionFailed;
}
