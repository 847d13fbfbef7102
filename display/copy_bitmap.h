// Copying a loaded picture into a sprite surface, 1:1 from a corner of the picture, never scaled.
#pragma once

class Bitmap;
class Surface;

enum class CopyResult {
  Copied,              // the surface holds the picture
  Failed,              // no bitmap or no surface: nothing done
  SurfaceUnavailable,  // the surface has no pixels or is being written: copy skipped
  ConversionFailed,    // the picture could not be put in the surface's format: diagnostic line, copy skipped
};

// Fills the whole surface from the bitmap starting at (sourceX, sourceY), as far as the bitmap reaches.
// When the conversion fails it writes "createcompatible dc failed\n" to standard error and goes on.
CopyResult CopyBitmapToSurface(Surface* surface, const Bitmap* bitmap, int sourceX, int sourceY);
