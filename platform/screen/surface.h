// Off-screen 32-bit pictures, the pictures read from files, and our own blits between them.
// Pixels are 0x00RRGGBB; a keyed source skips pixels of exactly 0xFFFFFF; a blit whose destination is
// empty or not wholly inside its target draws nothing and answers false.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/compose_scale.h"
#include "geometry/screen_size.h"

struct SDL_Surface;

// Right and bottom are exclusive, as in a window rectangle.
struct SurfaceRect {
  int left;
  int top;
  int right;
  int bottom;
};

inline constexpr std::uint32_t SurfaceColorKey = 0xFFFFFF;

class Surface {
 public:
  // keyed: flag, pure white source pixels are not copied. A failed allocation leaves Pixels() null.
  Surface(int width, int height, std::int32_t keyed);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return width; }
  int Height() const { return height; }
  std::int32_t IsKeyed() const { return keyed; }
  bool HasPixels() const { return native != nullptr; }
  // Row y (0 <= y < Height()), Width() pixels; only when HasPixels(). Writable access counts as a change.
  std::uint32_t* Row(int y);
  const std::uint32_t* Row(int y) const;
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x] & 0xFFFFFF; }

  // While access is open (text being written) every blit onto this surface is refused.
  // BeginAccess answers false when the surface has no pixels or access is already open.
  bool BeginAccess();
  void EndAccess();
  std::int32_t IsAccessOpen() const { return accessOpen; }

  // Start-up: keeps sourceRect scaled to width x height, with its opaque runs per row, so that a blit of
  // exactly that scaling copies runs (the still board's gems: a cell is one of at most
  // SurfacePreparedCount sizes at any scale). Left unused once the pixels change; none kept when full.
  bool PrepareScaled(SurfaceRect sourceRect, int width, int height);
  // The prepared copy, when it matches this scaling and the pixels have not changed since; else null.
  const Surface* Prepared(SurfaceRect sourceRect, int width, int height) const;
  // Start-up: finds this picture's runs of pixels that are not the key, row by row, so that a keyed
  // scaled blit writes only those (the zoom's gems, at every size). Left unused once the pixels change.
  bool PrepareRuns();
  // Writes that bypass Row() say so here.
  void MarkChanged() { ++version; }
  // Moves on with every writable access: equal counts mean the pixels were not written in between.
  std::uint32_t Version() const { return version; }

  SDL_Surface* Native() const { return native; }  // platform/ only
  // platform/ only: a surface over pixels the present lends (the window's own), unkeyed; deleted
  // before they go.
  explicit Surface(SDL_Surface* lent);

 private:
  friend bool SurfaceBlitScaledRows(Surface& target, struct SurfaceRect destination, const Surface& source,
                                    struct SurfaceRect sourceRect, int clipTop, int clipBottom);
  // Copies the opaque runs found by PrepareScaled (on the prepared copy) with its corner at (x, y).
  // Only the rows [first, last) of this copy.
  void CopyRunsTo(Surface& target, int x, int y, int first, int last) const;
  // The runs of the pixels as they are now; false (and none kept) when they cannot be stored.
  bool FindRuns();
  bool HasRuns() const { return runs != nullptr && runsVersion == version; }
  // Scales sourceRect onto destination (both checked) writing only the runs' pixels.
  // Only the destination's rows [first, last) (counted from its top).
  void ScaleRunsTo(Surface& target, SurfaceRect destination, SurfaceRect sourceRect, int first, int last) const;

  SDL_Surface* native;
  int width;
  int height;
  std::int32_t keyed;
  std::int32_t accessOpen = 0;
  std::uint32_t version = 0;  // counts writable accesses
  // The cells' widths and heights each take one of two values at a scale that is not whole.
  static constexpr int SurfacePreparedCount = 4;
  Surface* scaled[SurfacePreparedCount] = {};
  SurfaceRect scaledSource[SurfacePreparedCount] = {};
  std::uint32_t scaledVersion[SurfacePreparedCount] = {};
  std::unique_ptr<std::uint16_t[]> runs;    // start, end of each run of pixels that are not the key
  std::unique_ptr<std::int32_t[]> rowRuns;  // first run of each row, and the end
  std::uint32_t runsVersion = 0;            // the version the runs were found at
};

// A picture as read from a file: BMP of any common depth, read by content (no extension needed)
// (platform/screen/bitmap_file.cpp). A plain 24- or 32-bit one keeps its file open until freed and its
// rows are read at the copy; any other kind is decoded at the load. Or a picture made in memory
// (BitmapOfSurface), a resampled one.
class Bitmap;
// Null when the file is missing, unreadable, not a regular file, or its header claims a size beyond the
// largest the game could use or beyond what the file holds (read before any pixel memory is taken).
Bitmap* BitmapLoad(const char* file);
// The largest side a picture may claim: a few times the screen, beyond the 3072 x 2304 pictures of the
// largest compose scale.
inline constexpr int BitmapLargestSide = 4096;
// And the most pixels: the full screen at the largest compose scale, 7.1 M (28 MB once converted),
// whatever the compression.
inline constexpr std::int64_t BitmapLargestPixels =
    static_cast<std::int64_t>(ScreenWidth) * ComposeScaleMax * ScreenHeight * ComposeScaleMax;
