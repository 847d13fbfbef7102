// Every file the build writes into the data folder, one row each: where it lies, what it is and which
// drawing code of the generator makes it. The game loads its pictures and sounds by these names, the
// generator (tools/art_main.cpp) writes each row with its maker, the build's list of outputs reads the
// paths (tools/CMakeLists.txt), and the tests check every row. Standard library only: every layer reads it.
#pragma once

#include <cstdint>

#include "game/board.h"
#include "game/screen_layout.h"

enum class GameFileKind : std::uint8_t {
  Picture,  // a BMP of width x height, pure white see-through where keyed
  Sound,    // a WAV
  Music,    // an Ogg Vorbis sound, which the music decodes as it plays (bench_music_format chose it)
  Text,     // a few bytes of text, no line end
};

// GAME_FILE(Id, "path under the data folder", Kind, width, height, maker, "what it is").
// The maker is a call of the generator's drawing code, compiled only there: a renamed drawing function
// fails the generator's build. CMake takes each path from the line that opens with GAME_FILE(, so the
// path stays on that line.
// clang-format off
#define TESSALY_GAME_FILES(GAME_FILE)                                                                      \
  GAME_FILE(Background, "res/background", Picture, ScreenWidth, ScreenHeight, ScreenBackgroundPicture(),  \
            "the play screen under every frame: the board's checkered cells and the side panel's labels") \
  GAME_FILE(Results, "res/results", Picture, ScreenWidth, ScreenHeight, ScreenResultsPicture(),            \
            "the results screen under the final score and the best result")                                \
  GAME_FILE(Gem0, "res/diamond0", Picture, GemPictureSize, GemPictureSize, SpriteGemPicture(0),           \
            "gem kind 0, round")                                                                           \
  GAME_FILE(Gem1, "res/diamond1", Picture, GemPictureSize, GemPictureSize, SpriteGemPicture(1),           \
            "gem kind 1, square")                                                                          \
  GAME_FILE(Gem2, "res/diamond2", Picture, GemPictureSize, GemPictureSize, SpriteGemPicture(2),           \
            "gem kind 2, diamond")                                                                         \
  GAME_FILE(Gem3, "res/diamond3", Picture, GemPictureSize, GemPictureSize, SpriteGemPicture(3),           \
            "gem kind 3, triangle")                                                                        \
  GAME_FILE(Gem4, "res/diamond4", Picture, GemPictureSize, GemPictureSize, SpriteGemPicture(4),           \
            "gem kind 4, hexagon")                                                                         \
  GAME_FILE(Gem5, "res/diamond5", Picture, GemPictureSize, GemPictureSize, SpriteGemPicture(5),           \
            "gem kind 5, star")                                                                            \
  GAME_FILE(Gem6, "res/diamond6", Picture, GemPictureSize, GemPictureSize, SpriteGemPicture(6),           \
            "gem kind 6, drop")                                                                            \
  GAME_FILE(Gem7, "res/diamond7", Picture, GemPictureSize, GemPictureSize, SpriteGemPicture(7),           \
            "gem kind 7, heart")                                                                           \
  GAME_FILE(Mark, "res/mark", Picture, MarkPictureSize, MarkPictureSize, SpriteMarkPicture(),              \
            "the frame around the selected cell")                                                          \
  GAME_FILE(Icon, "res/icon", Picture, WindowIconSize, WindowIconSize, IconPicture(WindowIconSize),        \
            "the window's own icon")                                                                       \
  GAME_FILE(Beep, "res/beep", Sound, 0, 0, ClickBeepSound(),                                               \
            "the click of a cell taken or a swap tried")                                                   \
  GAME_FILE(Zip, "res/zip", Sound, 0, 0, ClickZipSound(),                                                  \
            "the click of a choice dropped")                                                               \
  GAME_FILE(MusicLoop, "res/loop.ogg", Music, 0, 0, MusicLoopSound(),                                      \
            "the bundled music, made to loop")                                                             \
  GAME_FILE(DefaultMusic, "music", Text, 0, 0, GameFilePath(GameFile::MusicLoop),                          \
            "the default music file, copied into the play folder: it names the bundled loop")
// clang-format on

#define TESSALY_GAME_FILE_ID(id, path, kind, width, height, maker, what) id,
enum class GameFile : int { TESSALY_GAME_FILES(TESSALY_GAME_FILE_ID) };
#undef TESSALY_GAME_FILE_ID

struct GameFileRow {
  const char* path;
  GameFileKind kind;
  int width;  // pictures only
  int height;
  const char* maker;
  const char* what;
};

#define TESSALY_GAME_FILE_ROW(id, path, kind, width, height, maker, what) \
  GameFileRow{path, GameFileKind::kind, width, height, #maker, what},
inline constexpr GameFileRow GameFiles[] = {TESSALY_GAME_FILES(TESSALY_GAME_FILE_ROW)};
#undef TESSALY_GAME_FILE_ROW

inline constexpr int GameFileCount = static_cast<int>(sizeof GameFiles / sizeof GameFiles[0]);

constexpr const GameFileRow& GameFileOf(GameFile file) { return GameFiles[static_cast<int>(file)]; }
constexpr const char* GameFilePath(GameFile file) { return GameFileOf(file).path; }

// Gem kind n is drawn from the n-th gem row.
static_assert(static_cast<int>(GameFile::Gem7) - static_cast<int>(GameFile::Gem0) + 1 == GemKindCount);
constexpr GameFile GemFile(int kind) { return static_cast<GameFile>(static_cast<int>(GameFile::Gem0) + kind); }
