// The game's two folders: the read-only data folder (res/, the bundled music loop), found
// beside the executable or named by TESSALY_DATA_DIR, and the player's play folder ("music", "result")
// under the XDG data home. Found once at start-up; every failure is said on standard error.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The play folder as prepared, and which of its two files the game keeps there.
struct PlayFolderFiles {
  FolderPath folder;
  std::int32_t music = 0;   // 1: <folder>/music; 0: the data folder's default is played
  std::int32_t result = 0;  // 1: <folder>/result; 0: the best score is not kept
};

// ${XDG_DATA_HOME:-$HOME/.local/share}/tessaly, its path alone: false, said, when there is no home or the
// path (and the temporary file "result" is replaced through) does not fit.
bool FoldersPlayPath(FolderPath& play);

// The play folder at FoldersPlayPath, made when missing with a copy of the data folder's "music" (when it
// has one) and an empty "result" (files already there are left alone). Where the disk refuses (full,
// read-only, a folder the player may not write), whatever this call made is removed again and the game
// plays on without what could not be made: the default music from the data folder, the best score not
// kept, which is said once here. False, said, when the play folder cannot be had for any other reason
// (no home, a file where a folder must be, an unreadable default); whatever this call made is removed.
bool FoldersPreparePlay(const FolderPath& data, PlayFolderFiles& play);

// Makes the data folder the current one (the pictures and sounds are named relative to it, as is the
// default music) and the play folder the one FoldersPlayFile names from.
bool FoldersEnter(const FolderPath& data, const PlayFolderFiles& play);

// <play folder>/<name>, or `name` in the current folder while no play folder was entered (tests). A file
// the play folder could not hold: "music" is the data folder's default, "result" is empty (nothing is
// opened, nothing kept).
FolderPath FoldersPlayFile(const char* name);

// <data folder>/<name>, or `name` while no data folder was entered (tests): for messages.
FolderPath FoldersDataFile(const char* name);

// The file:// address of a file named relative to the data folder (the current folder while none was
// entered), ".." taken away, percent-encoded; empty when the path cannot be made absolute.
FolderPath FoldersDataAddress(const char* name);
