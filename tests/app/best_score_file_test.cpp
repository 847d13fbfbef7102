#include "app/best_score_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "platform/system/locked_file.h"
#include "tests/support/play_folder.h"

namespace {

namespace fs = std::filesystem;

class BestScoreFileTest : public ::testing::Test {
 protected:
  void Put(const std::string& bytes) const { work.Write("result", bytes); }
  std::string Content() const { return work.Read("result"); }
  // 60 rounds of a writer that replaces the file with texts[0] and texts[1] in turn, killed at a random
  // moment; `check` looks at the file after each kill.
  void KillWritersAtRandomMoments(const std::string (&texts)[2], unsigned seed,
                                  const std::function<void(int round)>& check) {
    std::mt19937 random(seed);
    for (int round = 0; round < 60; ++round) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        for (unsigned i = 1;; ++i) LockedFileReplace(path.c_str(), texts[i % 2].c_str(), texts[i % 2].size());
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 3000));
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      check(round);
      if (HasFatalFailure()) return;
    }
  }

  PlayFolder work;
  fs::path folder = work.path;
  std::string path = (work.path / "result").string();
};

// Runs `body` in a child with a mount namespace of its own and a small tmpfs mounted at `at` (the test's
// own full or read-only disk, gone with the child), its standard error into `said`. The child's exit
// status; 77 where the system allows no such namespace (not root).
int InOwnDisk(const fs::path& at, const char* options, const fs::path& said, const std::function<int()>& body) {
  fs::create_directories(at);
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0) {
      _exit(77);
    }
    const int error = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (error < 0 || dup2(error, 2) < 0) _exit(76);
    _exit(body());
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs `body` in a child as the unprivileged user 65534, its standard error into `said`; its exit status.
int AsPlayer(const fs::path& said, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    const int error = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (error < 0 || dup2(error, 2) < 0) _exit(76);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(75);
    _exit(body());
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The end of a game on `result`: 0 when the score text won and the file now holds it.
int KeepScore(const std::string& result, const char* scoreText) {
  BestScoreFile file;
  if (!BestScoreFileOpen(result.c_str(), file)) return 1;
  const bool won = BestScoreFileKeepBetter(result.c_str(), file, scoreText);
  BestScoreFileClose(file);
  return won && ReadFile(result) == scoreText ? 0 : 2;
}

TEST(ReadLeadingInteger, ReadsAsAtoiWithWrapping) {
  struct {
    const char* text;
    std::int32_t value;
  } const cases[] = {
      {"", 0},
      {"1234 (Level 3)", 1234},
      {"  \t\n\v\f\r42", 42},
      {"+7", 7},
      {"-15 (Level 1)", -15},
      {"Level 9", 0},
      {"- 5", 0},
      {"2147483647", 2147483647},
      {"2147483648", static_cast<std::int32_t>(2147483648u)},  // wraps to INT32_MIN
      {"4294967297", 1},                                       // 2^32 + 1
      {"-2147483648", static_cast<std::int32_t>(2147483648u)},
      {"99999999999999999999", static_cast<std::int32_t>(1661992959u)},  // 10^20 - 1 mod 2^32
  };
  for (const auto& c : cases) EXPECT_EQ(ReadLeadingInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(BestScoreFileTest, KeepsTheBetterResult) {
  struct Case {
    const char* name;
    std::string before;
    const char* scoreText;
    std::string shown;  // the previous text as read
    std::string after;
  } const cases[] = {
      {"higher score replaces", "100 (Level 2)", "250 (Level 1)", "100 (Level 2)", "250 (Level 1)"},
      {"tie keeps the previous text", "250 (Level 9) kept", "250 (Level 1)", "250 (Level 9) kept",
       "250 (Level 9) kept"},
      {"lower score keeps it", "900 (Level 4)", "250 (Level 5)", "900 (Level 4)", "900 (Level 4)"},
      {"empty file counts as 0: a score wins", "", "21 (Level 1)", "", "21 (Level 1)"},
      {"empty file and a score of 0: stays empty", "", "0 (Level 1)", "", ""},
      {"no leading number counts as 0", "best ever", "7 (Level 1)", "best ever", "7 (Level 1)"},
      {"negative number loses to 0", "-5 (Level 1)", "0 (Level 1)", "-5 (Level 1)", "0 (Level 1)"},
      {"zero byte: only what is before it is shown and compared", std::string("300\0 9999", 9), "200 (Level 1)", "300",
       std::string("300\0 9999", 9)},
      {"zero byte: a better score replaces all of it", std::string("30\0 9999", 8), "200 (Level 1)", "30",
       "200 (Level 1)"},
      {"longer than 255 bytes: only 255 read, the file kept whole when it wins", "5000" + std::string(400, 'x'),
       "10 (Level 1)", "5000" + std::string(251, 'x'), "5000" + std::string(400, 'x')},
      {"digits beyond 32 bits wrap: 4294967297 is 1", "4294967297", "2 (Level 1)", "4294967297", "2 (Level 1)"},
  };
  for (const auto& c : cases) {
    Put(c.before);
    BestScoreFile file;
    ASSERT_TRUE(BestScoreFileOpen(path.c_str(), file)) << c.name;
    EXPECT_EQ(std::string(file.previous.text, file.previous.length), c.shown) << c.name;
    BestScoreFileKeepBetter(path.c_str(), file, c.scoreText);
    BestScoreFileClose(file);
    EXPECT_EQ(Content(), c.after) << c.name;
  }
}

TEST_F(BestScoreFileTest, FilesThatAreNotAWritablePlainFileAreLeftAlone) {
  struct {
    const char* name;
    void (*make)(const std::string& path);
  } const cases[] = {
      {"missing: not created", [](const std::string&) {}},
      {"read-only, for root too",
       [](const std::string& p) {
         WriteFile(p, "5 (Level 1)");
         fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
       }},
      {"a FIFO: no hang", [](const std::string& p) { mkfifo(p.c_str(), 0644); }},
      {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
  };
  for (const auto& c : cases) {
    fs::remove_all(path);
    c.make(path);
    const auto before = fs::symlink_status(path).type();
    BestScoreFile file;
    EXPECT_FALSE(BestScoreFileOpen(path.c_str(), file)) << c.name;
    EXPECT_EQ(file.locked.descriptor, -1) << c.name;
    EXPECT_FALSE(LockedFileReplace(path.c_str(), "9 (Level 1)", 11) && before != fs::file_type::regular)
        << c.name << ": replaced";
    EXPECT_EQ(fs::symlink_status(path).type(), before) << c.name;
  }
  EXPECT_TRUE(fs::exists("/dev/null") && !fs::is_regular_file("/dev/null"));
}

// Two games ending at the same moment: the lock makes the second compare with what
// the first wrote, so the better score always stays.
TEST_F(BestScoreFileTest, TwoGamesEndingTogetherKeepTheBetterScore) {
  for (int round = 0; round < 40; ++round) {
    Put("10 (Level 1)");
    pid_t games[2];
    const char* scores[2] = {"100 (Level 2)", "50 (Level 1)"};
    for (int g = 0; g < 2; ++g) {
      games[g] = fork();
      ASSERT_GE(games[g], 0);
      if (games[g] == 0) {
        BestScoreFile file;
        if (BestScoreFileOpen(path.c_str(), file)) {
          BestScoreFileKeepBetter(path.c_str(), file, scores[g]);
          BestScoreFileClose(file);
        }
        _exit(0);
      }
    }
    for (const pid_t game : games) waitpid(game, nullptr, 0);
    ASSERT_EQ(Content(), "100 (Level 2)") << "round " << round;
  }
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_TRUE(entry.path().filename() == "result" || entry.path().filename() == "res")
        << entry.path() << " left behind";
}

TEST_F(BestScoreFileTest, ReplaceKeepsModeAndFollowsALink) {
  const std::string target = (folder / "scores").string();
  WriteFile(target, "1 (Level 1)");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(target, path);
  ASSERT_TRUE(LockedFileReplace(path.c_str(), "99 (Level 2)", 12));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(Content(), "99 (Level 2)");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(fs::exists(target + ".new"));
}

// A writer killed at any moment of a rewrite leaves the old text or the new one,
// never an empty or partial file.
TEST_F(BestScoreFileTest, KillAtAnyMomentLeavesOldOrNewText) {
  const std::string texts[2] = {"123456 (Level 7)", "654321 (Level 8)"};
  Put(texts[0]);
  KillWritersAtRandomMoments(texts, 99, [&](int round) {
    const std::string content = Content();
    ASSERT_TRUE(content == texts[0] || content == texts[1]) << "round " << round << ": \"" << content << '"';
  });
}

// Where no temporary file can be made beside "result", or the file has other names, the better score is
// still kept: written into the file itself.
TEST_F(BestScoreFileTest, AFileThatCannotBeReplacedIsRewrittenInPlace) {
  struct Case {
    const char* name;
    bool readOnlyFolder;  // the folder no longer takes a new file; "result" itself stays writable
    bool hardLink;        // a second name of the same file beside "result"
  } const cases[] = {
      {"read-only folder", true, false},
      {"hard link", false, true},
      {"both", true, true},
  };
  // The unprivileged writer below must reach the folder through the test's own temporary home.
  fs::permissions(work.home, fs::perms::others_exec, fs::perm_options::add);
  for (const Case& c : cases) {
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove(path);
    fs::remove(folder / "other-name");
    Put("12345 (Level 4)");
    fs::permissions(path, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    if (c.hardLink) fs::create_hard_link(path, folder / "other-name");
    const auto links = fs::hard_link_count(path);
    fs::permissions(folder, c.readOnlyFolder ? fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                                   fs::perms::others_exec
                                             : fs::perms::owner_all | fs::perms::others_all);
    // Root may write any folder: the game runs as a user who may not.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
      BestScoreFile file;
      if (!BestScoreFileOpen(path.c_str(), file)) _exit(4);
      const bool won = BestScoreFileKeepBetter(path.c_str(), file, "99999 (Level 9)");
      BestScoreFileClose(file);
      _exit(won ? 0 : 5);
    }
    int status = -1;
    waitpid(child, &status, 0);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_EQ(Content(), "99999 (Level 9)") << c.name;
    EXPECT_EQ(fs::hard_link_count(path), links) << c.name;
    if (c.hardLink) {
      EXPECT_EQ(work.Read("other-name"), "99999 (Level 9)") << c.name << ": the other name";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), c.hardLink ? 3 : 2)
        << c.name << ": res/, result and the other name only";
  }
}

// A rewrite in place killed at any moment: the leading number is the old one or the new one, even while a
// shorter new text stands before the old one's tail.
TEST_F(BestScoreFileTest, KillDuringARewriteInPlaceLeavesOldOrNewNumber) {
  const std::string texts[2] = {"123456789 (Level 17)", "4321 (Level 3)"};
  Put(texts[0]);
  fs::create_hard_link(path, folder / "other-name");
  KillWritersAtRandomMoments(texts, 7, [&](int round) {
    const std::int32_t number = ReadLeadingInteger(Content().c_str());
    ASSERT_TRUE(number == 123456789 || number == 4321) << "round " << round << ": \"" << Content() << '"';
    ASSERT_EQ(fs::hard_link_count(path), 2u) << "round " << round;
  });
}

// A full disk still takes the few bytes into the file's own block: the temporary file is made but cannot
// be written, and the score goes in place. A read-only disk is said.
TEST_F(BestScoreFileTest, AFullDiskKeepsTheScoreInPlaceAndAReadOnlyOneIsSaid) {
  const fs::path disk = folder / "disk";
  const std::string result = (disk / "result").string();
  const fs::path said = folder / "said";
  const int full = InOwnDisk(disk, "size=65536", said, [&] {
    WriteFile(result, "5 (Level 1)");
    const int filler = open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    if (errno != ENOSPC) return 3;
    close(filler);
    const int kept = KeepScore(result, "105 (Level 1)");
    return kept != 0 ? kept : fs::hard_link_count(result) == 1 && fs::exists(disk / "filler") ? 0 : 4;
  });
  if (full == 77) GTEST_SKIP() << "no mount namespace of the test's own here";
  EXPECT_EQ(full, 0) << ReadFile(said.string());
  EXPECT_EQ(ReadFile(said.string()), "");

  const int readOnly = InOwnDisk(disk, "size=65536", said, [&] {
    WriteFile(result, "5 (Level 1)");
    if (mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 3;
    return KeepScore(result, "105 (Level 1)");
  });
  EXPECT_EQ(readOnly, 1);
  EXPECT_NE(ReadFile(said.string()).find("the best score cannot be kept in \"" + result + "\": Read-only file system"),
            std::string::npos)
      << ReadFile(said.string());
}

// A game killed between making its temporary file and the rename left it; the next one that keeps a score
// clears those of its own name, and nothing else.
TEST_F(BestScoreFileTest, StaleTemporaryFilesAreCleared) {
  Put("5 (Level 1)");
  const char* stale[] = {"result.Ab12Cd", "result.XXXXXX", "result.000000"};
  const char* kept[] = {"result.txt", "result.Ab12Cde", "result.Ab1-Cd", "music.Ab12Cd", "Xresult.Ab12Cd"};
  for (const char* name : stale) work.Write(name, "5 (Lev");
  for (const char* name : kept) work.Write(name, "other");
  fs::create_directory(folder / "result.Folder");
  ASSERT_EQ(KeepScore(path, "105 (Level 1)"), 0);
  for (const char* name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const char* name : kept) EXPECT_EQ(work.Read(name), "other") << name;
  EXPECT_TRUE(fs::is_directory(folder / "result.Folder"));
}

// A game once run as root: the file keeps its owner when root replaces it, and a player who cannot write
// a file of root's is told so instead of the score going nowhere silently.
TEST_F(BestScoreFileTest, TheOwnerIsKeptAndAFileThePlayerCannotWriteIsSaid) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of two owners";
  fs::permissions(work.home, fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(folder, fs::perms::all);
  const fs::path said = work.home / "said";
  struct {
    const char* name;
    uid_t owner;
    fs::perms mode;
    bool asPlayer;
    int status;  // KeepScore's
    const char* message;
  } const rows[] = {
      {"root replaces the player's file", 65534, fs::perms(0644), false, 0, ""},
      {"the player and root's file", 0, fs::perms(0644), true, 1,
       "the best score cannot be kept in \"%\": Permission denied"},
      {"the player and root's shared file", 0, fs::perms(0666), true, 0, ""},
  };
  for (const auto& row : rows) {
    fs::remove(path);
    Put("5 (Level 1)");
    ASSERT_EQ(chown(path.c_str(), row.owner, row.owner), 0);
    fs::permissions(path, row.mode);
    const int status = row.asPlayer ? AsPlayer(said, [&] { return KeepScore(path, "105 (Level 1)"); })
                                    : (KeepScore(path, "105 (Level 1)"));
    EXPECT_EQ(status, row.status) << row.name;
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, row.owner) << row.name;
    EXPECT_EQ(after.st_gid, row.owner) << row.name;
    EXPECT_EQ(after.st_mode & 0777, static_cast<unsigned>(row.mode)) << row.name;
    std::string message = row.message;
    if (const auto at = message.find('%'); at != std::string::npos) message.replace(at, 1, path);
    if (row.asPlayer) {
      EXPECT_NE(ReadFile(said.string()).find(message), std::string::npos) << ReadFile(said.string());
    }
  }
}

// Another program holding the lock (flock result sleep 30): the game waits a bounded time, then says so.
TEST_F(BestScoreFileTest, ALockHeldElsewhereIsWaitedForABoundedTimeAndSaid) {
  Put("5 (Level 1)");
  const int other = open(path.c_str(), O_RDONLY);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  ::testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  BestScoreFile file;
  EXPECT_FALSE(BestScoreFileOpen(path.c_str(), file));
  const auto waited = std::chrono::steady_clock::now() - start;
  const std::string said = ::testing::internal::GetCapturedStderr();
  close(other);
  EXPECT_NE(said.find("\"" + path + "\" is locked by another program: the best score is not kept"), std::string::npos)
      << said;
  EXPECT_GE(waited, std::chrono::seconds(2));
  EXPECT_LT(waited, std::chrono::seconds(10));
  EXPECT_EQ(Content(), "5 (Level 1)");
}

}  // namespace

namespace {

// A "result" that leads nowhere is said once and left as it is: the link is not replaced and its target
// not made (it may name a disk not mounted now), so nothing the player set up is lost. A plain missing
// file is the results screen's to leave alone, without a word.
TEST_F(BestScoreFileTest, ALinkThatLeadsNowhereIsSaidAndLeftAlone) {
  struct {
    const char* name;
    const char* target;  // of the link "result"; null: no "result" at all
    const char* said;    // % stands for the path, @ for the target; "" when nothing is said
  } const rows[] = {
      {"a link to a file that is gone", "gone",
       "\"%\" is a link to \"@\", which does not exist: the best score is not kept"},
      {"a link into a folder that is gone", "/tmp/tessaly-no-such-folder/result",
       "\"%\" is a link to \"@\", which does not exist: the best score is not kept"},
      {"a link to itself", "result", "the best score cannot be kept in \"%\": Too many levels of symbolic links"},
      {"missing", nullptr, ""},
  };
  for (const auto& row : rows) {
    fs::remove(path);
    if (row.target != nullptr) fs::create_symlink(row.target, path);
    ::testing::internal::CaptureStderr();
    BestScoreFile file;
    EXPECT_FALSE(BestScoreFileOpen(path.c_str(), file)) << row.name;
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::string expected = row.said;
    if (const auto at = expected.find('%'); at != std::string::npos) expected.replace(at, 1, path);
    if (const auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, row.target);
    if (expected.empty()) {
      EXPECT_EQ(said, "") << row.name;
    } else {
      EXPECT_EQ(said, "tessaly: " + expected + "\n") << row.name;
    }
    EXPECT_EQ(fs::is_symlink(path), row.target != nullptr) << row.name;
    if (row.target != nullptr) {
      EXPECT_EQ(fs::read_symlink(path).string(), row.target) << row.name;
    }
    EXPECT_FALSE(fs::exists(folder / "gone")) << row.name << ": the link's target was made";
    EXPECT_FALSE(fs::exists("/tmp/tessaly-no-such-folder")) << row.name << ": the link's folder was made";
  }
}

}  // namespace
