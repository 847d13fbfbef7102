/*
 * Counts milliseconds from a monotonic reading taken at start-up and turns each sleep into an
 * absolute instant on that clock. Each public call tries its Seam function first and reads the
 * system clock only when that returns false.
 */
#include "platform/system/clock.h"

#include <time.h>

#include <cerrno>

#include "platform/seam.h"

namespace {

constexpr std::int64_t NanosecondsPerMillisecond = 1000000;
constexpr std::int64_t NanosecondsPerSecond = 1000000000;

std::int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

const std::int64_t start = Now();  // the count's zero

// Absolute sleeps end at the same instant however often a signal breaks them.
void SleepUntilInstant(std::int64_t instant) {
  const timespec until{static_cast<time_t>(instant / NanosecondsPerSecond),
                       static_cast<long>(instant % NanosecondsPerSecond)};
  // The error is the return value, not errno; any error but EINTR ends the wait.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace

std::uint32_t ClockTicks() {
  if (std::uint32_t ticks = 0; SeamClockNow(ticks)) return ticks;
  // The cut to 32 bits wraps the count after about 49.7 days.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>((Now() - start) / NanosecondsPerMillisecond));
}

void ClockSleep(std::uint32_t milliseconds) {
  if (SeamClockSleep(milliseconds)) return;
  SleepUntilInstant(Now() + static_cast<std::int64_t>(milliseconds) * NanosecondsPerMillisecond);
}

void ClockSleepUntil(std::uint32_t deadline) {
  if (SeamClockSleepUntil(deadline)) return;
  // One reading: the count now and the instant it turned to its value.
  const std::int64_t elapsed = Now() - start;
  const std::uint32_t now = static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed / NanosecondsPerMillisecond));
  // Wraps with the count: deadline 5 is 11 ahead of 4294967290, but at count 10 it gives
  // 4294967291, taken as passed.
  const std::uint32_t ahead = deadline - now;
  if (ahead == 0 || ahead >= 0x80000000u) return;
  // At 7.4 ms with deadline 10, counting from 7.0 ends the sleep at 10.0, not 10.4.
  const std::int64_t turned = elapsed - elapsed % NanosecondsPerMillisecond;
  SleepUntilInstant(start + turned + static_cast<std::int64_t>(ahead) * NanosecondsPerMillisecond);
}
