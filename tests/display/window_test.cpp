// The window's message queue and timers on the virtual clock, the dummy screen, and the warning box.
#include "platform/screen/window.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/display_device.h"
#include "display/hud.h"
#include "platform/screen/message_box.h"
#include "platform/screen/screen.h"
#include "platform/screen/surface.h"
#include "platform/screen/window_internal.h"
#include "platform/system/clock.h"
#include "platform/system/process.h"
#include "platform/test_doors.h"
#include "tests/support/message_text.h"

namespace {

// Drives the window's messages, timers and presents without a real screen or real waiting, and
// checks what comes out as short text or as counts. The queue tests set a virtual clock, start
// timers, advance the clock or inject input, then take messages until none is left; time moves
// only where a test advances it, so the due time of a tick can be checked exactly. The screen
// tests run on SDL's dummy driver with a hook that counts presented frames. Where a signal is to
// end the process, a child process takes it.
class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override { ClockUseVirtual(1000); }
  void TearDown() override {
    WindowClose();
    ClockUseReal();
  }
  static Message Key(std::uint32_t key) { return Message{MessageKind::KeyUp, key, 0, 0, 0}; }
  // Messages handed out until none waits, as kinds and ids: "K81 T1".
  static std::string Drain() {
    // Messages are removed as they are read, so two calls in a row show only what has arrived or
    // fallen due in between.
    std::vector<Message> handedOut;
    Message message{};
    while (WindowPeekMessage(message)) handedOut.push_back(message);
    return MessagesText(handedOut);
  }
};

// The clock starts at 1000, so the first tick is due at 1010: nothing at 1009, one at 1010. At
// 1260, 25 periods later, still only one is handed out.
TEST_F(QueueTest, AtMostOneTickWaitsHoweverLongThePumpWasAway) {
  EXPECT_EQ(WindowStartTimer(1, 10), 1u);
  EXPECT_EQ(Drain(), "") << "nothing is due before a period has passed";
  ClockAdvance(9);
  EXPECT_EQ(Drain(), "");
  ClockAdvance(1);
  EXPECT_EQ(Drain(), "T1");
  ClockAdvance(250);  // 25 periods
  EXPECT_EQ(Drain(), "T1") << "ticks that fell due while one waited are dropped";
}

TEST_F(QueueTest, InputComesBeforeTheTickInTheOrderItWasMade) {
  WindowStartTimer(1, 10);
  // The tick is already due at 1030 before any input is queued, yet it comes out last. Input keeps
  // its own order, and positions outside the window, such as -5,900, pass through unchanged.
  ClockAdvance(30);
  WindowInjectMessage(Key(KeyQ));
  WindowInjectMessage(Message{MessageKind::LeftButtonUp, 0, 300, 40, 0});
  WindowInjectMessage(Message{MessageKind::RightButtonUp, 0, -5, 900, 0});
  WindowInjectMessage(Key(KeyAdd));
  EXPECT_EQ(Drain(), "K81 L300,40 R-5,900 K107 T1");
}

// 700 clicks during an animation fill the queue; the close that follows them, from an end signal or queued
// as the window's close is, is handed out after the 512 kept, once.
TEST_F(QueueTest, ACloseBehindAFullQueueIsNeverDropped) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Must come before the signal is raised: it is part of what turns SIGTERM into a queued close
  // instead of the end of the test process.
  ProcessPrepare();
  ASSERT_TRUE(WindowOpen("Quillmark Tessaly"));
  WindowStartTimer(1, 10);
  const struct {
    const char* name;
    void (*close)();
  } rows[] = {
      {"SIGTERM", [] { raise(SIGTERM); }},
      {"queued by the game",
       [] {
         WindowInjectMessage(Message{MessageKind::Close, 0, 0, 0, 0});
       }},
  };
  for (const auto& row : rows) {
    // 700 clicks against room for 512 means 188 are dropped. The loop below empties the queue, so
    // the second row starts from nothing again.
    for (int i = 0; i < 700; ++i) WindowInjectMessage(Message{MessageKind::LeftButtonUp, 0, i, 1, 0});
    row.close();
    ClockAdvance(30);
    int clicks = 0;
    std::string rest;
    Message message{};
    while (WindowPeekMessage(message)) {
      // A click counts only while nothing else has been seen. One handed out after the close would
      // go into rest and break the expected order: close, then tick.
      if (message.kind == MessageKind::LeftButtonUp && rest.empty()) {
        ++clicks;
      } else {
        rest += MessagesText(std::vector<Message>{message}) + " ";
      }
    }
    EXPECT_EQ(clicks, 512) << row.name;
    EXPECT_EQ(rest, "C T1 ") << row.name;
  }
}

