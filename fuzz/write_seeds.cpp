// Writes the fuzz targets' first inputs: the game's own files from its data folder and the cases the
// tests and the hardening rounds found. Usage: write_seeds <seed folder> <data folder>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/game_files.h"
#include "tests/support/odd_sounds.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed when the statement ends. The bytes
// come as a std::string, so zero bytes inside them are written too.
void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Lowest byte first, as BMP fields are stored: Little(54, 4) gives 36 00 00 00 in hex.
std::string Little(std::uint32_t value, int bytes) {
  std::string text;
  for (int i = 0; i < bytes; ++i) text.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return text;
}

// A BMP header with the 40-byte info header claiming width x height, and `pixelBytes` bytes after it.
std::string Bmp(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
                std::size_t pixelBytes) {
  // 54 is the 14-byte file header plus the 40-byte info header. It serves as the pixel offset and,
  // with pixelBytes added, as the file size: 100 pixel bytes make 154.
  std::string bytes = "BM" + Little(static_cast<std::uint32_t>(54 + pixelBytes), 4) + Little(0, 4) + Little(54, 4);
  // The cast keeps a negative height's bit pattern: -4 is written as FC FF FF FF, which marks rows
  // stored top-down.
  bytes += Little(40, 4) + Little(static_cast<std::uint32_t>(width), 4) + Little(static_cast<std::uint32_t>(height), 4);
  bytes += Little(1, 2) + Little(bits, 2) + Little(compression, 4) + Little(static_cast<std::uint32_t>(pixelBytes), 4);
  bytes += Little(2835, 4) + Little(2835, 4) + Little(0, 4) + Little(0, 4);
  return bytes + std::string(pixelBytes, '\x7f');
}

std::string Big(std::uint32_t value) {
  std::string text;
  for (int i = 3; i >= 0; --i) text.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return text;
}

// PNG's chunk checksum (CRC-32, the polynomial 0xEDB88320), over the chunk's type and data.
std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

std::string Chunk(const std::string& type, const std::string& data) {
  return Big(static_cast<std::uint32_t>(data.size())) + type + data + Big(Crc(type + data));
}

