// Every file the build writes into the data folder, one row each: where it lies, what it is and which
// drawing code of the generator makes it. The game loads its pictures and sounds by these names, the
// generator (tools/art_main.cpp) writes each row with its maker, the build's list of outputs reads the
// paths (tools/CMakeLists.txt), and the tests check every row. Standard library only: every layer reads it.
#pragma once

#include <cstdint>

#include "game/board.h"
#include "game/screen_layout.h"

enum class GameFileKind : std::uint8_t {
  Picture,  // a BMP of width x height (its large one a PNG), pure white see-through where keyed
  Sound,    // a WAV
  Music,    // an Ogg Vorbis sound, which the music decodes as it plays (bench_music_format chose it)
  Text,     // a few bytes of text, no line end
};

// Which pictures are drawn again, larger, for the game to resample to the window's size.
enum class GameFileScales : std::uint8_t {
  OneScale,  // one file at every size: sounds, text, and the window's icon, which the window manager scales
  LargeSet, // the 1x file and a large one, GameFileLargeScale times the row's width and height
};

// The large set's scale: 3072 x 2304 covers a 3840 x 2160 screen (2.8125 window pixels a logical one), so the
// game only ever filters it down. CMake reads the number from this line.
inline constexpr int GameFileLargeScale = 3;

// GAME_FILE(Id, "path under the data folder", Kind, Scales, width, height, maker, "what it is").
// The width and height are the 1x ones. The maker is a call of the generator's drawing code, compiled only
// there: a renamed drawing function fails the generator's build; a LargeSet row's maker draws at `scale`.
// CMake takes each path and its scales from the line that opens with GAME_FILE(, so they stay on that line.
// clang-format off
#define TESSALY_GAME_FILES(GAME_FILE)                                                                              \
  GAME_FILE(Background, "res/background", Picture, LargeSet, ScreenWidth, ScreenHeight,                            \
            ScreenBackgroundPicture(scale),                                                                        \
            "the play screen under every frame: the board's checkered cells and the side panel's labels")          \
  GAME_FILE(Results, "res/results", Picture, LargeSet, ScreenWidth, ScreenHeight,                                  \
            ScreenResultsPicture(scale), "the results screen under the final score and the best result")           \
  GAME_FILE(Gem0, "res/diamond0", Picture, LargeSet, GemPictureSize, GemPictureSize,                               \
            SpriteGemPicture(0, scale), "gem kind 0, round")                                                       \
  GAME_FILE(Gem1, "res/diamond1", Picture, LargeSet, GemPictureSize, GemPictureSize,                               \
            SpriteGemPicture(1, scale), "gem kind 1, square")                                                      \
  GAME_FILE(Gem2, "res/diamond2", Picture, LargeSet, GemPictureSize, GemPictureSize,                               \
            SpriteGemPicture(2, scale), "gem kind 2, diamond")                                                     \
  GAME_FILE(Gem3, "res/diamond3", Picture, LargeSet, GemPictureSize, GemPictureSize,                               \
            SpriteGemPicture(3, scale), "gem kind 3, triangle")                                                    \
  GAME_FILE(Gem4, "res/diamond4", Picture, LargeSet, GemPictureSize, GemPictureSize,                               \
            SpriteGemPicture(4, scale), "gem kind 4, hexagon")                                                     \
  GAME_FILE(Gem5, "res/diamond5", Picture, LargeSet, GemPictureSize, GemPictureSize,                               \
            SpriteGemPicture(5, scale), "gem kind 5, star")                                                        \
  GAME_FILE(Gem6, "res/diamond6", Picture, LargeSet, GemPictureSize, GemPictureSize,                               \
            SpriteGemPicture(6, scale), "gem kind 6, drop")                                                        \
  GAME_FILE(Gem7, "res/diamond7", Picture, LargeSet, GemPictureSize, GemPictureSize,                               \
            SpriteGemPicture(7, scale), "gem kind 7, heart")                                                       \
  GAME_FILE(Mark, "res/mark", Picture, LargeSet, MarkPictureSize, MarkPictureSize,                                 \
            SpriteMarkPicture(scale), "the frame around the selected cell")                                        \
  GAME_FILE(Icon, "res/icon", Picture, OneScale, WindowIconSize, WindowIconSize,                                   \
            IconPicture(WindowIconSize), "the window's own icon")                                                  \
  GAME_FILE(Warning, "res/warning", Picture, LargeSet, WarningIconSize, WarningIconSize,                           \
            WarningIconPicture(scale), "the warning sign of the game's message box, on the box's face colour")     \
  GAME_FILE(Beep, "res/beep", Sound, OneScale, 0, 0,                                                               \
            ClickBeepSound(), "the click of a cell taken or a swap tried")                                         \
  GAME_FILE(Zip, "res/zip", Sound, OneScale, 0, 0,                                                                 \
            ClickZipSound(), "the click of a choice dropped")                                                      \
  GAME_FILE(MusicLoop, "res/loop.ogg", Music, OneScale, 0, 0,                                                      \
            MusicLoopSound(), "the bundled music, made to loop")                                                   \
  GAME_FILE(DefaultMusic, "music", Text, OneScale, 0, 0,                                                           \
            GameFilePath(GameFile::MusicLoop),                                                                     \
            "the default music file, copied into the play folder: it names the bundled loop")
