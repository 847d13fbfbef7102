// Pictures read from BMP files (declared in surface.h). A plain picture's rows go from the file straight
// into the surface that keeps them, so a load holds the picture once: the library's loader would first
// make a surface of the file's own format, 21 MB more for the 3x background, freed only after the copy.
#include <SDL.h>

#include <cstdio>

#include "platform/screen/surface_internal.h"
#include "platform/system/regular_file.h"
#include "platform/seam.h"

// Either an open file whose rows are read at the copy (24 or 32 bits a pixel, uncompressed, the plain
// header), the library's decoding of any other kind, made at the load, or a picture made in memory.
class Bitmap {
 public:
  SDL_RWops* file;
  SDL_Surface* decoded;
  Surface* held;
  int width;
  int height;
  bool topDown;
  int pixelBytes;    // of a stored row: 3 or 4
  Sint64 rowsAt;     // offset of the first stored row
  Sint64 rowStride;  // bytes a stored row, padded to 4
};

namespace {

constexpr std::uint32_t Plain = 0, RunLength8 = 1, RunLength4 = 2, BitFields = 3, AlphaBitFields = 6;
constexpr std::uint32_t CoreInfoBytes = 12, InfoBytes = 40;  // the oldest header; the common one

struct Header {
  Sint64 fileBytes;
  std::uint32_t pixelsAt;
  std::uint32_t infoBytes;
  std::int64_t width;
  std::int64_t height;  // negative: rows stored top down
  std::uint32_t bits;
  std::uint32_t compression;
};

std::uint32_t ReadLittle(const unsigned char* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

bool HeaderRead(SDL_RWops* file, Header& header) {
  unsigned char bytes[34] = {};  // the file header (14 bytes) and the info header up to its compression
  header.fileBytes = SDL_RWsize(file);
  const std::size_t got = SDL_RWread(file, bytes, 1, sizeof bytes);
  if (SDL_RWseek(file, 0, RW_SEEK_SET) != 0 || got < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  header.pixelsAt = ReadLittle(bytes + 10, 4);
  header.infoBytes = ReadLittle(bytes + 14, 4);
  if (header.infoBytes == CoreInfoBytes) {  // 16-bit sides, never compressed
    header.width = ReadLittle(bytes + 18, 2);
    header.height = ReadLittle(bytes + 20, 2);
    header.bits = ReadLittle(bytes + 24, 2);
    header.compression = Plain;
    return true;
  }
  if (got < sizeof bytes) return false;
  header.width = static_cast<std::int32_t>(ReadLittle(bytes + 18, 4));
  header.height = static_cast<std::int32_t>(ReadLittle(bytes + 22, 4));
  header.bits = ReadLittle(bytes + 28, 2);
  header.compression = ReadLittle(bytes + 30, 4);
  return true;
}

// The library sizes its surface by the header alone and clears it before it reads a pixel: a 154-byte
// file claiming 40000 x 40000 pixels cost 4.8 GB. So the claim is checked first against the largest
// side the game could use and, for uncompressed pixels, against the bytes the file holds.
bool HeaderClaimFits(const Header& header) {
  const std::int64_t width = header.width;
  const std::int64_t height = header.height < 0 ? -header.height : header.height;
  if (width <= 0 || height == 0 || width > BitmapLargestSide || height > BitmapLargestSide) return false;
  if (width * height > BitmapLargestPixels) return false;
  const std::uint32_t compression = header.compression;
  if (compression == Plain || compression == BitFields || compression == AlphaBitFields) {
    const std::int64_t rowBytes = (width * header.bits + 7) / 8;  // without the padding to 4 bytes
    return rowBytes * height <= header.fileBytes;
  }
  // A run takes 2 bytes for at most 255 pixels. Any other compression the library sizes its surface for
  // before refusing it (the fuzzer's 36-byte file claiming 2048 x 2048 cost 8 MB).
  if (compression == RunLength8 || compression == RunLength4) return width * height <= header.fileBytes * 128;
  return false;
}

// Rows we read ourselves: bytes blue, green, red (and one more at 32 bits), every row in the file. A
// 32-bit picture only under the common header: a later one may carry channel masks of its own.
bool RowsReadable(const Header& header, Bitmap& bitmap) {
  if (header.compression != Plain) return false;
  const bool rgb = header.bits == 24 && (header.infoBytes == CoreInfoBytes || header.infoBytes == InfoBytes);
  const bool rgbx = header.bits == 32 && header.infoBytes == InfoBytes;
  if (!rgb && !rgbx) return false;
  bitmap.width = static_cast<int>(header.width);
  bitmap.topDown = header.height < 0;
  bitmap.height = static_cast<int>(bitmap.topDown ? -header.height : header.height);
  bitmap.pixelBytes = rgb ? 3 : 4;
  bitmap.rowsAt = header.pixelsAt;
  bitmap.rowStride = (static_cast<Sint64>(bitmap.width) * bitmap.pixelBytes + 3) / 4 * 4;
  return header.pixelsAt >= 14 + header.infoBytes &&
         bitmap.rowsAt + bitmap.rowStride * bitmap.height <= header.fileBytes;
}

// Rows [sourceY, sourceY + height) of the file's picture, columns from sourceX, onto target's rows from 0,
// in the order they are stored so that the reads run forward through the file.
bool ReadRows(const Bitmap& bitmap, Surface& target, int sourceX, int sourceY, int width, int height) {
  unsigned char row[BitmapLargestSide * 4];
  const int bytes = bitmap.pixelBytes;
  for (int stored = 0; stored < bitmap.height; ++stored) {
    const int y = bitmap.topDown ? stored : bitmap.height - 1 - stored;
    if (y < sourceY || y >= sourceY + height) continue;
    const Sint64 at = bitmap.rowsAt + stored * bitmap.rowStride + static_cast<Sint64>(sourceX) * bytes;
    if (SDL_RWseek(bitmap.file, at, RW_SEEK_SET) != at ||
        SDL_RWread(bitmap.file, row, static_cast<std::size_t>(width) * bytes, 1) != 1) {
      return false;
    }
    std::uint32_t* to = target.Row(y - sourceY);
    for (int x = 0; x < width; ++x) {
      const unsigned char* from = row + x * bytes;
      to[x] = static_cast<std::uint32_t>(from[2]) << 16 | static_cast<std::uint32_t>(from[1]) << 8 | from[0];
    }
  }
  return true;
}

}  // namespace

Bitmap* BitmapLoad(const char* file) {
  std::FILE* stream = RegularFileOpenStream(file);  // a FIFO or folder is refused without waiting
  if (stream == nullptr) return nullptr;
  SDL_RWops* read = SDL_RWFromFP(stream, SDL_TRUE);
  if (read == nullptr) {
    std::fclose(stream);
    return nullptr;
  }
  Header header{};
  if (!HeaderRead(read, header) || !HeaderClaimFits(header)) {
    SDL_RWclose(read);
    return nullptr;
  }
  Bitmap plain{read, nullptr, nullptr, 0, 0, false, 0, 0, 0};
  if (RowsReadable(header, plain)) return new Bitmap(plain);
  SDL_Surface* decoded = SDL_LoadBMP_RW(read, 1);
  if (decoded == nullptr) return nullptr;
  return new Bitmap{nullptr, decoded, nullptr, decoded->w, decoded->h, false, 0, 0, 0};
}

Bitmap* BitmapOfSurface(Surface* surface) {
  if (surface == nullptr) return nullptr;
  return new Bitmap{nullptr, nullptr, surface, surface->Width(), surface->Height(), false, 0, 0, 0};
}

Surface* BitmapTakeHeld(Bitmap* bitmap) {
  if (bitmap == nullptr || bitmap->held == nullptr) return nullptr;
  Surface* held = bitmap->held;
  bitmap->held = nullptr;
  BitmapFree(bitmap);
  return held;
}

void BitmapFree(Bitmap* bitmap) {
  if (bitmap == nullptr) return;
  if (bitmap->file != nullptr) SDL_RWclose(bitmap->file);
  SDL_FreeSurface(bitmap->decoded);
  delete bitmap->held;
  delete bitmap;
}

int BitmapWidth(const Bitmap& bitmap) { return bitmap.width; }
int BitmapHeight(const Bitmap& bitmap) { return bitmap.height; }

bool BitmapCopyTo(const Bitmap& bitmap, Surface& target, int sourceX, int sourceY) {
  if (SeamConversionFails() || !SurfaceWritable(target) || sourceX < 0 || sourceY < 0) return false;
  const int width = SDL_min(target.Width(), bitmap.width - sourceX);
  const int height = SDL_min(target.Height(), bitmap.height - sourceY);
  if (width <= 0 || height <= 0) return true;  // a corner beyond the picture: nothing to copy
  if (bitmap.file != nullptr) return ReadRows(bitmap, target, sourceX, sourceY, width, height);
  if (bitmap.held != nullptr) return SurfaceCopyFrom(target, *bitmap.held, sourceX, sourceY);
  // A copy, not a mix: a 32-bit file's alpha channel must not blend the picture into black.
  SDL_SetSurfaceBlendMode(bitmap.decoded, SDL_BLENDMODE_NONE);
  SDL_Rect from{sourceX, sourceY, width, height};
  SDL_Rect to{0, 0, width, height};
  target.MarkChanged();
  return SDL_BlitSurface(bitmap.decoded, &from, target.Native(), &to) == 0;
}

Surface* BitmapConvert(const Bitmap& bitmap) {
  Surface* converted = new Surface(bitmap.width, bitmap.height, 0);
  if (!converted->HasPixels() || !BitmapCopyTo(bitmap, *converted, 0, 0)) {
    delete converted;
    return nullptr;
  }
  return converted;
}
