// Pictures made as they are read: the result composed a band at a time from a strip of source rows equals
// the one composed whole from the whole source, pixel for pixel; a PNG's rows read one at a time are the
// simplified reader's pixels for every kind of file; and the pictures made ahead on their own thread are
// those made when asked for.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/picture_file.h"
#include "display_fixtures.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/bitmap_resample_internal.h"
#include "platform/screen/surface.h"
#include "platform/test_doors.h"

namespace {

// Detail in every row and column, so that a band that read a wrong row shows: a keyed one with the key in
// runs and in whole rows at the band edges' rows.
Surface* Detailed(int width, int height, bool keyed) {
  // The caller owns the surface; the tests hand it to a unique_ptr. The generator starts from the
  // same seed on each call, so two calls with the same size and key give the same pixels, while
  // another width or height gives an unrelated picture.
  Surface* picture = new Surface(width, height, keyed ? 1 : 0);
  std::uint32_t seed = 12345u;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = picture->Row(y);
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The low eight bits of the generator are dropped and the next 24 become the colour, so the
      // top byte stays 0. The generator steps for keyed pixels too, which keeps the other pixels
      // the same with or without a key.
      std::uint32_t p = (seed >> 8) & 0xFFFFFFu;
      // The key fills blocks of five columns by three rows along diagonals, and all of rows 0, 29,
      // 58 and so on. At x = 10, y = 6 the sum is 2 + 2 = 4, so that pixel is key; at x = 15, y =
      // 6 it is 5 and the pixel keeps its colour.
      if (keyed && (((x / 5 + y / 3) % 4) == 0 || y % 29 == 0)) p = SurfaceColorKey;
      row[x] = p;
    }
  }
  return picture;
}

// Hands out an existing surface from the top down, one row for each Read. It holds a reference, so
// the surface has to outlive it, and it can't go back: one object serves one resample.
class Rows final : public PictureRows {
 public:
  explicit Rows(const Surface& source_) : source(source_) {
    width = source.Width();
    height = source.Height();
  }
  bool Read(std::uint32_t* row) override {
    if (next >= height) return false;
    for (int x = 0; x < width; ++x) row[x] = source.Row(next)[x];
    ++next;
    return true;
  }

 private:
  const Surface& source;
  int next = 0;
};

// Walks the extent of the first surface and looks up the same positions in the second, so a count
// of 0 means equality when both have the same size.
int Differing(const Surface& a, const Surface& b) {
  int count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) count += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  return count;
}

struct Sizes {
  int sourceWidth, sourceHeight, width, height;
};

// The large background at the screens' scales and larger than it, a gem's, odd ratios, enlargements.
const Sizes sizes[] = {
    {3072, 2304, 1440, 1080}, {3072, 2304, 2880, 2160}, {3072, 2304, 1024, 768}, {3072, 2304, 1920, 1440},
    {225, 225, 105, 105},     {225, 225, 211, 211},     {225, 225, 7, 7},        {225, 225, 677, 677},
    {75, 75, 150, 150},       {301, 97, 45, 401},       {64, 3, 64, 50},         {40, 500, 40, 1},
};

TEST(PictureBanded, EachBandFromItsStripEqualsTheWholeComposedAtOnce) {
  for (const bool keyed : {false, true}) {
    for (const Sizes& s : sizes) {
      std::unique_ptr<Surface> source(Detailed(s.sourceWidth, s.sourceHeight, keyed));
      // The reference result: a band as high as the whole picture, so nothing is carried from one
      // band to the next.
      Surface whole(s.width, s.height, keyed ? 1 : 0);
      Rows all(*source);
      ASSERT_TRUE(ResampleRowsWith(all, whole, ResampleChosenFilter, ResampleChosenFilter, s.height));
      // Bands of 7 rarely divide the height: 1080 rows are 154 bands of 7 and a last one of 2
      // rows. The picture one row high is the opposite case, a band larger than all there is to
      // make.
      for (const int band : {1, 7, ResampleBandRows}) {
        Surface banded(s.width, s.height, keyed ? 1 : 0);
        // The earlier Rows has been read to its end, so each run over the source needs a new one.
        Rows some(*source);
        ASSERT_TRUE(ResampleRowsWith(some, banded, ResampleChosenFilter, ResampleChosenFilter, band));
        EXPECT_EQ(Differing(banded, whole), 0) << s.sourceWidth << " x " << s.sourceHeight << " to " << s.width
                                               << " x " << s.height << ", bands of " << band << ", keyed " << keyed;
      }
    }
  }
}

