// The pictures made at the window's size at start: what each filter gives against the drawing at that size,
// and what making them all costs. Usage: bench_resample <data folder> [rounds]
//   filters: for each desktop, the mean per-channel difference (0..255) between a picture resampled with each
//            candidate and the generator's drawing at that size, over all pictures' shown parts, from the large
//            set and, for the fallback, from the 1x set;
//   cost:    milliseconds to make every picture through PictureLoadSized at the scale of 1920 x 1080 and
//            3840 x 2160 (the median of the rounds), beside the reference of only reading the large set.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "display/picture_file.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/bitmap_resample_internal.h"
#include "platform/screen/surface.h"
#include "tests/support/picture_likeness.h"

namespace {

double Milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Mean per-channel difference over the top-left width x height.
double Difference(const Surface& made, const Picture& drawn, int width, int height) {
  return LikenessOf([&](int x, int y) { return made.Pixel(x, y); }, [&](int x, int y) { return drawn.At(x, y); }, width,
                    height)
      .meanDifference;
}

struct Desktop {
  const char* name;
  int width;
  int height;
};
const Desktop desktops[] = {{"800x600", 800, 600},
                            {"1920x1080", 1920, 1080},
                            {"2560x1440", 2560, 1440},
                            {"3840x2160", 3840, 2160}};

double ScaleOf(const Desktop& d) {
  return std::fmin(static_cast<double>(d.width) / ScreenWidth, static_cast<double>(d.height) / ScreenHeight);
}
int At(int logical, double s) { return static_cast<int>(std::lround(logical * s)); }

struct Candidate {
  const char* name;
  ResampleFilter filter;
};
const Candidate candidates[] = {
    {"impulse+lanczos3", {ResampleKernel::Impulse, ResampleKernel::Lanczos3}},
    {"impulse+cubic", {ResampleKernel::Impulse, ResampleKernel::Cubic}},
    {"box+box", {ResampleKernel::Box, ResampleKernel::Box}},
    {"linear+box", {ResampleKernel::Linear, ResampleKernel::Box}},
    {"cubic+impulse", {ResampleKernel::Cubic, ResampleKernel::Impulse}},
    {"linear+impulse", {ResampleKernel::Linear, ResampleKernel::Impulse}},
    {"lanczos3+impulse", {ResampleKernel::Lanczos3, ResampleKernel::Impulse}},
};

// The play's pictures: the gems, the mark and the two screens (not the box's sign, made by the box).
bool IsPicture(int index) {
  return GameFiles[index].scales == GameFileScales::LargeSet && static_cast<GameFile>(index) != GameFile::Warning;
}

// Every large-set picture from `set`, keyed as the game keys it.
std::vector<Surface*> Sources(GameFileSet set) {
  std::vector<Surface*> sources;
  for (int index = 0; index < GameFileCount; ++index) {
    if (!IsPicture(index)) continue;
    const GameFile file = static_cast<GameFile>(index);
    const std::int32_t keyed = GameFileKeyed(file) ? 1 : 0;
    Surface* source = nullptr;
    if (set == GameFileSet::Large) {
      source = PngLoad(GameFilePathIn(file, set).text, keyed);
    } else if (Bitmap* bitmap = BitmapLoad(GameFilePath(file))) {
      source = new Surface(BitmapWidth(*bitmap), BitmapHeight(*bitmap), keyed);
      BitmapCopyTo(*bitmap, *source, 0, 0);
      BitmapFree(bitmap);
    }
    sources.push_back(source);
  }
  return sources;
}

void CompareFilters(GameFileSet set, const char* from) {
  std::vector<Surface*> sources = Sources(set);
  std::printf("filters, from the %s set: mean difference from the drawing, all pictures\n", from);
  for (const Desktop& desktop : desktops) {
    const double s = ScaleOf(desktop);
    std::printf("  %-10s s = %.5f:", desktop.name, s);
    for (const Candidate& c : candidates) {
      double total = 0, pixels = 0;
      int at = 0;
      for (int index = 0; index < GameFileCount; ++index) {
        if (!IsPicture(index)) continue;
        const GameFile file = static_cast<GameFile>(index);
        Surface* source = sources[static_cast<std::size_t>(at++)];
        if (source == nullptr) continue;
        const GameFileRow& row = GameFiles[index];
        const int width = At(row.width, s), height = At(row.height, s);
        Surface* made = SurfaceResampleWith(*source, width, height, c.filter, c.filter);
        if (made == nullptr) continue;
        // The gems show their top-left 74 x 74 of 75 x 75; the rest shows whole.
        const int shownWidth = file == GameFile::Background || file == GameFile::Results || file == GameFile::Mark
                                   ? width
                                   : At(GemShownSize, s);
        const int shownHeight = shownWidth == width ? height : shownWidth;
        // Each picture counts alike, whatever its size.
        total += Difference(*made, LikenessDrawn(file, width, height), shownWidth, shownHeight);
        pixels += 1;
        delete made;
      }
      std::printf("  %s %.3f", c.name, total / pixels);
    }
    std::printf("\n");
  }
  for (Surface* source : sources) delete source;
}

double MakeAll(double s) {
  const double start = Milliseconds();
  for (int index = 0; index < GameFileCount; ++index) {
    if (!IsPicture(index)) continue;
    const GameFileRow& row = GameFiles[index];
    BitmapFree(PictureLoadSized(static_cast<GameFile>(index), At(row.width, s), At(row.height, s)));
  }
  return Milliseconds() - start;
}

double ReadLarge() {
  const double start = Milliseconds();
  for (Surface* source : Sources(GameFileSet::Large)) delete source;
  return Milliseconds() - start;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: bench_resample <data folder> [rounds]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  CompareFilters(GameFileSet::Large, "large");
  CompareFilters(GameFileSet::OneTimes, "1x");

  std::printf("cost: every picture made at start, median of %d rounds, interleaved\n", rounds);
  const Desktop* sized[] = {&desktops[1], &desktops[3]};
  std::vector<double> reference;
  std::vector<std::vector<double>> made(2);
  for (int round = 0; round < rounds; ++round) {
    reference.push_back(ReadLarge());
    for (int i = 0; i < 2; ++i) made[static_cast<std::size_t>(i)].push_back(MakeAll(ScaleOf(*sized[i])));
  }
  const double read = Median(reference);
  std::printf("  reading the large set only (reference): %.1f ms\n", read);
  for (int i = 0; i < 2; ++i) {
    const double ms = Median(made[static_cast<std::size_t>(i)]);
    std::printf("  %s (s = %.5f): %.1f ms, %.2fx the reference\n", sized[i]->name, ScaleOf(*sized[i]), ms, ms / read);
  }
  return 0;
}
