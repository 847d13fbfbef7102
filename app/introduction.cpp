#include "app/introduction.h"

#include <algorithm>
#include <cstring>

#include "platform/system/folders.h"

namespace {

// The README in the documentation folder, which lies at this path from the data folder.
constexpr const char* ReadmeFile = TESSALY_DOC_FROM_DATA "/README.md";

constexpr const char* Pieces[] = {
    "Hi out there,\nthis is a little clone of the famous Orbquarry/Glimmerbox. The whole thing has been done in\n",
    "18 hours. So don't blame me for bugs. This software comes without any warranty.\n\n",
    "Keys:\n'Q' \t- Quit\n'+' \t- raise Volume\n'-' \t- lower Volume\n\n",
    "Display-Mode: \t1024x768x32\n",
    "Music:        \t",
    nullptr,  // the music source
    "\nThe Music Source can be modified by setting the url in the file \"music\". Default Setting is the "
    "\"Nectarine\"\n",
    "scene-internet-radio.\n\n",
    "Have fun! Oskar Feldt aka Q7W\n",
    "Visit: ",
    nullptr,  // the maker's address
};

// Appends as much of `piece` as fits, always leaving the terminator.
void Append(IntroductionText& introduction, const char* piece) {
  const std::size_t room = sizeof introduction.text - 1 - introduction.length;
  const std::size_t length = std::min(std::strlen(piece), room);
  std::memcpy(introduction.text + introduction.length, piece, length);
  introduction.length += length;
  introduction.text[introduction.length] = '\0';
}

}  // namespace

void ComposeIntroduction(IntroductionText& introduction, const char* musicSource, const char* makerAddress) {
  std::memset(introduction.text, 0, sizeof introduction.text);
  introduction.length = 0;
  int placeholders = 0;
  for (const char* piece : Pieces) {
    if (piece == nullptr) piece = placeholders++ == 0 ? musicSource : makerAddress;
    Append(introduction, piece);
  }
}

const char* MakerAddress() {
  static FolderPath address;  // made at start-up, read while the introduction is shown
  address = FoldersDataAddress(ReadmeFile);
  return address.text;
}
