// A disk that cannot hold the play folder: a full one, a read-only one (each a real 64 kB tmpfs in a
// mount namespace of the game's own) and a folder the player may not write. The game plays with the
// bundled music, ends as always, and says once that the best score is not kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/game_process.h"
#include "tests/support/level_sound.h"
#include "tests/support/plain_pictures.h"
#include "tests/support/row_name.h"
#include "tests/support/x_server.h"

namespace {

using namespace std::chrono_literals;

enum class Disk { Full, ReadOnly, NotWritable };

bool WriteWhole(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && written;
}

// In a child of the test, before it runs anything else: a mount namespace of its own (as root; else
// inside a user namespace where it is root), with a 64 kB tmpfs at `mountPoint`, filled to the last
// block or mounted read-only. False, errno set, when that cannot be made.
bool MountDisk(Disk disk, const std::string& mountPoint) {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (uid == 0) {
    if (unshare(CLONE_NEWNS) != 0) return false;
  } else if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteWhole("/proc/self/setgroups", "deny") ||
             !WriteWhole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
             !WriteWhole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
    return false;
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const unsigned long flags = disk == Disk::ReadOnly ? MS_RDONLY : 0;
  if (mount("tessaly-test", mountPoint.c_str(), "tmpfs", flags, "size=64k,mode=0777") != 0) return false;
  if (disk != Disk::Full) return true;
  const int fill = open((mountPoint + "/fill").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fill < 0) return false;
  const char block[4096] = {};
  while (write(fill, block, sizeof block) > 0) {
  }
  const int failure = errno;
  close(fill);
  errno = failure;
  return failure == ENOSPC;
}

// Whether this machine lets a test make such a disk at all: tried in a child of its own.
std::string MountUnavailable(Disk disk, const std::string& mountPoint) {
  const pid_t child = fork();
  if (child == 0) _exit(MountDisk(disk, mountPoint) ? 0 : errno);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  return std::string("a mount namespace with a tmpfs cannot be made here: ") +
         (WIFEXITED(status) ? std::strerror(WEXITSTATUS(status)) : "the probe was killed");
}

// The lines the game says of its play folder and its score; the libraries' and the others it says
// (how it presents) are not counted.
std::string ScoreLines(const std::string& said, int& count) {
  std::string lines;
  count = 0;
  for (std::size_t at = 0; at < said.size();) {
    std::size_t end = said.find('\n', at);
    if (end == std::string::npos) end = said.size();
    const std::string line = said.substr(at, end - at);
    if (line.find("score") != std::string::npos || line.find("play folder") != std::string::npos) {
      lines += line + "\n";
      ++count;
    }
    at = end + 1;
  }
  return lines;
}

// The names in `folder` as the process `pid` sees it (inside its own mount namespace), one a line.
std::string EntriesSeenBy(pid_t pid, const std::filesystem::path& folder) {
  std::string names;
  std::error_code ignored;
  const std::filesystem::path seen =
      std::filesystem::path("/proc/" + std::to_string(pid) + "/root") / folder.relative_path();
  for (const auto& entry : std::filesystem::directory_iterator(seen, ignored))
    names += entry.path().filename().string() + "\n";
  return names;
}

// The paths the process `pid` holds open.
std::string OpenFiles(pid_t pid) {
  std::string open;
  std::error_code ignored;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(fds, ignored))
    open += std::filesystem::read_symlink(entry.path(), ignored).string() + "\n";
  return open;
}

struct DiskCase {
  const char* name;
  Disk disk;
  const char* reason;  // strerror's text, said after the path that failed
  const char* left;    // what the disk holds while the game plays: only what the test put there
};

const DiskCase diskCases[] = {
    {"AFullDisk", Disk::Full, "No space left on device", "fill\n"},
    {"AReadOnlyDisk", Disk::ReadOnly, "Read-only file system", ""},
    {"AFolderThePlayerMayNotWrite", Disk::NotWritable, "Permission denied", ""},
};

void PrintTo(const DiskCase& row, std::ostream* out) { *out << row.name; }

class UnkeptScore : public ::testing::TestWithParam<DiskCase> {};