// A row that cannot be read fails the resample, wherever it comes.
class ShortRows final : public PictureRows {
 public:
  // The height promised to the resampler and the number of rows that can be read are set apart, so
  // that reading can stop at any row before the end.
  ShortRows(int width_, int height_, int readable_) : readable(readable_) {
    width = width_;
    height = height_;
  }
  bool Read(std::uint32_t* row) override {
    if (next >= readable) return false;
    // One plain colour is enough here, as the tests look at whether the resample succeeds and not
    // at its pixels.
    for (int x = 0; x < width; ++x) row[x] = 0x123456u;
    ++next;
    return true;
  }

 private:
  int readable;
  int next = 0;
};

TEST(PictureBanded, ARowThatCannotBeReadFailsTheResample) {
  // No row at all, only the first, half of them, and all but the last. With 299 the resample must
  // still notice that the final row is absent rather than finish from what it has.
  for (const int readable : {0, 1, 150, 299}) {
    ShortRows rows(200, 300, readable);
    Surface into(90, 140, 0);
    EXPECT_FALSE(SurfaceResampleRows(rows, into)) << readable;
  }
  // The same sizes with every row readable succeed, so the failures above come from the missing
  // rows and not from the sizes.
  ShortRows all(200, 300, 300);
  Surface into(90, 140, 0);
  EXPECT_TRUE(SurfaceResampleRows(all, into));
}

// A PNG of a given kind, written by libpng's own writer from 8-bit RGBA values of a detailed picture.
struct PngKind {
  const char* name;
  int colour;
  int depth;
  int interlace;
  double gamma;  // 0: no gAMA chunk
  // Looked at for palette kinds alone, where it adds a tRNS chunk.
  bool transparent;
};

const PngKind kinds[] = {
    {"rgb", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 0, false},
    {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, 0, false},
    {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, 0, false},
    {"grey of 2 bits", PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, 0, false},
    {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, 0, false},
    {"palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, 0, false},
    {"palette of 4 bits with tRNS", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, 0, true},
    {"rgb of 16 bits", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, 0, false},
    {"interlaced rgb", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, 0, false},
    {"rgb of the standard gamma", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 0.45455, false},
    {"rgb of gamma 1", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 1.0, false},
};

// Writes a picture of the kind to the path, replacing what was there. False means the file could
// not be opened, libpng reported an error, or closing failed.
bool WritePng(const std::string& path, const PngKind& kind, int width, int height) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports an error by jumping back to here, where setjmp
  // then returns nonzero; the writer and the file are released on that path as well.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.depth, kind.colour,
               kind.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The number of values one sample can take, capped at 256: 4 for 2 bits, 16 for 4 bits, 256 for
  // 8 and 16 bits. It is both the palette's length and the modulus for packed samples, so an index
  // always has its palette entry.
  const int levels = 1 << (kind.depth > 8 ? 8 : kind.depth);
  if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> palette(static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i) {
      // The casts keep the low byte, so the products wrap: entry 3 is 111, 222 and 273 - 256 = 17.
      palette[static_cast<std::size_t>(i)] = png_color{static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                                                       static_cast<png_byte>(i * 91)};
    }
    png_set_PLTE(png, info, palette.data(), levels);
    if (kind.transparent) {
      // Covers entries 0 to 2 as clear, half clear and opaque; by the PNG standard, entries beyond
      // the list are opaque.
      png_byte alpha[3] = {0, 128, 255};
      png_set_tRNS(png, info, alpha, 3, nullptr);
    }
  }
  if (kind.gamma > 0) png_set_gAMA(png, info, kind.gamma);
  // Palette, transparency and gamma have to be set before this call, which writes the chunks that
  // come ahead of the image data.
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  const int bytes = kind.depth == 16 ? 2 : 1;
  // Sized for a whole byte per sample, which is more than the packed kinds need.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * channels * bytes + 8);
  // Seven passes for Adam7, otherwise one. Each pass is given every full row and libpng picks out
  // the pixels that belong to it, so a row must come out the same in each pass; the values below
  // depend on x, y and c alone.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      // Packed samples are merged in with an or, so bits left from the previous row would spoil
      // them.
      std::fill(row.begin(), row.end(), 0);
      for (int x = 0; x < width; ++x) {
        for (int c = 0; c < channels; ++c) {
          // At x = 2, y = 3, c = 1 this is 106 + 87 + 101 + 6 = 300: bytes 1 and 44 at 16 bits,
          // high byte first as PNG stores them, and 44 at 8 bits.
          const int v = (x * 53 + y * 29 + c * 101 + x * y) & 0xFFFF;
          if (kind.depth == 16) {
            row[static_cast<std::size_t>((x * channels + c) * 2)] = static_cast<png_byte>(v >> 8);
            row[static_cast<std::size_t>((x * channels + c) * 2 + 1)] = static_cast<png_byte>(v);
          } else if (kind.depth == 8) {
            row[static_cast<std::size_t>(x * channels + c)] = static_cast<png_byte>(v);
          } else {  // a single channel of fewer bits, packed from the left
            const int value = v % levels, perByte = 8 / kind.depth;
            // With 2 bits, x = 5 falls in byte 1 as its second sample, so the shift is 8 - 2 * 2 =
            // 4.
            const int shift = 8 - kind.depth * (x % perByte + 1);
            row[static_cast<std::size_t>(x / perByte)] |= static_cast<png_byte>(value << shift);
          }
        }
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at the close, so a failed close counts as a failed
  // write.
  return std::fclose(file) == 0;
}

