#include "display/picture_file.h"

#include <cstdio>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "platform/screen/surface.h"
#include "platform/system/fatal_lines.h"
#include "platform/system/folders.h"

namespace {

int missing = 0;
bool largeSetWarned = false;

// The pictures made at start that a thread of their own may make ahead (the results picture is made when
// shown, the box's sign by the box).
constexpr GameFile aheadFiles[] = {GameFile::Background, GameFile::Gem0, GameFile::Gem1, GameFile::Gem2,
                                   GameFile::Gem3,       GameFile::Gem4, GameFile::Gem5, GameFile::Gem6,
                                   GameFile::Gem7,       GameFile::Mark};
constexpr int AheadCount = static_cast<int>(sizeof aheadFiles / sizeof aheadFiles[0]);
Surface* ahead[AheadCount] = {};
bool aheadMade[AheadCount] = {};
std::thread aheadWorker;

// The large picture made into `into`'s size as it is read, a strip at a time; false when it is missing,
// damaged, or not the size the table says (said on standard error once a run, by the caller's thread).
bool LargeMakeInto(GameFile file, Surface& into) {
  const GameFileRow& row = GameFileOf(file);
  if (row.scales != GameFileScales::LargeSet) return false;
  std::unique_ptr<PictureRows> rows(PngOpenRows(GameFilePathIn(file, GameFileSet::Large).text));
  if (rows == nullptr || rows->Width() != LayoutAt(row.width, GameFileLargeScale) ||
      rows->Height() != LayoutAt(row.height, GameFileLargeScale)) {
    return false;
  }
  if (rows->Width() != into.Width() || rows->Height() != into.Height()) return SurfaceResampleRows(*rows, into);
  for (int y = 0; y < into.Height(); ++y) {
    if (!rows->Read(into.Row(y))) return false;
  }
  return true;
}

void SayLargeBad(GameFile file) {
  const GameFileRow& row = GameFileOf(file);
  if (largeSetWarned || row.scales != GameFileScales::LargeSet) return;
  largeSetWarned = true;
  std::fprintf(stderr, "tessaly: the picture %s is missing, damaged or not %d x %d: the 1x pictures are enlarged\n",
               FoldersDataFile(GameFilePathIn(file, GameFileSet::Large).text).text,
               LayoutAt(row.width, GameFileLargeScale), LayoutAt(row.height, GameFileLargeScale));
}

void WaitForAhead() {
  if (aheadWorker.joinable()) aheadWorker.join();
}

// The picture made ahead at this size, given to the caller; null when there is none or it failed.
Surface* TakeAhead(GameFile file, int width, int height) {
  WaitForAhead();
  for (int i = 0; i < AheadCount; ++i) {
    if (aheadFiles[i] != file || ahead[i] == nullptr) continue;
    if (!aheadMade[i] || ahead[i]->Width() != width || ahead[i]->Height() != height) return nullptr;
    Surface* made = ahead[i];
    ahead[i] = nullptr;
    return made;
  }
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
  if (Surface* made = TakeAhead(file, width, height)) {
    BitmapFree(one);
    return BitmapOfSurface(made);
  }
  // The large picture goes straight into the result: it is never held whole beside it.
  std::unique_ptr<Surface> sized;
  if (SurfaceResampleFits(width, height)) {
    sized.reset(new (std::nothrow) Surface(width, height, GameFileKeyed(file) ? 1 : 0));
    if (sized != nullptr && !sized->HasPixels()) sized.reset();
  }
  if (sized != nullptr && !LargeMakeInto(file, *sized)) {
    SayLargeBad(file);
    sized.reset();
    Surface source(BitmapWidth(*one), BitmapHeight(*one), GameFileKeyed(file) ? 1 : 0);
    if (source.HasPixels() && BitmapCopyTo(*one, source, 0, 0)) sized.reset(SurfaceResample(source, width, height));
  }
  BitmapFree(one);
  if (sized == nullptr) {
    ++missing;
    std::fprintf(stderr, "tessaly: the picture %s cannot be made %d x %d pixels\n", FoldersDataFile(row.path).text,
                 width, height);
  }
  return BitmapOfSurface(sized.release());
}

void PicturesMakeAhead(ScreenScale scale) {
  PicturesAheadFree();
  if (ScreenScaleIsOne(scale)) return;  // the 1x files are used as they are
  for (int i = 0; i < AheadCount; ++i) {
    const GameFileRow& row = GameFileOf(aheadFiles[i]);
    const int width = ScreenScaleSize(scale, row.width), height = ScreenScaleSize(scale, row.height);
    if (!SurfaceResampleFits(width, height)) continue;
    ahead[i] = new (std::nothrow) Surface(width, height, GameFileKeyed(aheadFiles[i]) ? 1 : 0);
    if (ahead[i] != nullptr && !ahead[i]->HasPixels()) {
      delete ahead[i];
      ahead[i] = nullptr;
    }
  }
  // The thread touches only the files, libpng, pixman and the pixels of the surfaces made here.
  try {
    aheadWorker = std::thread([] {
      for (int i = 0; i < AheadCount; ++i) aheadMade[i] = ahead[i] != nullptr && LargeMakeInto(aheadFiles[i], *ahead[i]);
    });
  } catch (const std::system_error&) {
    PicturesAheadFree();  // no thread: each is made when asked for, as without one
  }
}

void PicturesAheadFree() {
  WaitForAhead();
  for (int i = 0; i < AheadCount; ++i) {
    delete ahead[i];
    ahead[i] = nullptr;
    aheadMade[i] = false;
  }
}

int PictureMissingCount() { return missing; }
