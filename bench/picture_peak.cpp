// Where the pictures' memory peak comes from: the pictures start-up makes, made one at a time at the
// scale of a WIDTHxHEIGHT screen and kept as the game keeps them, with the peak (VmHWM) and the resident
// size after each. Usage: picture_peak <data folder> WIDTHxHEIGHT
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/picture_file.h"
#include "game/game_files.h"
#include "geometry/screen_scale.h"
#include "platform/screen/screen.h"
#include "platform/screen/surface.h"

namespace {

double StatusMb(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  double kb = 0;
  const std::size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, field, length) == 0) kb = std::atof(line + length + 1);
  }
  std::fclose(status);
  return kb / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc < 3 || chdir(argv[1]) != 0 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: picture_peak <data folder> WIDTHxHEIGHT\n");
    return 2;
  }
  const ScreenScale scale = ScreenScaleFor(width, height);
  std::printf("%s: peak %.1f MB, resident %.1f MB at the start\n", argv[2], StatusMb("VmHWM:"), StatusMb("VmRSS:"));
  const GameFile files[] = {GameFile::Background, GameFile::Gem0, GameFile::Mark};
  Bitmap* kept[3] = {};
  for (int i = 0; i < 3; ++i) {
    const GameFileRow& row = GameFileOf(files[i]);
    kept[i] = PictureLoadSized(files[i], ScreenScaleSize(scale, row.width), ScreenScaleSize(scale, row.height));
    std::printf("  after %-16s peak %6.1f MB, resident %6.1f MB\n", row.path, StatusMb("VmHWM:"), StatusMb("VmRSS:"));
  }
  for (Bitmap* bitmap : kept) BitmapFree(bitmap);
  return 0;
}