// libpng's simplified reader's BGRA, the top byte cleared: the pixels a PNG stands for.
std::vector<std::uint32_t> Simplified(const std::string& path, int& width, int& height) {
  // libpng wants the structure zeroed apart from its version before reading begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint32_t> pixels;
  if (png_image_begin_read_from_file(&image, path.c_str()) != 0) {
    image.format = PNG_FORMAT_BGRA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<std::size_t>(width) * height);
    // An empty result is how a refusal is told to the caller, whether the header or the pixel data
    // was at fault. Width and height are set as soon as the header has been read, so they say
    // nothing about success.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) pixels.clear();
  }
  png_image_free(&image);
  for (std::uint32_t& p : pixels) p &= 0xFFFFFFu;
  return pixels;
}

TEST(PngRowsRead, EveryKindOfFileGivesTheSimplifiedReadersPixels) {
  const std::string folder = testing::TempDir();
  for (const PngKind& kind : kinds) {
    const std::string path = folder + "/rows.png";
    // 37 x 23 is no multiple of 8 either way, so the packed kinds end a row in a partly filled
    // byte and the interlaced one has incomplete blocks at its edges.
    ASSERT_TRUE(WritePng(path, kind, 37, 23)) << kind.name;
    int width = 0, height = 0;
    const std::vector<std::uint32_t> expected = Simplified(path, width, height);
    ASSERT_FALSE(expected.empty()) << kind.name;
    std::unique_ptr<Surface> loaded(PngLoad(path.c_str(), 0));
    ASSERT_NE(loaded, nullptr) << kind.name;
    ASSERT_EQ(loaded->Width(), width);
    ASSERT_EQ(loaded->Height(), height);
    int differing = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        differing += loaded->Pixel(x, y) != expected[static_cast<std::size_t>(y) * width + x] ? 1 : 0;
    EXPECT_EQ(differing, 0) << kind.name;
    // Cut before its end, the file is refused as the simplified reader refuses it; cut in half, always.
    std::string bytes;
    {
      std::FILE* file = std::fopen(path.c_str(), "rb");
      ASSERT_NE(file, nullptr);
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
      std::fclose(file);
    }
    // The closing IEND chunk takes 12 bytes, so the first cut loses the last byte of its checksum,
    // and the second loses the whole chunk and one byte of the chunk before it. For these two the
    // simplified reader decides what is expected.
    for (const std::size_t keep : {bytes.size() - 1, bytes.size() - 13, bytes.size() / 2}) {
      std::FILE* file = std::fopen(path.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      std::fwrite(bytes.data(), 1, keep, file);
      std::fclose(file);
      int cutWidth = 0, cutHeight = 0;
      const bool refused = Simplified(path, cutWidth, cutHeight).empty();
      // May be null. The checks that follow are EXPECTs, which don't leave the test, so the delete
      // is reached, and deleting null does nothing.
      Surface* cut = PngLoad(path.c_str(), 0);
      EXPECT_EQ(cut == nullptr, refused) << kind.name << " cut to " << keep << " of " << bytes.size() << " bytes";
      if (keep == bytes.size() / 2) {
        EXPECT_EQ(cut, nullptr) << kind.name << " cut in half";
      }
      delete cut;
    }
  }
}

// The pictures made ahead at a scale, from the folder's large set, equal those made when asked for.
class Ahead : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture, so a file that one test removes is there again for the
  // next. The large pictures are detailed on their own and not enlarged from the small ones, so a
  // result made from the wrong set differs in its pixels.
  void SetUp() override {
    for (const GameFile file : {GameFile::Background, GameFile::Mark, GemFile(0), GemFile(3)}) {
      const GameFileRow& row = GameFileOf(file);
      std::unique_ptr<Surface> one(Detailed(row.width, row.height, false));
      ASSERT_TRUE(folder.Save(*one, GameFilePath(file)));
      std::unique_ptr<Surface> large(
          Detailed(LayoutAt(row.width, GameFileLargeScale), LayoutAt(row.height, GameFileLargeScale), false));
      ASSERT_TRUE(folder.SavePng(*large, GameFilePathIn(file, GameFileSet::Large).text));
    }
  }
  // Loads the file at its 1x size brought to the scale and gives the caller a surface to own, or
  // null if the load failed. The bitmap is freed only after the conversion has read it.
  static Surface* Made(GameFile file, ScreenScale scale) {
    const GameFileRow& row = GameFileOf(file);
    Bitmap* bitmap = PictureLoadSized(file, ScreenScaleSize(scale, row.width), ScreenScaleSize(scale, row.height));
    if (bitmap == nullptr) return nullptr;
    Surface* surface = BitmapConvert(*bitmap);
    BitmapFree(bitmap);
    return surface;
  }
  PlayFolder folder;
};

