// The whole game, headless: SDL's dummy drivers, the music on a fake sink, the
// clock in virtual mode, input injected from the present hook, every frame seen.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "app/game_objects.h"
#include "audio/audio.h"
#include "app/best_score_file.h"
#include "display/full_screen_picture.h"
#include "app/main_loop.h"
#include "tests/support/frame_check.h"
#include "game/board.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/system/clock.h"
#include "platform/system/process.h"
#include "platform/sound/music.h"
#include "platform/screen/screen.h"
#include "platform/test_doors.h"
#include "platform/test_doors_internal.h"
#include "platform/screen/window.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/level_sound.h"
#include "tests/support/loopback_server.h"
#include "tests/support/plain_pictures.h"
#include "tests/support/row_name.h"
#include "tests/support/sound_server.h"
#include "tests/support/board_moves.h"
#include "tests/support/test_boards.h"

namespace {

// The presents of one run: the hook's count and what the test does at each.
std::function<void(int, const Surface&)> onPresent;
int presents = 0;
std::uint32_t lastFramePixel = 0;

void SeeFrame(const Surface& frame) {
  ++presents;
  lastFramePixel = frame.Pixel(5, 5);
  if (onPresent) onPresent(presents, frame);
}

constexpr int ZoomFrames = 200;  // the first frame's board replacement: growing, then shrinking
constexpr int VanishingFrames = 75;

Message KeyUp(std::uint32_t key) { return {MessageKind::KeyUp, key, 0, 0, 0}; }
Message LeftUp(int x, int y) { return {MessageKind::LeftButtonUp, 0, x, y, 0}; }
Message LeftUpOnCell(int column, int row) {
  return LeftUp(BoardOriginX + CellSize * column + CellSize / 2, BoardOriginY + CellSize * row + CellSize / 2);
}

// The kind shown at a cell's centre, -1 for the background.
int KindShownAt(const Surface& frame, int column, int row) {
  return play::KindOfColor(
      frame.Pixel(BoardOriginX + CellSize * column + CellSize / 2, BoardOriginY + CellSize * row + CellSize / 2));
}

int CellsShown(const Surface& frame) {
  int shown = 0;
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column) shown += KindShownAt(frame, column, row) >= 0 ? 1 : 0;
  return shown;
}

// Every cell's centre shows the board's gem there: the board at rest (or the zoom's last step).
bool ShowsTheBoard(const Surface& frame) {
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column)
      if (KindShownAt(frame, column, row) != board->cells[row * BoardSize + column]) return false;
  return true;
}

class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    ClockUseVirtual(100000);
    MessageBoxAnswerAtOnce(1);
    MusicUseFakeSink();
    ScreenSetPresentHook(SeeFrame);
    presents = 0;
    onPresent = nullptr;
    gameState = GameState{};
    // Every whole game runs in the check mode: each frame composed in part is compared with a whole one.
    FrameCheckSetEnabled(true);
  }
  void TearDown() override {
    EXPECT_EQ(FrameCheckDiffering(), 0) << "of " << FrameCheckCompared() << " frames composed in part";
    FrameCheckSetEnabled(false);
    ScreenSetPresentHook(nullptr);
    onPresent = nullptr;
    ClockUseReal();
    MessageBoxAnswerAtOnce(0);
  }
  PlayFolder folder{play::SavePictures};
};

