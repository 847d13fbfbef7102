// The game in progress apart from the board: level, score, time bar, selection,
// the requests made to the main loop, and the counters of the cascade being scored.
#pragma once

#include <cstdint>

struct Board;

inline constexpr float TimeBarStart = 5000.0f;
inline constexpr float TimeBarMax = 10000.0f;

// (-1, -1) when no cell is selected; otherwise both 0..9.
struct Selection {
  std::int32_t column;
  std::int32_t row;
};

enum class ClickSound { Beep, Zip };

struct GameState {
  std::uint32_t level = 1;
  std::int32_t score = 0;
  std::int32_t clearedCount = 0;
  float timeBar = TimeBarStart;
  std::int32_t regenerateRequested = 1;
  std::int32_t quitRequested = 0;
  Selection selection = {-1, -1};
  std::int32_t cascadeDepth = 0;
  std::int32_t cascadeCleared = 0;

  // One tick of the 10 ms game timer: level-up on a full bar, drain, end on an empty one.
  void Tick();
  // A left click on a board cell: select it, or try the exchange with the selected cell, kept when it
  // makes a line through one of the two.
  ClickSound ClickCell(Board& board, std::int32_t column, std::int32_t row);
  void DropSelection();

  void BeginCascade();
  void ScoreCascadeStep(std::int32_t matched);
  void EndCascade();
  // The cascade standing on the board played out without drawing, every step scored and refilled as the
  // main loop would, each refill seeded `stepMilliseconds` after the one before (the game ends while gems
  // vanish). Nothing when the board holds no match.
  void ResolveCascade(Board& board, std::uint32_t stepMilliseconds);
};
