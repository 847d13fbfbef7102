// The long-lived objects of the game: made once by StartUp, ended by ShutDown,
// reached from the window procedure, the main loop and the results screen.
#pragma once

#include <cstdint>

#include "game/game_state.h"

struct Board;
class DisplayDevice;
class FullScreenPicture;
class GemSprites;
class SelectionMark;

extern GameState gameState;
extern DisplayDevice displayDevice;

// Made with new in this order; StartUp refuses to go on when one is missing.
extern GemSprites* gemSprites;
extern FullScreenPicture* backgroundPicture;
extern Board* board;
extern SelectionMark* selectionMark;
extern FullScreenPicture* resultsPicture;

// The identifier returned by the latest start of the game timer.
extern std::uintptr_t gameTimer;
inline constexpr std::uint32_t GameTimerId = 1;
inline constexpr std::uint32_t GameTimerPeriod = 10;  // milliseconds
