// The X servers the tests start keep to the range TESSALY_TEST_DISPLAYS gives: each number is held by
// one server at a time, a server waits for a number while all are held, and a text that is no range
// starts none and says why.
#include "tests/support/x_server.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace {

struct RangeRow {
  const char* text;
  unsigned first;
  unsigned last;
  const char* error;  // what the refusal says, nullptr when the text is a range
};

TEST(XDisplayRange, ReadsARangeOrOneNumberAndRefusesEverythingElse) {
  const RangeRow rows[] = {
      {"200-299", 200, 299, nullptr},
      {"250", 250, 250, nullptr},
      {"0-0", 0, 0, nullptr},
      {"59535", 59535, 59535, nullptr},
      {"", 0, 0, "not a display number"},
      {"abc", 0, 0, "not a display number"},
      {"200-", 0, 0, "not a display number"},
      {"-200", 0, 0, "not a display number"},
      {"200-299-300", 0, 0, "not a display number"},
      {"2 00", 0, 0, "not a display number"},
      {"+5", 0, 0, "not a display number"},
      {"59536", 0, 0, "not a display number"},
      {"4294967296", 0, 0, "not a display number"},
      {"299-200", 0, 0, "the range ends before it begins"},
  };
  for (const RangeRow& row : rows) {
    const XDisplayRange range = XDisplayRangeOf(row.text);
    if (row.error == nullptr) {
      EXPECT_EQ(range.error, "") << row.text;
      EXPECT_EQ(range.first, row.first) << row.text;
      EXPECT_EQ(range.last, row.last) << row.text;
    } else {
      EXPECT_NE(range.error.find(row.error), std::string::npos) << row.text << ": " << range.error;
    }
  }
}

class XServerRangeTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("TESSALY_TEST_DISPLAYS"); }

  // The first of `count` numbers in a row that no server holds now, in a stretch -displayfd's own picks
  // (from 0 upwards) do not reach; started from this process's id so that two runs seldom meet.
  static unsigned FreeNumbers(unsigned count) {
    const auto free = [](unsigned n) { return !XDisplayHeld(std::to_string(n)); };
    for (unsigned step = 0; step < 400; ++step) {
      const unsigned first = 600 + (static_cast<unsigned>(getpid()) + step * 7) % 400;
      bool all = true;
      for (unsigned n = first; n < first + count; ++n) all = all && free(n);
      if (all) return first;
    }
    return 0;
  }
};

TEST_F(XServerRangeTest, OneNumberIsHeldByOneServerAtATimeAndTheNextWaitsForIt) {
  const unsigned n = FreeNumbers(1);
  ASSERT_NE(n, 0u) << "no free display number between 600 and 1000";
  const std::string number = std::to_string(n);
  setenv("TESSALY_TEST_DISPLAYS", number.c_str(), 1);

  auto first = std::make_unique<XServer>();
  ASSERT_EQ(first->display, ":" + number) << "Xvfb did not start (scripts/setup installs it)";

  // While the first holds it, a second that waits a second is not started, and says why.
  testing::internal::CaptureStderr();
  {
    XServer second("1024x768x24", true, 1);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(second.display, "");
    EXPECT_EQ(second.pid, -1);
    EXPECT_NE(told.find("every display of TESSALY_TEST_DISPLAYS=" + number + " was held"), std::string::npos) << told;
  }

  // One that may wait takes the number once the first has let it go, and not before.
  std::atomic<int> firstStopped{0};
  std::string third;
  int thirdAfterFirst = 0;
  std::thread waiter([&] {
    XServer server("1024x768x24", true, 30);
    thirdAfterFirst = firstStopped.load();
    third = server.display;
  });
  usleep(700000);
  firstStopped = 1;
  first.reset();
  waiter.join();
  EXPECT_EQ(third, ":" + number);
  EXPECT_EQ(thirdAfterFirst, 1) << "the waiting server took the number while the first still held it";
}

TEST_F(XServerRangeTest, ServersOfARangeTakeDistinctNumbersInIt) {
  const unsigned first = FreeNumbers(3);
  ASSERT_NE(first, 0u) << "no three free display numbers between 600 and 1000";
  const std::string range = std::to_string(first) + "-" + std::to_string(first + 2);
  setenv("TESSALY_TEST_DISPLAYS", range.c_str(), 1);

  XServer a;
  XServer b("640x480x24");
  XServer c("1024x768x24", false);
  std::set<std::string> taken;
  for (const XServer* server : {&a, &b, &c}) {
    ASSERT_FALSE(server->display.empty()) << "Xvfb did not start in " << range;
    const unsigned n = static_cast<unsigned>(std::stoul(server->display.substr(1)));
    EXPECT_GE(n, first) << server->display << " is not in " << range;
    EXPECT_LE(n, first + 2) << server->display << " is not in " << range;
    taken.insert(server->display);
  }
  EXPECT_EQ(taken.size(), 3u);

  testing::internal::CaptureStderr();
  XServer fourth("1024x768x24", true, 0);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fourth.display, "") << "a fourth server in three numbers";
  EXPECT_NE(told.find("was held by another server"), std::string::npos) << told;
}

TEST_F(XServerRangeTest, ANumberLockedByALiveProcessIsPassedOverAndAStaleLockIsNot) {
  const unsigned first = FreeNumbers(2);
  ASSERT_NE(first, 0u) << "no two free display numbers between 600 and 1000";
  const std::string range = std::to_string(first) + "-" + std::to_string(first + 1);
  setenv("TESSALY_TEST_DISPLAYS", range.c_str(), 1);
  const std::string lock = "/tmp/.X" + std::to_string(first) + "-lock";
  const auto writeLock = [&](pid_t owner) {
    FILE* file = std::fopen(lock.c_str(), "wx");  // as an X server writes it: the pid in 10 columns
    ASSERT_NE(file, nullptr) << lock;
    std::fprintf(file, "%10d\n", static_cast<int>(owner));
    std::fclose(file);
  };

  writeLock(getpid());
  {
    XServer server;
    EXPECT_EQ(server.display, ":" + std::to_string(first + 1)) << "a number locked by a live process was taken";
  }
  std::remove(lock.c_str());

  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  writeLock(gone);
  {
    XServer server;
    EXPECT_EQ(server.display, ":" + std::to_string(first)) << "a stale lock kept its number from use";
  }
  std::remove(lock.c_str());
}

TEST_F(XServerRangeTest, ATextThatIsNoRangeStartsNoServerAndSaysWhy) {
  setenv("TESSALY_TEST_DISPLAYS", "two hundred", 1);
  testing::internal::CaptureStderr();
  XServer server;
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(server.display, "");
  EXPECT_EQ(server.pid, -1);
  EXPECT_NE(told.find("TESSALY_TEST_DISPLAYS=two hundred: not a display number"), std::string::npos) << told;
}

TEST_F(XServerRangeTest, WithoutARangeTheServerPicksItsOwnNumber) {
  unsetenv("TESSALY_TEST_DISPLAYS");
  XServer server;
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
  EXPECT_TRUE(XDisplayHeld(server.display.substr(1))) << server.display;
}

}  // namespace
