// The warning sign of the game's boxes: its 1x picture and its large one, as the box takes them.
#pragma once

#include "game/game_files.h"
#include "platform/screen/message_box.h"

inline constexpr GameFilePathText WarningIconLargeFile = GameFilePathIn(GameFile::Warning, GameFileSet::Large);
inline constexpr MessageBoxIcon WarningIcon{GameFilePath(GameFile::Warning), WarningIconLargeFile.text,
                                            GameFileOf(GameFile::Warning).width};
