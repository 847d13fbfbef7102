// The colours the generated pictures agree on: the board's two cell colours and the backdrop that gem
// and mark edges are blended toward, so that no fringe shows on either cell. Positions and sizes are
// the game's own, in game/screen_layout.h.
#pragma once

#include <cstdint>

constexpr std::uint32_t CellColourA = 0x1F2640;
constexpr std::uint32_t CellColourB = 0x262E4C;
constexpr std::uint32_t BackdropColour = 0x222A46;
