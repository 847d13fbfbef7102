// The hang report, seen from outside: the probe program (hang_report_probe.cpp), whose one test stands
// still with a child process, run under a 1 s bound.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(HangReport, ATestStillRunningPastTheBoundIsToldWithItsStackAndItsProcesses) {
  const std::string command = std::string("TESSALY_HANG_REPORT_SECONDS=1 '") + HANG_REPORT_PROBE + "' 2>&1";
  std::string output;
  FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;) output.append(buffer, n);
  EXPECT_EQ(pclose(run), 0) << output;

  const std::size_t told = output.find("hang report: HangReportProbe.StandsStillWithAChild has run 1 s");
  ASSERT_NE(told, std::string::npos) << output;
  const std::size_t stack = output.find("the main thread's stack:", told);
  const std::size_t processes = output.find("hang report: the processes of the test:", told);
  ASSERT_NE(stack, std::string::npos) << output;
  ASSERT_NE(processes, std::string::npos) << output;
  // A frame of the probe's own program between the two headings: the stack was written.
  EXPECT_NE(output.substr(stack, processes - stack).find("hang_report_probe"), std::string::npos) << output;
  // The child, with its state and the kernel call it waits in, under the test's own process.
  const std::string list = output.substr(processes);
  EXPECT_NE(list.find("  process "), std::string::npos) << output;
  EXPECT_NE(list.find(": sleep 30"), std::string::npos) << output;
  EXPECT_NE(list.find("    thread "), std::string::npos) << output;
  // Once per test, however long it stands still past the bound.
  EXPECT_EQ(output.find("hang report: HangReportProbe", told + 1), std::string::npos) << output;
}