TEST_P(UnkeptScore, TheGamePlaysWithTheBundledMusicAndSaysItOnce) {
  const DiskCase& row = GetParam();
  XServer server;
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
  PlayFolder data{play::SavePictures};
  // The data folder's default music names a sound of its own, so the test sees which one plays.
  WriteLevelWav((data.path / "bundled.wav").string(), 44100 * 4, 3000);
  data.Write("music", "bundled.wav\n");
  PlayFolder scratch;
  const std::filesystem::path disk = scratch.path / "disk";
  std::filesystem::create_directory(disk);
  if (row.disk != Disk::NotWritable) {
    const std::string unavailable = MountUnavailable(row.disk, disk.string());
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  }
  // A folder the player may not write: root writes anywhere, so as root the game runs as "nobody",
  // which reaches the data folder and a copy of the game but may not write into the disk's folder.
  const bool asNobody = row.disk == Disk::NotWritable && geteuid() == 0;
  std::string game = TESSALY_EXECUTABLE;
  if (row.disk == Disk::NotWritable) {
    for (const std::filesystem::path& folder : {data.home, data.path, data.path / "res", scratch.home, scratch.path})
      chmod(folder.c_str(), 0755);
    chmod((data.path / "bundled.wav").c_str(), 0644);
    chmod((data.path / "music").c_str(), 0644);
    chmod(disk.c_str(), 0555);
    game = (scratch.path / "tessaly").string();
    std::filesystem::copy_file(TESSALY_EXECUTABLE, game);
    chmod(game.c_str(), 0755);
  }
  // The sanitizer build's leak suppressions lie in the checkout, which "nobody" may not reach (a clone in
  // a folder of mode 0700): the game gets a copy beside its own.
  std::string leakOptions;
  if (const char* options = std::getenv("LSAN_OPTIONS"); asNobody && options != nullptr) {
    leakOptions = options;
    const std::string key = "suppressions=";
    if (const std::size_t at = leakOptions.find(key); at != std::string::npos) {
      const std::size_t from = at + key.size(), end = leakOptions.find(':', from);
      const std::string file = leakOptions.substr(from, end == std::string::npos ? std::string::npos : end - from);
      const std::filesystem::path copy = scratch.path / "lsan.supp";
      std::error_code error;
      std::filesystem::copy_file(file, copy, error);
      chmod(copy.c_str(), 0644);
      leakOptions.replace(from, file.size(), copy.string());
    }
  }
  const std::string said = (scratch.path / "said").string();
  GameProcess process;
  process.Start(game, {}, "/", [&] {
    if (row.disk != Disk::NotWritable && !MountDisk(row.disk, disk.string())) _exit(125);
    UseFreshSession(scratch.Path(), server.display);
    setenv("TESSALY_DATA_DIR", data.path.c_str(), 1);
    setenv("XDG_DATA_HOME", disk.c_str(), 1);
    if (std::freopen(said.c_str(), "w", stderr) == nullptr) _exit(126);
    if (!leakOptions.empty()) setenv("LSAN_OPTIONS", leakOptions.c_str(), 1);
    if (asNobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(124);
  });
  if (!CloseIntroduction(server.display)) {
    FAIL() << row.name
           << ": the introductory box never showed (the game's status: " << process.WaitForExit(std::chrono::seconds(1))
           << ", -1 while it runs)\n"
           << ReadFile(said);
  }
  // The board shows: the background's colour beside it, then the bundled music is open.
  bool playing = false;
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       !playing && std::chrono::steady_clock::now() < deadline;) {
    const Screenshot shot = TakeScreenshot(server.display);
    playing = !shot.Empty() && shot.At(5, 5) == play::BackgroundColor;
    if (!playing) std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(playing) << row.name << ": no board showed\n" << ReadFile(said);
  std::string open;
  for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
    open = OpenFiles(process.pid);
    if (open.find(data.Path() + "/bundled.wav") != std::string::npos) break;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_NE(open.find(data.Path() + "/bundled.wav"), std::string::npos)
      << row.name << ": the data folder's music is not playing; open:\n"
      << open;
  EXPECT_EQ(EntriesSeenBy(process.pid, disk), row.left) << row.name << ": what the game made is not taken back";
  ASSERT_TRUE(PressQUntil(server.display, [](const Screenshot& now) { return now.At(5, 5) == play::ResultsColor; }))
      << row.name << ": Q never brought the results screen";
  EXPECT_EQ(process.WaitForExit(30s), 0) << row.name << "\n" << ReadFile(said);
  int count = 0;
  const std::string lines = ScoreLines(ReadFile(said), count);
  EXPECT_EQ(count, 1) << row.name << ": said\n" << lines;
  EXPECT_NE(lines.find(std::string(row.reason) + "; the game plays, but its best score is not kept"), std::string::npos)
      << row.name << ": said\n"
      << lines;
  chmod(disk.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnkeptScore, ::testing::ValuesIn(diskCases), RowName<DiskCase>);

}  // namespace
