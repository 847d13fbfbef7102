#include "display/picture_file.h"

#include "platform/screen/surface.h"
#include "platform/system/fatal_lines.h"
#include "platform/system/folders.h"

namespace {

int missing = 0;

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
  if (width == row.width && height == row.height) return PictureLoad(GameFilePath(file));
  Bitmap* large = BitmapLoad(GameFilePathAt(file, ComposeScaleMax).text);
  Bitmap* source = large != nullptr ? large : PictureLoad(GameFilePath(file));
  if (source == nullptr) return nullptr;
  Bitmap* sized = BitmapScaled(*source, width, height);
  BitmapFree(source);
  if (sized == nullptr) {
    ++missing;
    std::fprintf(stderr, "tessaly: the picture %s cannot be made %d x %d\n", GameFilePath(file), width, height);
  }
  return sized;
}

int PictureMissingCount() { return missing; }
