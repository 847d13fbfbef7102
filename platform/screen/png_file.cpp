// Pictures read from PNG files (declared in surface.h), a row at a time through libpng's row reader, so
// that a picture resampled as it is read is never held whole. A file the row reader cannot give as the
// simplified reader would (interlaced, 16 bits a channel, or a gamma other than the standard one's) is
// decoded whole by the simplified reader, which turns any colour type and depth into 8-bit BGRA rows.
// Either way a damaged or cut file is an error of its own.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/screen/surface.h"
#include "platform/system/regular_file.h"

namespace {

// The claim, checked before any pixel memory is taken, as a BMP's is.
bool SizeFits(png_uint_32 width, png_uint_32 height) {
  return width > 0 && height > 0 && width <= static_cast<png_uint_32>(BitmapLargestSide) &&
         height <= static_cast<png_uint_32>(BitmapLargestSide) &&
         static_cast<std::int64_t>(width) * height <= BitmapLargestPixels;
}

// A gAMA chunk's value for the standard's gamma (1 / 2.2), which the simplified reader leaves as it is.
constexpr png_fixed_point StandardGamma = 45455;

// libpng's own errors end the read; its warnings (an unknown chunk, a late CRC in an ancillary one) do not
// concern the player.
void Quiet(png_structp, png_const_charp) {}
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

class PngRows final : public PictureRows {
 public:
  explicit PngRows(std::FILE* stream_) : stream(stream_) {}
  ~PngRows() override {
    if (png != nullptr) png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(stream);
  }
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  bool Open();
  bool Read(std::uint32_t* row) override;

 private:
  bool OpenRows();
  bool ReadWhole();
  bool ReadRow(std::uint32_t* row);

  std::FILE* stream;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::unique_ptr<std::uint32_t[]> whole;  // the simplified reader's picture, when it read it
  int next = 0;
  bool failed = false;
  bool rowWise = false;  // the row reader gives the simplified reader's pixels
};

// The header read and the row reader made to give 8-bit BGRA as the simplified reader does; false when
// the file is not a PNG, is cut before its first row, or the row reader would give other pixels.
bool PngRows::OpenRows() {
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (png == nullptr) return false;
  info = png_create_info_struct(png);
  if (info == nullptr) return false;
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, stream);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!SizeFits(w, h)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  const int depth = png_get_bit_depth(png, info), colour = png_get_color_type(png, info);
  png_fixed_point gamma = 0;
  const bool standardGamma = png_get_gAMA_fixed(png, info, &gamma) == 0 || gamma == StandardGamma;
  if (depth > 8 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || !standardGamma) return true;
  png_set_expand(png);  // a palette to its colours, small greys to 8 bits, tRNS to alpha
  if ((colour & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if ((colour & PNG_COLOR_MASK_ALPHA) == 0) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  rowWise = png_get_bit_depth(png, info) == 8 && png_get_channels(png, info) == 4;
  return true;
}

bool PngRows::ReadWhole() {
  if (png != nullptr) png_destroy_read_struct(&png, &info, nullptr);
  std::rewind(stream);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  bool done = false;
  if (png_image_begin_read_from_stdio(&image, stream) != 0 && SizeFits(image.width, image.height)) {
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on this little-endian layout
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    whole.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(width) * height]);
    done = whole != nullptr &&
           png_image_finish_read(&image, nullptr, whole.get(), static_cast<png_int_32>(width) * 4, nullptr) != 0;
  }
  png_image_free(&image);  // also after a failed read; a finished one has freed itself already
  return done;
}

bool PngRows::Open() {
  if (!OpenRows()) return false;
  return rowWise || ReadWhole();
}

bool PngRows::ReadRow(std::uint32_t* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
  return true;
}

bool PngRows::Read(std::uint32_t* row) {
  if (failed || next >= height) return false;
  const bool read = whole != nullptr
                        ? (std::memcpy(row, whole.get() + static_cast<std::size_t>(next) * width,
                                       static_cast<std::size_t>(width) * 4),
                           true)
                        : ReadRow(row);
  if (!read) {
    failed = true;
    return false;
  }
  ++next;
  for (int x = 0; x < width; ++x) row[x] &= 0xFFFFFFu;  // the format's top byte is ours to clear
  return true;
}

}  // namespace

PictureRows* PngOpenRows(const char* file) {
  std::FILE* stream = RegularFileOpenStream(file);  // a FIFO or folder is refused without waiting
  if (stream == nullptr) return nullptr;
  std::unique_ptr<PngRows> rows(new (std::nothrow) PngRows(stream));
  if (rows == nullptr) {
    std::fclose(stream);
    return nullptr;
  }
  return rows->Open() ? rows.release() : nullptr;
}

Surface* PngLoad(const char* file, std::int32_t keyed) {
  std::unique_ptr<PictureRows> rows(PngOpenRows(file));
  if (rows == nullptr) return nullptr;
  std::unique_ptr<Surface> surface(new (std::nothrow) Surface(rows->Width(), rows->Height(), keyed));
  if (surface == nullptr || !surface->HasPixels()) return nullptr;
  for (int y = 0; y < surface->Height(); ++y) {
    if (!rows->Read(surface->Row(y))) return nullptr;
  }
  return surface.release();
}
