// The results screen: the final score with its level, the best result kept so
// far, for 10 seconds (a second after an end signal, none after two); the better
// of the two is kept in the file "result".
#pragma once

#include <cstdint>

class HudFont;

void ShowResults(HudFont& font, std::int32_t score, std::uint32_t level);

// The results screen's keeping of the better score, with nothing shown: for a
// game that ends without a display to show it on.
void KeepBestScore(std::int32_t score, std::uint32_t level);
