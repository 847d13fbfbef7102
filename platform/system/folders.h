// The game's two folders: the read-only data folder (res/, the bundled music loop), found
// beside the executable or named by TESSALY_DATA_DIR, and the player's play folder ("music", "result")
// under the XDG data home. Found once at start-up; every failure is said on standard error.
#pragma once

#include <cstddef>

#include "game/game_files.h"

inline constexpr std::size_t FolderPathSize = 4096;  // PATH_MAX on Linux

struct FolderPath {
  char text[FolderPathSize];
};

// The player's two files in the play folder; "music" is a copy of the data folder's default.
inline constexpr const char* MusicFileName = GameFilePath(GameFile::DefaultMusic);
inline constexpr const char* ResultFileName = "result";

// $TESSALY_DATA_DIR when set, else <the executable's folder>/../share/tessaly (an install, and the build
// tree, which has the same shape), made absolute. False, naming the path tried, when it holds no res/.
bool FoldersFindData(FolderPath& data);

// ${XDG_DATA_HOME:-$HOME/.local/share}/tessaly, made when missing with a copy of the data folder's
// "music" (when it has one) and an empty "result" (files already there are left alone). False when that cannot be done;
// then whatever this call made is removed again.
bool FoldersPreparePlay(const FolderPath& data, FolderPath& play);

// Makes the data folder the current one (the pictures and sounds are named relative to it, as is the
// default music) and the play folder the one FoldersPlayFile names from.
bool FoldersEnter(const FolderPath& data, const FolderPath& play);

// <play folder>/<name>, or `name` in the current folder while no play folder was entered (tests).
FolderPath FoldersPlayFile(const char* name);

// <data folder>/<name>, or `name` while no data folder was entered (tests): for messages.
FolderPath FoldersDataFile(const char* name);

// The file:// address of a file named relative to the data folder (the current folder while none was
// entered), ".." taken away, percent-encoded; empty when the path cannot be made absolute.
FolderPath FoldersDataAddress(const char* name);
