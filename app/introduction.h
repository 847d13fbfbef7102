// The introductory message shown before the window opens: credits, keys, the
// display mode and the music source.
#pragma once

#include <cstddef>

inline constexpr const char* IntroductionTitle = "Prismora - Cheats are disabled";

struct IntroductionText {
  char text[12000];
  std::size_t length;
};

// Composes the message around the music source exactly as read from "music"
// (its line end included) and the maker's address.
void ComposeIntroduction(IntroductionText& introduction, const char* musicSource, const char* makerAddress);

// The maker's address: the file:// address of the README in the documentation folder
// (share/doc/tessaly beside the data folder) until the project has a public home.
const char* MakerAddress();
