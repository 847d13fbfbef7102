// tessaly-art: writes the game's pictures and sounds. Usage: tessaly-art <folder>
// Makes every file of the table in game/game_files.h under <folder>, each with the drawing code its row
// names, a LargeSet picture drawn at 1x (BMP) and again at the large set's scale (PNG). Deterministic: the same build writes the same
// bytes.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/game_files.h"
#include "tools/click_sounds.h"
#include "tools/icon_pictures.h"
#include "tools/music_loop.h"
#include "tools/picture.h"
#include "tools/screen_pictures.h"
#include "tools/sprite_pictures.h"
#include "tools/vorbis_file.h"
#include "tools/warning_picture.h"

namespace {

int failures = 0;

void Check(int ok, const std::string& path) {
  if (ok) return;
  std::fprintf(stderr, "tessaly-art: cannot write %s\n", path.c_str());
  ++failures;
}

// One writer per kind of the table: a row whose maker makes another kind does not compile.
void WritePicture(const std::string& path, const Picture& picture) {
  Check(PictureWriteBmp(picture, path.c_str()), path);
}

// Only pictures have a large set: a LargeSet row of another kind does not compile.
void WriteLargePicture(const std::string& path, const Picture& picture) {
  Check(PictureWritePng(picture, path.c_str()), path);
}

void WriteSound(const std::string& path, const Sound& sound) { Check(SoundWriteWav(sound, path.c_str()), path); }

void WriteMusic(const std::string& path, const Sound& sound) { Check(SoundWriteVorbis(sound, path.c_str()), path); }

void WriteText(const std::string& path, std::string_view text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  int ok = file != nullptr;
  if (ok) {
    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0) ok = 0;
  }
  Check(ok, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessaly-art <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (int index = 0; index < GameFileCount; ++index) {
    for (int set = 0; set < GameFileSetCount(GameFiles[index]); ++set) {
      const std::filesystem::path within =
          std::filesystem::path(folder + "/" +
                                GameFilePathIn(static_cast<GameFile>(index), static_cast<GameFileSet>(set)).text)
              .parent_path();
      std::error_code error;
      std::filesystem::create_directories(within, error);
      if (error) {
        std::fprintf(stderr, "tessaly-art: cannot make %s: %s\n", within.c_str(), error.message().c_str());
        return 1;
      }
    }
  }

  // Each row at 1x, and a LargeSet row again with its maker drawing at the large set's scale.
#define TESSALY_WRITE_OneScale(id, kind, maker)
#define TESSALY_WRITE_LargeSet(id, kind, maker)                                                 \
  {                                                                                            \
    const int scale = GameFileLargeScale;                                                      \
    WriteLarge##kind(folder + "/" + GameFilePathIn(GameFile::id, GameFileSet::Large).text, maker); \
  }
#define TESSALY_WRITE_GAME_FILE(id, path, kind, scales, width, height, maker, what) \
  {                                                                                \
    [[maybe_unused]] const int scale = 1;                                          \
    Write##kind(folder + "/" + GameFilePath(GameFile::id), maker);                 \
  }                                                                                \
  TESSALY_WRITE_##scales(id, kind, maker)
  TESSALY_GAME_FILES(TESSALY_WRITE_GAME_FILE)
#undef TESSALY_WRITE_GAME_FILE
#undef TESSALY_WRITE_LargeSet
#undef TESSALY_WRITE_OneScale

  // Lets the leak checker of the sanitizer build see only what is really ours.
  cairo_debug_reset_static_data();
  return failures == 0 ? 0 : 1;
}
