// The warning sign of the game's boxes: its pictures, one per compose scale, as the box takes them.
#pragma once

#include "game/game_files.h"
#include "platform/screen/message_box.h"

static_assert(ComposeScaleMax == 3, "one file of the sign for each compose scale");
inline constexpr GameFileScaledPath WarningIconFiles[ComposeScaleMax] = {
    GameFilePathAt(GameFile::Warning, 1), GameFilePathAt(GameFile::Warning, 2), GameFilePathAt(GameFile::Warning, 3)};
inline constexpr MessageBoxIcon WarningIcon{
    {WarningIconFiles[0].text, WarningIconFiles[1].text, WarningIconFiles[2].text},
    GameFileOf(GameFile::Warning).width};
