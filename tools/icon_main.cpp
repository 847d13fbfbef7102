// tessaly-icons: writes the desktop icons. Usage: tessaly-icons <folder> <name>
// Makes <folder>/hicolor/<n>x<n>/apps/<name>.png for every size of IconSizes and
// <folder>/hicolor/scalable/apps/<name>.svg, the layout of the freedesktop icon theme.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/icon_pictures.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessaly-icons <folder> <name>\n");
    return 2;
  }
  const std::string theme = std::string(argv[1]) + "/hicolor/";
  const std::string name = argv[2];
  int failures = 0;
  const auto write = [&](const std::string& folder, const std::string& file, auto writer) {
    std::error_code error;
    std::filesystem::create_directories(theme + folder, error);
    const std::string path = theme + folder + "/" + file;
    if (error || !writer(path.c_str())) {
      std::fprintf(stderr, "tessaly-icons: cannot write %s\n", path.c_str());
      ++failures;
    }
  };
  for (const int size : IconSizes) {
    const std::string side = std::to_string(size);
    write(side + "x" + side + "/apps", name + ".png", [size](const char* path) { return IconWritePng(size, path); });
  }
  write("scalable/apps", name + ".svg", IconWriteSvg);
  cairo_debug_reset_static_data();
  return failures == 0 ? 0 : 1;
}