TEST_F(Ahead, MadeAheadTheyAreThoseMadeWhenAskedForAndAnotherSizeIsMadeAsWithout) {
  const ScreenScale scale{1440, 1024}, other{2880, 1024};
  testing::internal::CaptureStderr();
  for (const GameFile file : {GameFile::Background, GameFile::Mark, GemFile(3)}) {
    // Nothing is held ahead at this point, since each turn of the loop ends up freeing what it had
    // made, so this one is the reference.
    std::unique_ptr<Surface> asked(Made(file, scale));
    PicturesMakeAhead(scale);
    std::unique_ptr<Surface> ahead(Made(file, scale));
    std::unique_ptr<Surface> otherAsked(Made(file, other));  // none was made ahead at this one
    PicturesAheadFree();
    // The same request as the one before, now with nothing held ahead: pictures waiting at one
    // scale must not change what is made at another.
    std::unique_ptr<Surface> otherWithout(Made(file, other));
    ASSERT_NE(asked, nullptr);
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(otherAsked, nullptr);
    ASSERT_NE(otherWithout, nullptr);
    EXPECT_EQ(ahead->Width(), asked->Width());
    EXPECT_EQ(Differing(*ahead, *asked), 0) << GameFilePath(file);
    EXPECT_EQ(Differing(*otherAsked, *otherWithout), 0) << GameFilePath(file);
  }
  // A fall back to the 1x pictures would be reported here, so silence also shows that the large
  // ones were used.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A large picture that fails ahead is made from the 1x one when asked for, and said then, once.
TEST_F(Ahead, OneThatFailsAheadIsSaidWhenAskedFor) {
  const std::string path = GameFilePathIn(GemFile(0), GameFileSet::Large).text;
  // Only this gem's large picture goes; its 1x one stays and is what the request below can still
  // be made from.
  std::filesystem::remove(std::filesystem::path(folder.Path()) / path);
  const ScreenScale scale{1440, 1024};
  testing::internal::CaptureStderr();
  PicturesMakeAhead(scale);
  const std::string before = testing::internal::GetCapturedStderr();
  // A second capture separates what is said on asking from what was said while the pictures were
  // being started ahead.
  testing::internal::CaptureStderr();
  std::unique_ptr<Surface> made(Made(GemFile(0), scale));
  PicturesAheadFree();
  const std::string after = testing::internal::GetCapturedStderr();
  EXPECT_EQ(before, "") << "nothing is said from the thread";
  EXPECT_NE(made, nullptr);
  EXPECT_NE(after.find("is missing, damaged or not 225 x 225: the 1x pictures are enlarged"), std::string::npos)
      << after;
}

}  // namespace