TEST_F(WholeGame, FirstFrameReplacesTheEmptyBoardWithoutTicking) {
  folder.Write("result", "5 (Level 1)");
  int firstOrdinary = 0;
  onPresent = [&](int n, const Surface& frame) {
    if (n <= ZoomFrames) {
      EXPECT_EQ(gameState.timeBar, TimeBarStart) << "a tick during the board replacement, present " << n;
    }
    if (n == 1) { EXPECT_EQ(CellsShown(frame), 100) << "the start-up board at full size"; }
    if (n == 1) { EXPECT_EQ(KindShownAt(frame, 4, 7), 0) << "the start-up board is all kind 0"; }
    if (n >= 92 && n <= 110) { EXPECT_EQ(CellsShown(frame), 0) << "steps 9..1 and 0..9 show no gem, present " << n; }
    if (n == ZoomFrames) { EXPECT_EQ(CellsShown(frame), 100) << "the last shrinking frame shows the whole board"; }
    if (n == ZoomFrames + 1) {
      firstOrdinary = n;
      EXPECT_EQ(gameState.timeBar, TimeBarStart) << "the first ordinary frame had no tick";
      for (int row = 0; row < BoardSize; ++row)
        for (int column = 0; column < BoardSize; ++column)
          ASSERT_EQ(KindShownAt(frame, column, row), board->cells[row * BoardSize + column]) << column << "," << row;
      WindowInjectMessage(KeyUp(KeyQ));
    }
    if (n == ZoomFrames + 2) { EXPECT_EQ(gameState.timeBar, 4998.7998046875f) << "one tick in the second frame"; }
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(firstOrdinary, ZoomFrames + 1);
  EXPECT_EQ(presents, ZoomFrames + 3) << "two ordinary frames and the results screen";
  EXPECT_EQ(lastFramePixel, play::ResultsColor);
  EXPECT_EQ(folder.Read("result"), "5 (Level 1)") << "a score of 0 keeps the better result";
}

// The cursor shows from the first frame on: its count (0 when the window opens) is raised until it is 1,
// once, and not again in every frame, since nothing in the game lowers it. The test's own raise is the
// other one counted.
TEST_F(WholeGame, RaisesTheCursorCountOnceUntilItShows) {
  constexpr int Later = ZoomFrames + 10;  // ten ordinary frames on
  int atFirst = 0, atLater = 0;
  onPresent = [&](int n, const Surface&) {
    if (n == 1) atFirst = WindowShowCursor();
    if (n == Later) {
      atLater = WindowShowCursor();
      WindowInjectMessage(KeyUp(KeyQ));
    }
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(atFirst, 2) << "raised to 1 before the first frame";
  EXPECT_EQ(atLater, 3) << "raised by the game in none of the frames since";
}

// A desktop that draws slowly (every present costs 2.5 pauses here): the zoom drops the steps it
// overran instead of stretching, so the board comes to rest after the zoom's 200 pauses, not after
// 200 slow frames; its last step is still drawn.
TEST_F(WholeGame, SlowFramesKeepTheZoomsLengthAndItsLastStep) {
  constexpr std::uint32_t PresentCost = 25;  // ms of the clock each present takes
  std::uint32_t firstAt = 0;
  std::uint32_t restAt = 0;
  int restPresent = 0;
  bool sawEmpty = false;
  onPresent = [&](int n, const Surface& frame) {
    if (n == 1) firstAt = ClockTicks();
    if (CellsShown(frame) == 0) sawEmpty = true;
    if (sawEmpty && restPresent == 0 && ShowsTheBoard(frame)) {
      restPresent = n;
      restAt = ClockTicks();
      WindowInjectMessage(KeyUp(KeyQ));
    }
    ClockAdvance(PresentCost);
  };
  EXPECT_EQ(RunGame(), 0);
  ASSERT_NE(restPresent, 0) << "the new board never came to rest";
  EXPECT_LT(restPresent, ZoomFrames) << "steps were dropped";
  EXPECT_GT(restPresent, ZoomFrames / 4);
  const std::uint32_t zoomLasted = restAt - firstAt;
  EXPECT_GE(zoomLasted, 1900u);
  EXPECT_LE(zoomLasted, 2000u + PresentCost) << "200 pauses of 10 ms and at most one slow frame";
}

TEST_F(WholeGame, MatchingSwapVanishesScoresEveryStepAndIsKept) {
  folder.Write("result", "");
  int injectedAt = 0, firstAfter = 0;
  std::int32_t stepMatches[32] = {};
  int steps = 0;
  float barAtStepStart = 0;
  onPresent = [&](int n, const Surface& frame) {
    if (n == ZoomFrames + 1) {
      Move move;
      ASSERT_TRUE(FindMove(*board, true, move));
      WindowInjectMessage(LeftUpOnCell(move.column, move.row));
      WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
      injectedAt = n;
      return;
    }
    if (injectedAt == 0 || firstAfter < 0) return;
    const int i = n - injectedAt;  // 1 is the first present after the clicks
    if (gameState.clearedCount != 0) {  // the frame's final numbers: the cascade has ended
      EXPECT_EQ(i, (VanishingFrames + 1) * steps + 1) << "75 vanishing frames and one refill per step, then the frame";
      EXPECT_EQ(gameState.cascadeDepth, steps);
      std::int32_t expectedScore = 0, cleared = 0;
      for (int k = 1; k <= steps; ++k) {
        cleared += stepMatches[k - 1];
        expectedScore += k * cleared * 7;  // level 1
      }
      EXPECT_EQ(gameState.score, expectedScore);
      EXPECT_EQ(gameState.clearedCount, cleared);
      firstAfter = -1;
      WindowInjectMessage(KeyUp(KeyQ));
      return;
    }
    const int inStep = (i - 1) % (VanishingFrames + 1);  // 0..74 vanishing, 75 the refill
    if (inStep == 0) {
      ASSERT_LT(steps, 32);
      stepMatches[steps++] = board->CountMatches();
      ASSERT_GE(stepMatches[steps - 1], 3) << "step " << steps << " began without a match";
      barAtStepStart = gameState.timeBar;
      if (steps == 1) { EXPECT_EQ(CellsShown(frame), 100) << "the first vanishing frame is at full size"; }
    } else if (inStep < VanishingFrames) {
      EXPECT_EQ(gameState.timeBar, barAtStepStart) << "the bar moved while gems vanished";
      if (inStep == VanishingFrames - 1) {  // size 1: one pixel of each matched gem, at 37, 37 in its cell
        MatchMarks marks;
        board->MarkMatches(marks);
        for (int cell = 0; cell < CellCount; ++cell) {
          const int left = BoardOriginX + CellSize * (cell % BoardSize), top = BoardOriginY + CellSize * (cell / BoardSize);
          EXPECT_EQ(play::KindOfColor(frame.Pixel(left + 37, top + 37)), board->cells[cell]) << "cell " << cell;
          EXPECT_EQ(play::KindOfColor(frame.Pixel(left + 36, top + 36)), marks.flags[cell] != 0 ? -1 : board->cells[cell])
              << "cell " << cell;
        }
      }
    }
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(firstAfter, -1) << "the cascade never ended";
  EXPECT_GT(steps, 0);
  EXPECT_EQ(folder.Read("result"), std::to_string(gameState.score) + " (Level 1)");
}

TEST_F(WholeGame, SwapWithoutMatchIsUndone) {
  Board before{}, after{};
  int injectedAt = 0;
  onPresent = [&](int n, const Surface&) {
    if (n == injectedAt + 1 && injectedAt != 0) after = *board;
    if (n == ZoomFrames + 1) {
      Move move;
      ASSERT_TRUE(FindMove(*board, false, move));
      before = *board;
      WindowInjectMessage(LeftUpOnCell(move.column, move.row));
      WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
      WindowInjectMessage(KeyUp(KeyQ));
      injectedAt = n;
    }
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(presents, injectedAt + 2) << "one ordinary frame, no vanishing, then the results";
  for (int i = 0; i < CellCount; ++i) EXPECT_EQ(after.cells[i], before.cells[i]) << "cell " << i;
  EXPECT_EQ(gameState.score, 0);
  EXPECT_EQ(gameState.clearedCount, 0);
}

// A non-matching exchange far (three cells or more) from both cells of `first`: no line through its
// cells can reach a cell `first` moved. False when the board has none.
bool FindFarMoveWithoutMatch(const Board& on, const Move& first, Move& move) {
  const auto far = [&](int column, int row) {
    const auto apart = [&](int c, int r) { return std::abs(c - column) + std::abs(r - row) >= 3; };
    return apart(first.column, first.row) && apart(first.toColumn, first.toRow);
  };
  for (int start = 0; start < CellCount; ++start) {
    if (!FindMove(on, false, move, start)) return false;
    if (far(move.column, move.row) && far(move.toColumn, move.toRow)) return true;
  }
  return false;
}

// Two exchanges in one pump: the first makes a line, the second none of its own. The pump takes both
// before any gem vanishes (the order of input and animation), and the second is swapped back although
// the first's line still stands when it is made.
TEST_F(WholeGame, TwoExchangesInOnePumpKeepOnlyTheOneThatMakesALine) {
  Board before{}, seen{};
  Move first{}, second{};
  int injectedAt = 0;
  onPresent = [&](int n, const Surface&) {
    if (n == ZoomFrames + 1) {
      before = *board;
      ASSERT_TRUE(FindMove(before, true, first));
      ASSERT_TRUE(FindFarMoveWithoutMatch(before, first, second));
      WindowInjectMessage(LeftUpOnCell(first.column, first.row));
      WindowInjectMessage(LeftUpOnCell(first.toColumn, first.toRow));
      WindowInjectMessage(LeftUpOnCell(second.column, second.row));
      WindowInjectMessage(LeftUpOnCell(second.toColumn, second.toRow));
      injectedAt = n;
    } else if (injectedAt != 0 && n == injectedAt + 1) {  // the first vanishing frame
      seen = *board;
      WindowInjectMessage(KeyUp(KeyQ));
    }
  };
  EXPECT_EQ(RunGame(), 0);
  ASSERT_NE(injectedAt, 0);
  Board expected = before;
  expected.Swap(first.column, first.row, first.toColumn, first.toRow);
  for (int i = 0; i < CellCount; ++i) EXPECT_EQ(seen.cells[i], expected.cells[i]) << "cell " << i;
  EXPECT_GT(gameState.score, 0) << "the first exchange's line vanished and scored";
}

TEST_F(WholeGame, BoardWithoutMoveIsReplacedWithNothingElseChanged) {
  int replacedFrom = 0, ordinaryAfter = 0;
  onPresent = [&](int n, const Surface& frame) {
    if (n == ZoomFrames + 1) {  // the first ordinary frame: a board on which no exchange makes a match
      *board = DiagonalBoard();
      replacedFrom = n + 1;
      return;
    }
    if (replacedFrom == 0) return;
    if (n == replacedFrom) {
      EXPECT_EQ(KindShownAt(frame, 3, 2), 5) << "the growing board is the one without moves";
    }
    if (n < replacedFrom + ZoomFrames) {
      EXPECT_EQ(gameState.level, 1u);
      EXPECT_EQ(gameState.score, 0);
      EXPECT_EQ(gameState.timeBar, TimeBarStart) << "present " << n;
    } else if (ordinaryAfter == 0) {
      ordinaryAfter = n;
      EXPECT_TRUE(board->HasMove());
      WindowInjectMessage(KeyUp(KeyQ));
    }
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(ordinaryAfter, ZoomFrames + 1 + ZoomFrames + 1) << "both zooms, then the next ordinary frame";
}

TEST_F(WholeGame, LevelUpReplacesTheBoardAndKeepsTheSelection) {
  int levelUpFrame = 0, ordinaryAfter = 0;
  onPresent = [&](int n, const Surface& frame) {
    if (n == ZoomFrames + 1) {
      gameState.timeBar = TimeBarMax;  // as a cascade that filled the bar leaves it
      WindowInjectMessage(LeftUpOnCell(3, 4));
      return;
    }
    if (n == ZoomFrames + 2) {  // the frame with the click and the tick that raised the level
      levelUpFrame = n;
      EXPECT_EQ(gameState.level, 2u);
      EXPECT_EQ(gameState.timeBar, 4998.60009765625f);
      return;
    }
    if (levelUpFrame == 0 || ordinaryAfter != 0) return;
    if (n <= levelUpFrame + ZoomFrames) {
      EXPECT_EQ(gameState.timeBar, 4998.60009765625f) << "a tick during the replacement, present " << n;
      return;
    }
    ordinaryAfter = n;
    EXPECT_EQ(gameState.selection.column, 3);
    EXPECT_EQ(gameState.selection.row, 4);
    EXPECT_EQ(frame.Pixel(BoardOriginX + CellSize * 3 - 1, BoardOriginY + CellSize * 4 - 1), play::MarkColor)
        << "the mark stands on the new board";
    WindowInjectMessage(KeyUp(KeyQ));
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(ordinaryAfter, ZoomFrames + 2 + ZoomFrames + 1);
  EXPECT_EQ(gameState.level, 2u);
}

TEST_F(WholeGame, BarRunsOutAtLevelOneWithoutInput) {
  folder.Write("result", "-3 (Level 1)");
  GameState model;  // how many ticks take a fresh bar below zero
  int ticks = 0;
  while (model.quitRequested == 0) {
    model.Tick();
    ++ticks;
  }
  ASSERT_EQ(ticks, 4167);
  EXPECT_EQ(RunGame(), 0);
  // The first ordinary frame has no tick, every later one exactly one.
  EXPECT_EQ(presents, ZoomFrames + ticks + 1 + 1);
  EXPECT_LT(gameState.timeBar, 0.0f);
  EXPECT_EQ(folder.Read("result"), "0 (Level 1)") << "0 beats a negative best";
}

// Still frames in play recompose only the numbers, and each one equals a whole composition: with and
// without a selection, around a cascade, after a level-up's zooms, while the bar runs.
TEST_F(WholeGame, StillFramesComposedInPartEqualWholeOnes) {
  // A background that differs from point to point: a number's box restored from the wrong place shows.
  Surface patterned(ScreenWidth, ScreenHeight, 0);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) patterned.Row(y)[x] = static_cast<std::uint32_t>(x * 0x0301 + y * 0x050700);
  ASSERT_TRUE(folder.Save(patterned, GameFilePath(GameFile::Background)));
  int swappedAt = 0, leveledAt = 0;
  onPresent = [&](int n, const Surface&) {
    if (n == ZoomFrames + 5) WindowInjectMessage(LeftUpOnCell(2, 3));  // a selection that stays
    if (n == ZoomFrames + 20) {
      WindowInjectMessage({MessageKind::RightButtonUp, 0, 5, 5, 0});  // dropped again
      Move move;
      ASSERT_TRUE(FindMove(*board, true, move));
      WindowInjectMessage(LeftUpOnCell(move.column, move.row));
      WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
      swappedAt = n;
    }
    if (swappedAt != 0 && leveledAt == 0 && gameState.clearedCount != 0 && n > swappedAt + 100) {
      gameState.timeBar = TimeBarMax;  // the next tick raises the level: the board zooms away and back
      WindowInjectMessage(LeftUpOnCell(7, 1));
      leveledAt = n;
    }
    if (leveledAt != 0 && n == leveledAt + ZoomFrames + 40) WindowInjectMessage(KeyUp(KeyQ));
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(gameState.level, 2u);
  EXPECT_NE(leveledAt, 0);
  EXPECT_GE(FrameCheckCompared(), 80) << "frames composed in part: most still frames in play";
}

TEST_F(WholeGame, CloseRequestEndsTheGameLikeQ) {
  folder.Write("result", "");
  onPresent = [&](int n, const Surface&) {
    if (n == ZoomFrames + 5) WindowInjectMessage({MessageKind::Close, 0, 0, 0, 0});
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(presents, ZoomFrames + 6 + 1);
  EXPECT_EQ(lastFramePixel, play::ResultsColor);
}

// How a game ends by an end signal (SIGTERM, as a logout sends it) against a close through the window:
// the close shows the results for their 10 s; one signal ends the game within 2 s of it, the score kept
// and the results shown for what is left of that; a second one ends the results at once. Each signal is
// raised at a present, on the clock the game keeps.
constexpr int AtTheResults = -1;  // the present that shows the results screen

struct SignalEnd {
  const char* name;
  int scoringMoveAt;   // a present, or 0 for none
  int closeAt;         // a close through the window (the window's close, as Q does)
  int firstSignalAt;   // 0: none
  int secondSignalAt;  // 0: none
  // ms from the results screen's present to the end
  std::uint32_t resultsAtLeast, resultsAtMost;
};

const SignalEnd signalEnds[] = {
    {"CloseThroughTheWindow", 0, ZoomFrames + 5, 0, 0, 10000, 10000},
    {"SignalInPlay", 0, 0, ZoomFrames + 5, 0, 1, 2000},
    {"SignalDuringTheOpeningZoom", 0, 0, 50, 0, 1, 2000},
    {"SignalWhileGemsVanish", ZoomFrames + 1, 0, ZoomFrames + 11, 0, 1, 2000},
    {"SignalAsTheResultsShow", 0, ZoomFrames + 5, AtTheResults, 0, 1, 2000},
    {"SecondSignalAsTheResultsShow", 0, 0, ZoomFrames + 5, AtTheResults, 0, 0},
};

void PrintTo(const SignalEnd& row, std::ostream* out) { *out << row.name; }

class EndSignalEnd : public WholeGame, public ::testing::WithParamInterface<SignalEnd> {
 protected:
  void TearDown() override {
    // The watch looks for the kept score every 20 ms: a next game's callback set sooner would be taken for
    // one that never answered.
    usleep(100000);
    WholeGame::TearDown();
  }
};

TEST_P(EndSignalEnd, EndsWithinItsBound) {
  const SignalEnd& row = GetParam();
  folder.Write("result", "");
  ProcessPrepare();
  std::uint32_t signalledAt = 0, resultsAt = 0;
  bool resultsShown = false;
  onPresent = [&](int n, const Surface& frame) {
    const bool results = !resultsShown && frame.Pixel(5, 5) == play::ResultsColor;
    if (results) {
      resultsShown = true;
      resultsAt = ClockTicks();
    }
    const auto due = [&](int at) { return at == AtTheResults ? results : n == at; };
    if (n == row.scoringMoveAt) {
      Move move;
      ASSERT_TRUE(FindMove(*board, true, move));
      WindowInjectMessage(LeftUpOnCell(move.column, move.row));
      WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
    }
    if (n == row.closeAt) WindowInjectMessage({MessageKind::Close, 0, 0, 0, 0});
    if (due(row.firstSignalAt)) {
      if (row.scoringMoveAt != 0) {
        EXPECT_NE(board->CountMatches(), 0) << "the signal came after the cascade";
      }
      signalledAt = ClockTicks();
      raise(SIGTERM);
    }
    if (due(row.secondSignalAt)) raise(SIGTERM);
  };
  EXPECT_EQ(RunGame(), 0);
  const std::uint32_t endedAt = ClockTicks();
  ASSERT_TRUE(resultsShown);
  EXPECT_GE(endedAt - resultsAt, row.resultsAtLeast);
  EXPECT_LE(endedAt - resultsAt, row.resultsAtMost);
  if (row.firstSignalAt != 0) {
    EXPECT_LE(endedAt - signalledAt, 2000u) << "from the signal to the end";
  }
  if (row.scoringMoveAt != 0) {
    EXPECT_GT(gameState.score, 0) << "the whole cascade scored";
  }
  EXPECT_EQ(folder.Read("result"), gameState.score > 0 ? std::to_string(gameState.score) + " (Level 1)" : "");
}

INSTANTIATE_TEST_SUITE_P(Rows, EndSignalEnd, ::testing::ValuesIn(signalEnds), RowName<EndSignalEnd::ParamType>);

// The display freezes while a scoring move's gems vanish (the present never returns, as in a call to a
// stopped X server) and an end signal comes: within the bound the watch plays the cascade out on the
// side, keeps its points and ends the game.
TEST_F(WholeGame, AFrozenDisplayDuringACascadeStillKeepsItsPointsOnAnEndSignal) {
  folder.Write("result", "-1 (Level 1)");
  GTEST_FLAG_SET(death_test_style, "fast");  // the child plays in this very folder; ctest runs each test alone
  EXPECT_EXIT(
      {
        ProcessPrepare();
        onPresent = [&](int n, const Surface&) {
          if (n == ZoomFrames + 1) {
            Move move;
            if (!FindMove(*board, true, move)) _exit(3);
            WindowInjectMessage(LeftUpOnCell(move.column, move.row));
            WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
          } else if (n == ZoomFrames + 1 + 10) {  // the tenth vanishing frame
            if (board->CountMatches() == 0) _exit(4);
            raise(SIGTERM);
            alarm(20);  // a game that never ends dies by SIGALRM instead of hanging the test
            for (;;) pause();
          }
        };
        RunGame();
        _exit(5);
      },
      ::testing::ExitedWithCode(1), "the display does not answer; the game ends");
  EXPECT_GT(ReadLeadingInteger(folder.Read("result").c_str()), 0) << folder.Read("result");
}

// The same freeze with a second end signal 0.1 s after the first: the player insists, and the watch
// keeps the points and ends the game at once instead of waiting out its bound for an answer.
TEST_F(WholeGame, AFrozenDisplayEndsAtASecondEndSignal) {
  folder.Write("result", "-1 (Level 1)");
  GTEST_FLAG_SET(death_test_style, "fast");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EXIT(
      {
        ProcessPrepare();
        onPresent = [&](int n, const Surface&) {
          if (n == ZoomFrames + 1) {
            Move move;
            if (!FindMove(*board, true, move)) _exit(3);
            WindowInjectMessage(LeftUpOnCell(move.column, move.row));
            WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
          } else if (n == ZoomFrames + 1 + 10) {
            raise(SIGTERM);
            usleep(100000);
            raise(SIGTERM);
            alarm(20);
            for (;;) pause();
          }
        };
        RunGame();
        _exit(5);
      },
      ::testing::ExitedWithCode(1), "the display does not answer; the game ends");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "the watch's bound is 6 s";
  EXPECT_GT(ReadLeadingInteger(folder.Read("result").c_str()), 0) << folder.Read("result");
}

// The display freezes before the player has made a move (the present never returns) and an end signal
// comes: the watch keeps what the player scored, which is nothing, so "result" stays empty. During the
// first half of the opening zoom the board is still the start-up's cleared one, all of one kind, which
// no move made.
struct EarlyLoss {
  const char* name;
  int present;  // the one that freezes
};

const EarlyLoss earlyLosses[] = {
    {"WhileTheClearedBoardGrows", 10},
    {"WhileTheNewBoardShrinks", 150},
};

void PrintTo(const EarlyLoss& row, std::ostream* out) { *out << row.name; }

class LostBeforeAnyMove : public WholeGame, public ::testing::WithParamInterface<EarlyLoss> {};

TEST_P(LostBeforeAnyMove, KeepsNothing) {
  folder.Write("result", "");
  const int frozenAt = GetParam().present;
  GTEST_FLAG_SET(death_test_style, "fast");  // the child plays in this very folder; ctest runs each test alone
  EXPECT_EXIT(
      {
        ProcessPrepare();
        onPresent = [&](int n, const Surface&) {
          if (n != frozenAt) return;
          raise(SIGTERM);
          alarm(20);  // a game that never ends dies by SIGALRM instead of hanging the test
          for (;;) pause();
        };
        RunGame();
        _exit(5);
      },
      ::testing::ExitedWithCode(1), "the display does not answer; the game ends");
  EXPECT_EQ(folder.Read("result"), "") << "points nobody scored";
}

INSTANTIATE_TEST_SUITE_P(Rows, LostBeforeAnyMove, ::testing::ValuesIn(earlyLosses),
                         RowName<LostBeforeAnyMove::ParamType>);

// The music is a station slow to answer: the first frame does not wait for it (the game shows its
// board with the music still on its way), and the music joins the game once it has prerolled.
TEST_F(WholeGame, TheFirstFrameDoesNotWaitForTheMusic) {
  ASSERT_TRUE(EncodeTone(folder.Path() + "/tone.ogg", "vorbisenc ! oggmux", 1.0));
  LoopbackServer::Options options;
  options.body = folder.Read("tone.ogg");
  options.repeatBody = 1;
  options.answerAfterMs = 1200;  // within the HTTP source's 2 s timeout
  LoopbackServer server(options);
  folder.Write("music", server.Url("/slow") + "\n");
  folder.Write("result", "");
  int firstFramePlaying = -1;
  int joinedAt = 0;
  onPresent = [&](int n, const Surface&) {
    if (n == 1) firstFramePlaying = Audio::MusicPlaying();
    if (joinedAt != 0 || n <= ZoomFrames) return;
    if (Audio::MusicPlaying() == 1) {
      joinedAt = n;
      WindowInjectMessage(KeyUp(KeyQ));
    } else if (n > ZoomFrames + 1000) {
      WindowInjectMessage(KeyUp(KeyQ));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the station answers in real time
    }
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(firstFramePlaying, 0) << "the first frame waited for the music";
  EXPECT_GT(joinedAt, 0) << "the music never joined the game";
}

// The sound server stops while the music plays, the music is stopped (as a reopen of a stream stops
// it first) and an end signal comes: the stop returns at once, as every state change of the music runs
// on its own thread, the game ends by itself, and its end names the sound server, which never lets go
// of the music, and not the display, which answers.
TEST_F(WholeGame, AMusicStopOnAStoppedSoundServerReturnsAtOnceAndTheEndNamesTheServer) {
  SoundServer sound;
  ASSERT_TRUE(sound.Ready()) << "no PulseAudio daemon (scripts/setup test installs it):\n" << sound.Log();
  WriteLevelWav(folder.Path() + "/tone.wav", 44100 * 4, 8000);
  folder.Write("music", "tone.wav\n");
  folder.Write("result", "");
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        ProcessPrepare();
        setenv("PULSE_SERVER", sound.Address().c_str(), 1);
        testDoors.makeMusicSink = nullptr;  // the music to the sound server
        bool stopped = false;
        onPresent = [&](int n, const Surface&) {
          if (n <= ZoomFrames || stopped) return;
          if (Audio::MusicPlaying() == 0) {  // it joins once prerolled: real time
            if (n > ZoomFrames + 2000) _exit(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the stream is under way
          sound.Pause();
          raise(SIGTERM);
          alarm(20);  // a game that never ends dies by SIGALRM instead of hanging the test
          const auto before = std::chrono::steady_clock::now();
          MusicStop();
          if (std::chrono::steady_clock::now() - before > std::chrono::milliseconds(500)) _exit(4);  // it waited
          stopped = true;
        };
        const int status = RunGame();
        _exit(stopped && status == 0 ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "the sound server does not answer; the game ends without it");
  sound.Resume();
}

// The results picture is a whole frame of memory the game does not need until its end: it is checked at
// start-up (tests/install: a missing one stops the game) and read only for the results screen, which
// shows it (a file gone since then leaves that screen black, and the score is kept all the same).
struct ResultsPictureCase {
  const char* name;
  bool removedInPlay;
  std::uint32_t shown;  // at (5, 5) on the results screen
};

const ResultsPictureCase resultsPictureCases[] = {
    {"ThereAtTheEnd", false, play::ResultsColor},
    {"RemovedDuringTheGame", true, 0x000000},
};

class ResultsPicture : public WholeGame, public ::testing::WithParamInterface<ResultsPictureCase> {};

TEST_P(ResultsPicture, IsReadOnlyForTheResultsScreen) {
  const ResultsPictureCase& row = GetParam();
  folder.Write("result", "3 (Level 1)");
  int heldInPlay = 0;
  onPresent = [&](int n, const Surface&) {
    if (gameState.quitRequested == 0 && resultsPicture->surface != nullptr) ++heldInPlay;
    if (n == ZoomFrames + 2) {
      if (row.removedInPlay) std::filesystem::remove(folder.path / GameFilePath(GameFile::Results));
      WindowInjectMessage(KeyUp(KeyQ));
    }
  };
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(heldInPlay, 0) << "presents in play with the results picture in memory";
  EXPECT_EQ(presents, ZoomFrames + 3 + 1);
  EXPECT_EQ(lastFramePixel, row.shown);
  EXPECT_EQ(folder.Read("result"), "3 (Level 1)") << "a score of 0 keeps the better result";
}

INSTANTIATE_TEST_SUITE_P(Rows, ResultsPicture, ::testing::ValuesIn(resultsPictureCases),
                         RowName<ResultsPicture::ParamType>);

}  // namespace
