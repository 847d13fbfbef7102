/*
 * Turns each window message into a call on gameState or Audio, or into a flag. A left release
 * first passes through BoardCellAt, so a click off the board neither changes the game nor makes a
 * sound. Quitting only sets quitRequested here.
 */
#include "app/window_proc.h"

#include "app/game_objects.h"
#include "audio/audio.h"
#include "game/board.h"
#include "game/game_files.h"
#include "game/game_state.h"
#include "game/screen_layout.h"
#include "platform/screen/window.h"

bool BoardCellAt(std::int32_t x, std::int32_t y, std::int32_t& column, std::int32_t& row) {
  // Signed division would round -1 / 75 to 0 and accept a click just left of the board as column
  // 0; unsigned, it gives 57266230, which the upper bound refuses.
  const std::uint32_t c = (static_cast<std::uint32_t>(x) - BoardOriginX) / CellSize;
  const std::uint32_t r = (static_cast<std::uint32_t>(y) - BoardOriginY) / CellSize;
  if (c > BoardSize - 1 || r > BoardSize - 1) return false;
  column = static_cast<std::int32_t>(c);
  row = static_cast<std::int32_t>(r);
  return true;
}

void WindowProc(const Message& message) {
  switch (message.kind) {
    case MessageKind::KeyUp:
      if (message.key == KeyQ) gameState.quitRequested = 1;
      else if (message.key == KeyAdd) Audio::VolumeUp();
      else if (message.key == KeySubtract) Audio::VolumeDown();
      break;
    case MessageKind::Timer:
      gameState.Tick();
      break;
    case MessageKind::LeftButtonUp: {
      std::int32_t column = 0, row = 0;
      if (!BoardCellAt(message.x, message.y, column, row)) break;
      Audio::Play(gameState.ClickCell(*board, column, row) == ClickSound::Beep ? GameFile::Beep : GameFile::Zip);
      break;
    }
    case MessageKind::RightButtonUp:
      // Sounds even when no cell is selected.
      Audio::Play(GameFile::Zip);
      gameState.DropSelection();
      break;
    case MessageKind::Close:  // window manager, Alt+F4, SIGTERM: end the game as Q does
      gameState.quitRequested = 1;
      break;
    case MessageKind::Other:
      break;
  }
}