// Once the window has closed (the results shown, the score kept), an end signal ends the process as the
// close would have, with status 0; before the window ever opened it ends it by the signal.
TEST(EndSignal, AfterTheWindowClosedExitsAsAfterAClose) {
  // In this style the child runs the test binary anew instead of going on from a bare fork, which
  // matters if the parent already has other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The exit codes tell the failures apart: 3 means the window did not open, 4 that the process
  // lived on after the signal. Only 0 passes.
  EXPECT_EXIT(
      {
        ProcessPrepare();
        if (!WindowOpen("Quillmark Tessaly")) _exit(3);
        WindowClose();
        raise(SIGTERM);
        _exit(4);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        ProcessPrepare();
        raise(SIGTERM);
        _exit(4);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

// The period is counted from the handing out, not from the due time: 1017 + 10 = 1027. Counted
// from 1010 the next tick would be due at 1020 and would already show at 1026.
TEST_F(QueueTest, TheNextTickFallsDueAFullPeriodAfterOneIsHandedOut) {
  WindowStartTimer(1, 10);
  ClockAdvance(17);  // due at 1010, handed out at 1017
  EXPECT_EQ(Drain(), "T1");
  ClockAdvance(9);
  EXPECT_EQ(Drain(), "") << "1026: not a full period after 1017";
  ClockAdvance(1);
  EXPECT_EQ(Drain(), "T1");
}

TEST_F(QueueTest, StopDropsTheWaitingTickAndStartBeginsAFreshPeriod) {
  WindowStartTimer(1, 10);
  ClockAdvance(40);
  WindowStopTimer(1);
  EXPECT_EQ(Drain(), "") << "a stopped timer hands out nothing, not even a waiting tick";
  ClockAdvance(100);
  EXPECT_EQ(Drain(), "");
  EXPECT_EQ(WindowStartTimer(1, 10), 1u);
  ClockAdvance(9);
  EXPECT_EQ(Drain(), "") << "a restarted timer waits a whole period";
  ClockAdvance(1);
  EXPECT_EQ(Drain(), "T1");
}

// The first tick is due at 0xFFFFFFFA and the next, ten later, at 0x00000004. A plain comparison
// would take 4 as long past while the clock still reads 0xFFFFFFFA, so due times have to be
// compared by their wrapped difference.
TEST_F(QueueTest, TicksKeepComingAcrossTheClockWrap) {
  ClockUseVirtual(0xFFFFFFF0u);
  WindowStartTimer(7, 10);
  ClockAdvance(10);
  EXPECT_EQ(Drain(), "T7");
  ClockAdvance(20);  // now 0x0000000E
  EXPECT_EQ(Drain(), "T7");
}

// At 1030 both ticks wait, due at 1010 and 1025; the limit of one waiting tick holds for each
// timer, not for the queue. Stopping the second leaves the first running.
TEST_F(QueueTest, TwoTimersEachKeepTheirOwnTick) {
  WindowStartTimer(1, 10);
  WindowStartTimer(2, 25);
  ClockAdvance(30);
  EXPECT_EQ(Drain(), "T1 T2");
  WindowStopTimer(2);
  ClockAdvance(30);
  EXPECT_EQ(Drain(), "T1");
}

// The dummy screen, as the application's tests run it.
int presented = 0;
// Not reset in SetUp, so it means something only after a present has been counted.
std::uint32_t presentedPixel = 0;
void CountPresent(const Surface& frame) {
  ++presented;
  presentedPixel = frame.Pixel(5, 5);
}

class DummyScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // With no display named, a test cannot reach an X server on the machine it runs on.
    unsetenv("DISPLAY");
    presented = 0;
    ScreenSetPresentHook(CountPresent);
  }
  void TearDown() override {
    // The hook goes first, so nothing presented while the window closes can reach it.
    ScreenSetPresentHook(nullptr);
    WindowClose();
  }
};

TEST_F(DummyScreenTest, OpensClosesAndOpensAgainInOneProcess) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(WindowOpen("Quillmark Tessaly")) << "round " << round;
    EXPECT_TRUE(WindowIsOpen());
    const WindowRect client = WindowClientRect();
    EXPECT_EQ(client.right - client.left, 1024);
    EXPECT_EQ(client.bottom - client.top, 768);
    EXPECT_EQ(WindowShowCursor(), 1) << "the count starts at 0 on every opening";
    EXPECT_EQ(WindowShowCursor(), 2);
    Message message{};
    // Takes whatever opening the window queued, so the close starts from an empty queue.
    while (WindowPeekMessage(message)) {
    }
    WindowClose();
    EXPECT_FALSE(WindowIsOpen());
    EXPECT_EQ(WindowClientRect().right, 0);
  }
}

