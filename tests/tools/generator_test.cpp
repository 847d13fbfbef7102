// The generator is deterministic: run again into an empty folder, it writes exactly the files the build made.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "res_files.h"

namespace {

const char* const writtenFiles[] = {
    "res/background", "res/results",  "res/diamond0", "res/diamond1", "res/diamond2",
    "res/diamond3",   "res/diamond4", "res/diamond5", "res/diamond6", "res/diamond7",
    "res/mark",       "res/beep",     "res/zip",      "res/loop.wav", "music",
};

TEST(Generator, WritesTheSameBytesEveryRun) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaly-art-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string command = std::string("\"") + TESSALY_ART_TOOL + "\" \"" + folder.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : writtenFiles) {
    const std::string again = ReadWholeFile((folder / name).string());
    const std::string built = ReadWholeFile(DataFolder() + "/" + name);
    EXPECT_FALSE(built.empty()) << name << " missing from the build";
    EXPECT_TRUE(again == built) << name << " differs between two runs";
  }
  std::filesystem::remove_all(folder);
}

TEST(Generator, RefusesAFolderItCannotWrite) {
  const std::string command = std::string("\"") + TESSALY_ART_TOOL + "\" /proc/no-such-folder 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0) << "a failure must fail the build";
}

}  // namespace
