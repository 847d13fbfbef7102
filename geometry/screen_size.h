// The game's logical screen, 1024 x 768: every picture, position and letterbox is measured against it.
// Standard library only, like the rest of geometry/: every layer may include it.
#pragma once

inline constexpr int ScreenWidth = 1024;
inline constexpr int ScreenHeight = 768;
