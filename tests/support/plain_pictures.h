// Pictures of plain distinct colours for whole-game tests, so that a frame can be read back cell by
// cell: PlayFolder folder{play::SavePictures}.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "platform/test_doors.h"
#include "tests/support/play_folder.h"

namespace play {

inline constexpr std::uint32_t BackgroundColor = 0x204060;
inline constexpr std::uint32_t ResultsColor = 0xE0D0A0;
inline constexpr std::uint32_t MarkColor = 0xFF00FF;

// Opaque, far apart, never white.
inline constexpr std::uint32_t GemColors[8] = {0xC00000, 0x00A000, 0x0000C0, 0xC0C000,
                                               0xC000C0, 0x00C0C0, 0x804000, 0x808080};

inline int KindOfColor(std::uint32_t color) {
  for (int kind = 0; kind < 8; ++kind)
    if (GemColors[kind] == color) return kind;
  return -1;
}

inline void SavePlain(const PlayFolder& folder, int width, int height, std::uint32_t color, const std::string& name) {
  Surface picture(width, height, 0);
  SurfaceFill(picture, color);
  folder.Save(picture, name);
}

// The 1x picture file of `file` again GameFileLargeScale times larger, each pixel a block, as its large one.
inline void SaveEnlarged(const PlayFolder& folder, GameFile file) {
  const int k = GameFileLargeScale;
  Bitmap* bitmap = BitmapLoad((folder.Path() + "/" + GameFilePath(file)).c_str());
  if (bitmap == nullptr) return;
  Surface* small = BitmapConvert(*bitmap);
  BitmapFree(bitmap);
  if (small == nullptr) return;
  Surface large(small->Width() * k, small->Height() * k, 0);
  for (int y = 0; y < large.Height(); ++y)
    for (int x = 0; x < large.Width(); ++x) large.Row(y)[x] = small->Pixel(x / k, y / k);
  delete small;
  folder.SavePng(large, GameFilePathIn(file, GameFileSet::Large).text);
}

// After the 1x pictures are in the folder (any of them replaced by a test): the large set made from them,
// so that the frame at the large set's scale shows exactly the 1x frame's pictures that much larger.
inline void SaveEnlargedPictures(const PlayFolder& folder) {
  for (int index = 0; index < GameFileCount; ++index)
    if (GameFiles[index].scales == GameFileScales::LargeSet) SaveEnlarged(folder, static_cast<GameFile>(index));
}

inline void SavePictures(const PlayFolder& folder) {
  for (int kind = 0; kind < 8; ++kind) SavePlain(folder, 75, 75, GemColors[kind], GameFilePath(GemFile(kind)));
  SavePlain(folder, ScreenWidth, ScreenHeight, BackgroundColor, GameFilePath(GameFile::Background));
  SavePlain(folder, ScreenWidth, ScreenHeight, ResultsColor, GameFilePath(GameFile::Results));
  Surface mark(77, 77, 0);  // a 2-pixel frame, white (see-through) inside
  for (int y = 0; y < 77; ++y)
    for (int x = 0; x < 77; ++x) mark.Row(y)[x] = (x < 2 || y < 2 || x > 74 || y > 74) ? MarkColor : 0xFFFFFF;
  folder.Save(mark, GameFilePath(GameFile::Mark));
}

// The plain pictures and their large set, for games on desktops that compose at 2x or 3x.
inline void SavePicturesAtEveryScale(const PlayFolder& folder) {
  SavePictures(folder);
  SaveEnlargedPictures(folder);
}

}  // namespace play
