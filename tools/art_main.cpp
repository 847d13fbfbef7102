// tessaly-art: writes the game's pictures and sounds. Usage: tessaly-art <folder>
// Makes <folder>/res/{background,results,diamond0..7,mark,icon,beep,zip,loop.wav} and <folder>/music, which names
// the loop. Deterministic: the same build writes the same bytes.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/click_sounds.h"
#include "tools/gem_art.h"
#include "tools/icon_pictures.h"
#include "tools/music_loop.h"
#include "tools/picture.h"
#include "tools/screen_pictures.h"
#include "tools/sprite_pictures.h"

namespace {

// The text of the default "music" file: the loop's path relative to the play folder, no line end.
constexpr char MusicFileText[] = "res/loop.wav";

int failures = 0;

void Check(int ok, const std::string& path) {
  if (ok) return;
  std::fprintf(stderr, "tessaly-art: cannot write %s\n", path.c_str());
  ++failures;
}

void WriteText(const std::string& path, const char* text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  int ok = file != nullptr;
  if (ok) {
    const std::size_t length = std::char_traits<char>::length(text);
    ok = std::fwrite(text, 1, length, file) == length;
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
  const std::string res = folder + "/res/";
  std::error_code error;
  std::filesystem::create_directories(res, error);
  if (error) {
    std::fprintf(stderr, "tessaly-art: cannot make %s: %s\n", res.c_str(), error.message().c_str());
    return 1;
  }

  Check(PictureWriteBmp(ScreenBackgroundPicture(), (res + "background").c_str()), res + "background");
  Check(PictureWriteBmp(ScreenResultsPicture(), (res + "results").c_str()), res + "results");
  for (int kind = 0; kind < GemKinds; ++kind) {
    const std::string path = res + "diamond" + std::to_string(kind);
    Check(PictureWriteBmp(SpriteGemPicture(kind), path.c_str()), path);
  }
  Check(PictureWriteBmp(SpriteMarkPicture(), (res + "mark").c_str()), res + "mark");
  Check(PictureWriteBmp(IconPicture(WindowIconSize), (res + "icon").c_str()), res + "icon");
  Check(SoundWriteWav(ClickBeepSound(), (res + "beep").c_str()), res + "beep");
  Check(SoundWriteWav(ClickZipSound(), (res + "zip").c_str()), res + "zip");
  Check(SoundWriteWav(MusicLoopSound(), (folder + "/" + MusicFileText).c_str()), folder + "/" + MusicFileText);
  WriteText(folder + "/music", MusicFileText);

  // Lets the leak checker of the sanitizer build see only what is really ours.
  cairo_debug_reset_static_data();
  return failures == 0 ? 0 : 1;
}
