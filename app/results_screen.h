// The results screen: the final score with its level, the best result kept so
// far, for 10 seconds; the better of the two is kept in the file "result".
#pragma once

#include <cstdint>

class HudFont;

void ShowResults(const HudFont& font, std::int32_t score, std::uint32_t level);
