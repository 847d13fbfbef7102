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

int PictureMissingCount() { return missing; }
