/*
 * Turns data files into plain pixel and sample arrays that tests can index directly. Pictures and
 * sounds are found under the data folder, decoded by a library, copied into vectors, and the
 * library's own buffers are released before returning. Failure comes back as a value: an Image
 * without pixels or a Pcm whose loaded is 0, so callers check that before using sizes or samples.
 */
#include "res_files.h"

#include <SDL.h>
#include <cairo.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>

std::string DataFolder() { return TESSALY_DATA_FOLDER; }
std::string PreviewFolder() { return TESSALY_PREVIEW_FOLDER; }

namespace {

Image LoadPng(const std::string& path) {
  Image image;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
      // The stride counts bytes and may exceed four per pixel, so each row is found by byte
      // offset; the mask below drops the top byte, which is not colour.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < image.width; ++x)
        image.pixels[static_cast<std::size_t>(y) * image.width + x] = row[x] & 0xFFFFFFu;
    }
  }
  // Cairo hands back an error surface rather than null on failure, so this runs on both paths.
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace

Image LoadPicture(GameFile file, GameFileSet set) {
  Image image;
  const std::string path = DataFolder() + "/" + GameFilePathIn(file, set).text;
  // Both conditions matter: a row without a large set goes to the BMP reader even when Large is
  // asked for.
  if (set == GameFileSet::Large && GameFileOf(file).scales == GameFileScales::LargeSet) return LoadPng(path);
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  if (loaded == nullptr) return image;
  // One 32-bit format lets the loop read whole pixels whatever the file's depth.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) return image;
  image.width = rgb->w;
  image.height = rgb->h;
  image.pixels.resize(static_cast<std::size_t>(rgb->w) * rgb->h);
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(rgb->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) image.pixels[static_cast<std::size_t>(y) * rgb->w + x] = row[x] & 0xFFFFFFu;
  }
  SDL_FreeSurface(rgb);
  return image;
}

namespace {

// The whole of an Ogg Vorbis file as 16-bit PCM, as libvorbisfile decodes it (to the last page's length).
Pcm LoadVorbis(const std::string& path) {
  Pcm pcm;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return pcm;
  const vorbis_info* info = ov_info(&file, -1);
  pcm.rate = static_cast<int>(info->rate);
  pcm.channels = info->channels;
  pcm.sixteenBit = 1;
  char bytes[16384];
  int section = 0;
  long got = 0;
  // Asks for little-endian, 2-byte, signed samples; a call may return less than the buffer holds,
  // and 4096 bytes add 2048 values.
  while ((got = ov_read(&file, bytes, sizeof bytes, 0, 2, 1, &section)) > 0) {
    const std::size_t at = pcm.data.size();
    pcm.data.resize(at + static_cast<std::size_t>(got) / 2);
    SDL_memcpy(pcm.data.data() + at, bytes, static_cast<std::size_t>(got));
  }
  // A negative result also ends the loop, leaving partial data with loaded at 0.
  pcm.loaded = got == 0;
  ov_clear(&file);
  return pcm;
}

}  // namespace

Pcm LoadSound(const std::string& relativePath) {
  Pcm pcm;
  const std::string path = DataFolder() + "/" + relativePath;
  // Content decides, not the extension; an unreadable file gives an empty string and falls through
  // to the WAV loader.
  if (ReadWholeFile(path).rfind("OggS", 0) == 0) return LoadVorbis(path);
  SDL_AudioSpec audio;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &audio, &buffer, &length) == nullptr) return pcm;
  pcm.loaded = 1;
  pcm.rate = audio.freq;
  pcm.channels = audio.channels;
  pcm.sixteenBit = audio.format == AUDIO_S16LSB;
  // Other formats keep loaded at 1 but leave data empty.
  if (pcm.sixteenBit) {
    pcm.data.resize(length / 2);
    SDL_memcpy(pcm.data.data(), buffer, pcm.data.size() * 2);
  }
  SDL_FreeWAV(buffer);
  return pcm;
}

Pcm LoadSound(GameFile file) { return LoadSound(GameFilePath(file)); }

// A file that cannot be opened and an empty one both return an empty string.
std::string ReadWholeFile(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return text;
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  std::fclose(file);
  return text;
}

double Luma(std::uint32_t rgb) {
  return 0.299 * ((rgb >> 16) & 255) + 0.587 * ((rgb >> 8) & 255) + 0.114 * (rgb & 255);
}
