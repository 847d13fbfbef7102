// The stand-in for a test that hangs, run only by hang_report_test.cpp: it stands still for 4 s with a
// child process, past the 1 s bound that test asks for.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

TEST(HangReportProbe, StandsStillWithAChild) {
  pid_t child = 0;
  char sleep[] = "sleep", seconds[] = "30";
  char* arguments[] = {sleep, seconds, nullptr};
  ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, arguments, environ), 0);
  std::this_thread::sleep_for(std::chrono::seconds(4));
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
}