// A bitmap that holds `surface` (null: null) and frees it with itself.
Bitmap* BitmapOfSurface(Surface* surface);
// The surface such a bitmap holds, given to the caller with the bitmap freed; null, the bitmap untouched,
// for any other bitmap (or none).
Surface* BitmapTakeHeld(Bitmap* bitmap);
void BitmapFree(Bitmap* bitmap);
int BitmapWidth(const Bitmap& bitmap);
int BitmapHeight(const Bitmap& bitmap);
// Puts the picture from (sourceX, sourceY) into target from (0, 0), in the surfaces' 32-bit format, as far
// as both reach, with no copy of the whole picture on the way; false when target has no pixels or its
// access is open, or a read fails.
bool BitmapCopyTo(const Bitmap& bitmap, Surface& target, int sourceX, int sourceY);
// The bitmap in a surface of its own size; null when that fails.
Surface* BitmapConvert(const Bitmap& bitmap);

// A picture's rows read top to bottom, one at a time, so that a picture resampled as it is read is held only
// a strip at a time.
class PictureRows {
 public:
  virtual ~PictureRows() = default;
  int Width() const { return width; }
  int Height() const { return height; }
  // The next row's Width() pixels, 0x00RRGGBB; false when there is none or it cannot be read (and no
  // other is read after it).
  virtual bool Read(std::uint32_t* row) = 0;

 protected:
  int width = 0;
  int height = 0;
};

// A PNG file's rows, as PngLoad gives them; null as PngLoad's is (a row damaged or cut short fails its Read).
PictureRows* PngOpenRows(const char* file);
// A picture read from a PNG file (platform/screen/png_file.cpp, libpng), any colour type and depth, alpha
// dropped, in a surface of its own size keyed as asked. Null when the file is missing, unreadable, not a
// regular file, damaged or cut short, or its header claims a size beyond BitmapLargestSide or
// BitmapLargestPixels (checked before any pixel memory is taken).
Surface* PngLoad(const char* file, std::int32_t keyed);

// The largest picture a resample makes: a full screen of 7680 x 4320, 133 MB.
inline constexpr int SurfaceResampleLargestSide = 8192;
inline constexpr std::int64_t SurfaceResampleLargestPixels = 7680 * 4320;
// Whether a resample can make a width x height picture.
bool SurfaceResampleFits(int width, int height);
// source resampled to width x height with pixman's separable convolution filter (a box read through a box,
// platform/screen/bitmap_resample.cpp), keyed as the source. A flat area keeps its
// colour exactly. A keyed source is filtered as coverage: a pixel is the key exactly where every source pixel
// the filter reads for it is the key, and no other pixel is 0xFFFFFF. Null when either size is empty or
// beyond the largest, or memory runs out.
Surface* SurfaceResample(const Surface& source, int width, int height);
// The same resample of rows as they are read, into `into` (its size is the result's, its key the source's),
// holding a strip of them at a time; no Surface is made or freed, so it may run on a thread of its own.
// False, `into` partly written, when a row cannot be read, a size is beyond the largest, or memory runs out.
bool SurfaceResampleRows(PictureRows& rows, Surface& into);

// A blit's target: it has pixels and no access is open on it.
bool SurfaceWritable(const Surface& target);
// r is not empty and lies wholly inside a width x height surface.
bool SurfaceRectInside(SurfaceRect r, int width, int height);

// Scales sourceRect onto destination by nearest neighbour (each destination pixel takes the source
// pixel under its centre), skipping white when the source is keyed. Nothing is drawn, and the answer
// is false, when the destination is empty or not wholly inside target, the source rectangle is empty
// or not inside source, or target's access is open.
bool SurfaceBlitScaled(Surface& target, SurfaceRect destination, const Surface& source, SurfaceRect sourceRect);
// The same blit drawing only the target's rows [clipTop, clipBottom) of it, so that a frame can be drawn a
// band of rows at a time; the refusals are the whole blit's.
bool SurfaceBlitScaledRows(Surface& target, SurfaceRect destination, const Surface& source, SurfaceRect sourceRect,
                           int clipTop, int clipBottom);
// Unscaled blit of sourceRect with its top-left corner at (x, y); same refusals as the scaled blit.
bool SurfaceBlitAt(Surface& target, int x, int y, const Surface& source, SurfaceRect sourceRect);
