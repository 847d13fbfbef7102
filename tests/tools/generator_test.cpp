// The generator writes the table's files and no other, the same bytes every run, and the build lists the same
// files as its outputs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "game/game_files.h"
#include "res_files.h"

namespace {

std::set<std::string> TablePaths() {
  std::set<std::string> paths;
  for (const GameFileRow& row : GameFiles) paths.insert(row.path);
  return paths;
}

// Every regular file under `folder`, by its path inside it.
std::set<std::string> FilesUnder(const std::filesystem::path& folder) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) found.insert(entry.path().lexically_relative(folder).string());
  return found;
}

TEST(Generator, WritesTheTablesFilesTheSameEveryRun) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaly-art-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string command = std::string("\"") + TESSALY_ART_TOOL + "\" \"" + folder.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(FilesUnder(folder), TablePaths()) << "a file written that no row names, or a row not written";
  for (const GameFileRow& row : GameFiles) {
    const std::string again = ReadWholeFile((folder / row.path).string());
    const std::string built = ReadWholeFile(DataFolder() + "/" + row.path);
    EXPECT_FALSE(built.empty()) << row.path << " missing from the build";
    EXPECT_TRUE(again == built) << row.path << " differs between two runs";
  }
  std::filesystem::remove_all(folder);
}

// The build's list of outputs is read from the table's text; here the compiler's reading of it.
TEST(Generator, BuildListsTheTablesFilesInOrder) {
  std::string table;
  for (const GameFileRow& row : GameFiles) {
    if (!table.empty()) table += ',';
    table += row.path;
  }
  EXPECT_EQ(std::string(TESSALY_GAME_FILE_PATHS), table);
}

TEST(Generator, RefusesAFolderItCannotWrite) {
  const std::string command = std::string("\"") + TESSALY_ART_TOOL + "\" /proc/no-such-folder 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0) << "a failure must fail the build";
}

}  // namespace
