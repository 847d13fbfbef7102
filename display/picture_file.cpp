#include "display/picture_file.h"

#include "platform/screen/surface.h"
#include "platform/system/fatal_lines.h"
#include "platform/system/folders.h"

namespace {

int missing = 0;
bool largeSetWarned = false;

// The large picture as the table says it is, or null (said on standard error once a run).
Surface* LargeLoad(GameFile file) {
  const GameFileRow& row = GameFileOf(file);
  if (row.scales != GameFileScales::LargeSet) return nullptr;
  const GameFilePathText largePath = GameFilePathIn(file, GameFileSet::Large);
  const char* path = largePath.text;
  Surface* large = PngLoad(path, GameFileKeyed(file) ? 1 : 0);
  if (large != nullptr && large->Width() == LayoutAt(row.width, GameFileLargeScale) &&
      large->Height() == LayoutAt(row.height, GameFileLargeScale)) {
    return large;
  }
  if (!largeSetWarned) {
    largeSetWarned = true;
    std::fprintf(stderr, "tessaly: the picture %s is missing, damaged or not %d x %d: the 1x pictures are enlarged\n",
                 FoldersDataFile(path).text, LayoutAt(row.width, GameFileLargeScale),
                 LayoutAt(row.height, GameFileLargeScale));
  }
  delete large;
  return nullptr;
}

}  // namespace

Bitmap* PictureLoad(const char* file) {
  Bitmap* bitmap = BitmapLoad(file);
  if (bitmap == nullptr) {
    ++missing;
    FatalLinesSay("the picture %s is missing or cannot be read", FoldersDataFile(file).text);
  }
  return bitmap;
}

Bitmap* PictureLoadSized(GameFile file, int width, int height) {
  const GameFileRow& row = GameFileOf(file);
  // The 1x file is read first in every case: without it the game does not start, whatever the large set.
  Bitmap* one = PictureLoad(row.path);
  if (one == nullptr || (width == row.width && height == row.height)) return one;
  Surface* source = LargeLoad(file);
  if (source != nullptr && source->Width() == width && source->Height() == height) {
    BitmapFree(one);
    return BitmapOfSurface(source);
  }
  if (source == nullptr) {
    source = new Surface(BitmapWidth(*one), BitmapHeight(*one), GameFileKeyed(file) ? 1 : 0);
    if (!source->HasPixels() || !BitmapCopyTo(*one, *source, 0, 0)) {
      delete source;
      source = nullptr;
    }
  }
  BitmapFree(one);
  Surface* sized = source != nullptr ? SurfaceResample(*source, width, height) : nullptr;
  delete source;
  if (sized == nullptr) {
    ++missing;
    std::fprintf(stderr, "tessaly: the picture %s cannot be made %d x %d pixels\n", FoldersDataFile(row.path).text,
                 width, height);
  }
  return BitmapOfSurface(sized);
}

int PictureMissingCount() { return missing; }
