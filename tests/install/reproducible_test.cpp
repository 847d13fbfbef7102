// Two builds of the package from the same sources, in different folders at different times, are the same
// bytes: this build's package and its -dbgsym package against those built now from a copy of the sources
// elsewhere, given only the sources' time as a Debian build would be, at another umask, in another time
// zone and locale. Only what the package holds is built the second time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/game_process.h"
#include "tests/support/play_folder.h"

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// What the second build's shell differs in.
constexpr const char* Elsewhere = "umask 002 && export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 && ";

std::string MakePackage(const std::string& config, const std::string& into, const std::string& shell = "") {
  const CommandResult made =
      RunCommand(shell + "cpack -G DEB --config " + Quoted(config) + " -B " + Quoted(into) + " >/dev/null");
  EXPECT_EQ(made.status, 0) << made.err;
  return into + "/tessaly_" TESSALY_PACKAGE_VERSION "_amd64.deb";
}

std::string DebugPackage(const std::string& package) {
  return package.substr(0, package.rfind('/')) + "/tessaly-dbgsym_" TESSALY_PACKAGE_VERSION "_amd64.ddeb";
}

TEST(ReproduciblePackage, IsTheSameBytesBuiltInAnotherFolderLater) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer build is a debugging build, with its folders named in it; the release is shipped";
#endif
  PlayFolder folder;
  const std::string here = MakePackage(TESSALY_BUILD_DIR "/CPackConfig.cmake", folder.Path() + "/here");

  const std::string sources = folder.Path() + "/elsewhere/sources", build = folder.Path() + "/elsewhere/build";
  const CommandResult copied =
      RunCommand("mkdir -p " + Quoted(sources) + " && tar -C " + Quoted(TESSALY_SOURCE_DIR) +
                 " --exclude=./build --exclude=./.git -cf - . | tar -C " + Quoted(sources) + " -xf -");
  ASSERT_EQ(copied.status, 0) << copied.err;
  const unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const CommandResult built =
      RunCommand(std::string(Elsewhere) + "SOURCE_DATE_EPOCH=" TESSALY_SOURCE_DATE_EPOCH " cmake -S " +
                 Quoted(sources) + " -B " + Quoted(build) +
                 " -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"
                 " -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null && cmake --build " +
                 Quoted(build) + " -j " + std::to_string(jobs) + " >/dev/null");
  ASSERT_EQ(built.status, 0) << built.err;
  const std::string there = MakePackage(build + "/CPackConfig.cmake", folder.Path() + "/there", Elsewhere);

  for (const auto& [one, other] : {std::pair{here, there}, std::pair{DebugPackage(here), DebugPackage(there)}}) {
    const std::string sums = Capture("sha256sum " + Quoted(one) + " " + Quoted(other) + " | cut -c1-64");
    ASSERT_EQ(sums.size(), 130u) << sums;
    EXPECT_EQ(sums.substr(0, 64), sums.substr(65, 64))
        << one << " and " << other << " differ; their members, control and files:\n"
        << Capture("for p in " + Quoted(one) + " " + Quoted(other) + "; do (ar tv $p; dpkg-deb -I $p; dpkg-deb -I " +
                   "$p md5sums; dpkg-deb -c $p) > $p.txt; done; diff " + Quoted(one) + ".txt " + Quoted(other) +
                   ".txt");
  }

  // Every member carries the sources' time, none the time of either build.
  const std::string listing = Capture("dpkg-deb --fsys-tarfile " + Quoted(there) + " | TZ=UTC tar -tv --full-time");
  const std::string stamp = Capture("date -u -d @" TESSALY_SOURCE_DATE_EPOCH " '+%F %T' | tr -d '\\n'");
  ASSERT_FALSE(listing.empty());
  std::size_t members = 0, stamped = 0;
  for (std::size_t at = 0; at < listing.size(); at = listing.find('\n', at) + 1, ++members)
    stamped += listing.substr(at, listing.find('\n', at) - at).find(stamp) != std::string::npos;
  EXPECT_EQ(stamped, members) << stamp << "\n" << listing;
}

}  // namespace