// A PNG whose header claims an 8-bit RGB picture of width x height, with no pixels after it.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  const std::string header = Big(width) + Big(height) + std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IEND", "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_seeds <seed folder> <data folder>\n");
    return 2;
  }
  const fs::path seeds = argv[1];
  const fs::path data = argv[2];
  for (const char* target : {"bitmap", "png", "sound", "result", "music_line", "command_line", "introduction_layout",
                             "letterbox", "play_paths"})
    fs::create_directories(seeds / target);

  // The game's own pictures and clicks as the build made them, the large set's PNGs too: the table names them.
  for (int index = 0; index < GameFileCount; ++index) {
    const GameFileRow& row = GameFiles[index];
    const fs::path file = data / row.path;
    const std::string name = file.filename().string();
    if (row.kind == GameFileKind::Sound) {
      fs::copy_file(file, seeds / "sound" / name, fs::copy_options::overwrite_existing);
    } else if (row.kind == GameFileKind::Picture) {
      fs::copy_file(file, seeds / "bitmap" / name, fs::copy_options::overwrite_existing);
    }
    if (row.scales == GameFileScales::LargeSet) {
      const fs::path large = data / GameFilePathIn(static_cast<GameFile>(index), GameFileSet::Large).text;
      fs::copy_file(large, seeds / "png" / large.filename(), fs::copy_options::overwrite_existing);
      // Cut short inside its pixels, and right after its header.
      std::ifstream in(large, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      Put(seeds / "png" / ("cut-" + large.filename().string()), bytes.substr(0, bytes.size() / 2));
      Put(seeds / "png" / ("header-of-" + large.filename().string()), bytes.substr(0, 33));
    }
  }
  Put(seeds / "png" / "claims-40000-squared", PngHeader(40000, 40000));
  Put(seeds / "png" / "claims-4096-squared", PngHeader(4096, 4096));
  for (const OddSound& row : OddSounds) Put(seeds / "sound" / row.name, WavBytes(row.fields));

  Put(seeds / "bitmap" / "claims-40000-squared", Bmp(40000, 40000, 24, 0, 100));
  Put(seeds / "bitmap" / "top-down", Bmp(4, -4, 24, 0, 64));
  Put(seeds / "bitmap" / "zero-wide", Bmp(0, 4, 24, 0, 64));
  Put(seeds / "bitmap" / "run-length-8", Bmp(16, 16, 8, 1, 40));
  // What the fuzzer found: compressions the library sizes a surface for before refusing them.
  Put(seeds / "bitmap" / "unknown-compression-2048-squared", Bmp(2048, 2048, 15, 0x1f000003, 2));
  Put(seeds / "bitmap" / "unknown-compression-4096-squared", Bmp(4096, 4096, 32, 0x1f000003, 100));
  Put(seeds / "bitmap" / "run-length-4096-squared", Bmp(4096, 4096, 8, 1, 100));
  Put(seeds / "bitmap" / "bit-fields-32", Bmp(8, 8, 32, 3, 256));
  Put(seeds / "bitmap" / "core-header", "BM" + Little(26 + 12, 4) + Little(0, 4) + Little(26, 4) + Little(12, 4) +
                                            Little(2, 2) + Little(2, 2) + Little(1, 2) + Little(24, 2) +
                                            std::string(12, '\x20'));

  const char* results[] = {"",
                           "-1 (Level 1)",
                           "5 (Level 1)",
                           "12345 (Level 3)",
                           "  \t\n42",
                           "+7",
                           "- 5",
                           "2147483648",
                           "99999999999999999999 (Level 2)",
                           "Level 9",
                           "105 (Level 1)\n"};
  int n = 0;
  for (const char* text : results) Put(seeds / "result" / ("text" + std::to_string(n++)), text);
  Put(seeds / "result" / "zero-inside", std::string("12\0 (Level 3)", 13));
  Put(seeds / "result" / "long", std::string(300, '9'));

  const std::string lines[] = {"",
                               "loop.wav\n",
                               "res/loop.wav\r\n",
                               "/usr/share/sounds/tune.ogg",
                               "http://127.0.0.1:8000/stream\n",
                               "https://127.0.0.1:8443/a b\n",
                               "HTTP://upper.case\n",
                               std::string(600, 'm') + "\n",
                               std::string("two\nlines\n"),
                               std::string("nul\0inside\n", 11)};
  n = 0;
  for (const std::string& line : lines) {
    Put(seeds / "music_line" / ("line" + std::to_string(n)), line);
    Put(seeds / "introduction_layout" / ("line" + std::to_string(n++)), line);
  }
  // What the box's layout turns: tabs at every column, Latin-1, UTF-8 well and badly formed.
  const std::string laidOut[] = {"\tone\t\ttwo\n",
                                 "a\tbc\tdef\tghij\tklmno\tpqrstu\tvwxyzAB\tCDEFGHIJ\tK\n",
                                 "caf\xe9 na\xefve\n",
                                 "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5\n",
                                 "overlong \xc0\xaf \xe0\x80\xaf \xf0\x80\x80\xaf\n",
                                 "surrogate \xed\xa0\x80 beyond \xf4\x90\x80\x80\n",
                                 "cut \xe2\x82\n",
                                 "cr\rlf\r\n"};
  n = 0;
  for (const std::string& line : laidOut) Put(seeds / "introduction_layout" / ("layout" + std::to_string(n++)), line);
  if (fs::exists(data / "music")) {
    fs::copy_file(data / "music", seeds / "music_line" / "default", fs::copy_options::overwrite_existing);
    fs::copy_file(data / "music", seeds / "introduction_layout" / "default", fs::copy_options::overwrite_existing);
  }

  // Window sizes as the letterbox target reads them: a flag byte (odd: any 32-bit size), then width,
  // height and the click's x and y, 32 bits each, little-endian.
  const std::int32_t windows[][4] = {{1024, 768, 512, 384},    {1920, 1080, 0, 0},      {3840, 2160, 3839, 2159},
                                     {11520, 1080, 5760, 540}, {9000, 1000, 8999, 999}, {1, 1, 0, 0},
                                     {1025, 769, 1024, 768},   {1366, 768, -1, -1},     {768, 1024, 400, 100},
                                     {8192, 8192, 8191, 0},    {8193, 100, 4000, 50},   {0, 0, 0, 0},
                                     {-5, 768, 1, 1},          {2147483647, 1, 0, 0},   {640, 4000, 320, 1999},
                                     {264, 1879048207, 8, 0}};  // a click far above a small picture: past 32 bits
  n = 0;
  for (const auto& window : windows) {
    std::string bytes(1, window[0] > 16383 || window[1] > 16383 || window[0] < 0 || window[1] < 0 ? '\1' : '\0');
    for (const std::int32_t value : window) bytes += Little(static_cast<std::uint32_t>(value), 4);
    Put(seeds / "letterbox" / ("window" + std::to_string(n++)), bytes);
  }

  // Environments as the play paths target reads them: a flag byte (bits 0-2 set XDG_DATA_HOME, HOME,
  // TESSALY_DATA_DIR; bits 3-4 put the first two below the target's own folder), then the three values,
  // each ended by a zero byte.
  const std::string environments[] = {std::string("\x1b", 1) + "share" + '\0' + "me" + '\0' + "/usr/share/tessaly",
                                      std::string("\x12", 1) + '\0' + "player" + '\0',
                                      std::string("\x03", 1) + "relative/share" + '\0' + "/root" + '\0',
                                      std::string("\x0b", 1) + "a/../../escape" + '\0' + '\0',
                                      std::string("\x0b", 1) + "deep/" + std::string(40, 'd') + "/a/b/c/d/e/f" + '\0',
                                      std::string("\x01", 1) + "/" + std::string(4090, 'x') + '\0',
                                      std::string("\x04", 1) + '\0' + '\0' + "/proc/self/cwd",
                                      std::string("\x00", 1)};
  n = 0;
  for (const std::string& environment : environments)
    Put(seeds / "play_paths" / ("environment" + std::to_string(n++)), environment);

  const std::string commands[] = {"",
                                  "--window",
                                  "--help",
                                  "--version",
                                  "--win",
                                  std::string("--window\0extra", 14),
                                  std::string("--\0--help", 9),
                                  "-x",
                                  "--window=1",
                                  std::string("--window\0--window\0--help", 24)};
  n = 0;
  for (const std::string& words : commands) Put(seeds / "command_line" / ("words" + std::to_string(n++)), words);
  return 0;
}