// clang-format on

#define TESSALY_GAME_FILE_ID(id, path, kind, scales, width, height, maker, what) id,
enum class GameFile : int { TESSALY_GAME_FILES(TESSALY_GAME_FILE_ID) };
#undef TESSALY_GAME_FILE_ID

struct GameFileRow {
  const char* path;  // at 1x
  GameFileKind kind;
  GameFileScales scales;
  int width;  // pictures only, at 1x
  int height;
  const char* maker;
  const char* what;
};

#define TESSALY_GAME_FILE_ROW(id, path, kind, scales, width, height, maker, what) \
  GameFileRow{path, GameFileKind::kind, GameFileScales::scales, width, height, #maker, what},
inline constexpr GameFileRow GameFiles[] = {TESSALY_GAME_FILES(TESSALY_GAME_FILE_ROW)};
#undef TESSALY_GAME_FILE_ROW

inline constexpr int GameFileCount = static_cast<int>(sizeof GameFiles / sizeof GameFiles[0]);

constexpr const GameFileRow& GameFileOf(GameFile file) { return GameFiles[static_cast<int>(file)]; }
constexpr const char* GameFilePath(GameFile file) { return GameFileOf(file).path; }

// Gem kind n is drawn from the n-th gem row.
static_assert(static_cast<int>(GameFile::Gem7) - static_cast<int>(GameFile::Gem0) + 1 == GemKindCount);
constexpr GameFile GemFile(int kind) { return static_cast<GameFile>(static_cast<int>(GameFile::Gem0) + kind); }

// The pictures drawn with the colour key, pure white see-through: the gems and the mark.
constexpr bool GameFileKeyed(GameFile file) {
  return file == GameFile::Mark ||
         (static_cast<int>(file) >= static_cast<int>(GameFile::Gem0) && static_cast<int>(file) <= static_cast<int>(GameFile::Gem7));
}

// The two sets of pictures: the 1x files, and the large ones a LargeSet row has as well.
enum class GameFileSet : std::uint8_t { OneTimes, Large };

// How many files a row has: its 1x one, and for a LargeSet row its large one.
constexpr int GameFileSetCount(const GameFileRow& row) { return row.scales == GameFileScales::LargeSet ? 2 : 1; }

// Long enough for every row's path with the large set's folder and extension added (checked below).
inline constexpr int GameFilePathMax = 48;

struct GameFilePathText {
  char text[GameFilePathMax];
};

// The one naming rule of the large set: a PNG in a folder "<scale>x" beside its 1x file, "res/diamond0" being
// "res/3x/diamond0.png". In the 1x set, and for a OneScale row in either, the row's own path.
constexpr GameFilePathText GameFilePathIn(GameFile file, GameFileSet set) {
  GameFilePathText out{};
  const GameFileRow& row = GameFileOf(file);
  const bool large = set == GameFileSet::Large && row.scales == GameFileScales::LargeSet;
  int length = 0;
  while (row.path[length] != '\0') ++length;
  int name = length;  // where the name starts, past the last '/'
  while (name > 0 && row.path[name - 1] != '/') --name;
  int at = 0;
  for (int i = 0; i < name; ++i) out.text[at++] = row.path[i];
  if (large) {
    out.text[at++] = static_cast<char>('0' + GameFileLargeScale);
    out.text[at++] = 'x';
    out.text[at++] = '/';
  }
  for (int i = name; i < length; ++i) out.text[at++] = row.path[i];
  if (large) {
    for (const char* c = ".png"; *c != '\0'; ++c) out.text[at++] = *c;
  }
  return out;
}

// A picture's width and height at k (its large one's at GameFileLargeScale).
constexpr int GameFileWidthAt(GameFile file, int k) {
  return GameFileOf(file).scales == GameFileScales::LargeSet ? LayoutAt(GameFileOf(file).width, k)
                                                             : GameFileOf(file).width;
}
constexpr int GameFileHeightAt(GameFile file, int k) {
  return GameFileOf(file).scales == GameFileScales::LargeSet ? LayoutAt(GameFileOf(file).height, k)
                                                             : GameFileOf(file).height;
}

static_assert(GameFileLargeScale >= 2 && GameFileLargeScale <= 9, "the large set's folder is one digit");
static_assert(
    [] {
      for (const GameFileRow& row : GameFiles) {
        int length = 0;
        while (row.path[length] != '\0') ++length;
        if (length + 3 + 4 >= GameFilePathMax) return false;
      }
      return true;
    }(),
    "a path too long for GameFilePathMax with the large set's folder and extension");
