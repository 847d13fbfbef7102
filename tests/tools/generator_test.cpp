// The generator writes the table's files and no other, the same bytes every run, and the build lists the same
// files as its outputs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/game_files.h"
#include "res_files.h"

namespace {

// Every file of every row, in each set it has, in the table's order.
std::vector<std::string> TableFiles() {
  std::vector<std::string> paths;
  for (int index = 0; index < GameFileCount; ++index)
    for (int set = 0; set < GameFileSetCount(GameFiles[index]); ++set)
      paths.push_back(GameFilePathIn(static_cast<GameFile>(index), static_cast<GameFileSet>(set)).text);
  return paths;
}

std::set<std::string> TablePaths() {
  const std::vector<std::string> files = TableFiles();
  return {files.begin(), files.end()};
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
  for (const std::string& path : TableFiles()) {
    const std::string again = ReadWholeFile((folder / path).string());
    const std::string built = ReadWholeFile(DataFolder() + "/" + path);
    EXPECT_FALSE(built.empty()) << path << " missing from the build";
    EXPECT_TRUE(again == built) << path << " differs between two runs";
  }
  std::filesystem::remove_all(folder);
}

// The build's list of outputs is read from the table's text, the large set named by CMake's copy of the
// naming rule; here the compiler's reading of the table and GameFilePathIn.
TEST(Generator, BuildListsTheTablesFilesInOrder) {
  std::string table;
  for (const std::string& path : TableFiles()) {
    if (!table.empty()) table += ',';
    table += path;
  }
  EXPECT_EQ(std::string(TESSALY_GAME_FILE_PATHS), table);
}

TEST(Generator, RefusesAFolderItCannotWrite) {
  const std::string command = std::string("\"") + TESSALY_ART_TOOL + "\" /proc/no-such-folder 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0) << "a failure must fail the build";
}

}  // namespace