TEST_F(DummyScreenTest, EveryPresentReachesTheHookOnceTheRectanglesAreTaken) {
  ASSERT_TRUE(WindowOpen("Quillmark Tessaly"));
  DisplayDevice device;
  device.Create();
  SurfaceFill(*device.backBuffer, 0x336699);
  device.Present();
  EXPECT_EQ(presented, 0) << "before the rectangles are taken a present shows nothing";
  device.CaptureWindowRects();
  EXPECT_EQ(device.clientRect.right, 1024);
  EXPECT_EQ(device.screenRect.bottom - device.screenRect.top, 768);
  device.Present();
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(presentedPixel, 0x336699u);
  HudFont font;
  // An open text context holds the back buffer: presents are held off and a second request gets a
  // null surface. EndText gives it back and presents by itself, which is why the count goes to 2
  // without another Present.
  TextContext context = device.BeginText(font);
  device.Present();
  EXPECT_EQ(presented, 1) << "no present while the text context is open";
  EXPECT_EQ(device.BeginText(font).surface, nullptr) << "a second context cannot be had";
  device.EndText(context);
  EXPECT_EQ(presented, 2) << "EndText presents";
  const SurfaceRect none{0, 0, 0, 0};
  device.PresentTouched(&none, 0);
  EXPECT_EQ(presented, 3) << "a frame that changed nothing still reaches the hook";
  device.Release();
}

// A tab fills up to the next multiple of 8: after the 4 columns of 'Q' and a space it becomes 4
// spaces, after 14 columns 2. Columns count characters, not bytes, so a two-byte letter is
// followed by 7. Bytes that are not valid UTF-8 are each taken as one 8-bit character: E0 80 AF
// becomes three characters of two bytes each.
TEST(MessageBoxTest, TabsStandAtMultiplesOfEightColumns) {
  struct Case {
    const char* name;
    const char* text;
    const char* shown;
  } cases[] = {
      {"tab at the start", "\tX", "        X"},
      {"tab after a key", "'Q' \t- Quit", "'Q'     - Quit"},
      {"the music line's tab reaches column 16", "Music:        \tfile", "Music:          file"},
      {"a line feed starts the count again", "ab\n\tc", "ab\n        c"},
      {"two tabs", "a\t\tb", "a               b"},
      {"no tab", "Display-Mode: 1024x768x32", "Display-Mode: 1024x768x32"},
      {"8-bit text becomes UTF-8 and takes one column", "\xE9\tx", "\xC3\xA9       x"},
      {"UTF-8 stays as it is", "\xC3\xA9\tx", "\xC3\xA9       x"},
      {"an overlong form is not UTF-8", "\xE0\x80\xAF", "\xC3\xA0\xC2\x80\xC2\xAF"},
      {"nor is a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"nor anything above U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
      {"the last code point is", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageBoxLayoutText(c.text), c.shown) << c.name;
}

std::string boxTitle;
std::string boxText;
// Copies both texts into strings, so the test can compare them after the warning call has
// returned.
void RecordBox(const char* title, const char* text) {
  boxTitle = title;
  boxText = text;
}

TEST(MessageBoxTest, ReturnsAtOnceWhenAskedToAndTheHookSeesIt) {
  // Set before the warning, which would otherwise wait for someone to answer it. Both settings are
  // undone before the checks, so later tests find them cleared.
  MessageBoxAnswerAtOnce(1);
  MessageBoxSetHook(RecordBox);
  MessageBoxWarning("Prismora - Cheats are disabled", "Keys:\n'Q' \t- Quit\n", nullptr);
  MessageBoxSetHook(nullptr);
  MessageBoxAnswerAtOnce(0);
  EXPECT_EQ(boxTitle, "Prismora - Cheats are disabled");
  // The tab is still a tab here: the hook gets the text as it was passed, not as it is laid out
  // for showing.
  EXPECT_EQ(boxText, "Keys:\n'Q' \t- Quit\n");
}

}  // namespace
