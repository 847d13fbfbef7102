// One list of options: the rows --help prints are the options the manual page and the README name,
// every one of them and none besides, so an option added to the game's table and not described (or
// described and gone) fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/game_process.h"
#include "tests/support/play_folder.h"

namespace {

using Names = std::set<std::string>;

bool IsNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// Every "--name" in the text (a name starts with a letter), after `after` when that is given ("tessaly "
// finds only the game's own options in a text that names other programs' too).
Names OptionsNamedIn(const std::string& text, const std::string& after = "") {
  Names names;
  const std::string mark = after + "--";
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
    std::size_t start = at + mark.size(), end = start;
    if (start >= text.size() || text[start] < 'a' || text[start] > 'z') continue;
    if (at > 0 && after.empty() && text[at - 1] == '-') continue;
    while (end < text.size() && IsNameCharacter(text[end])) ++end;
    names.insert("--" + text.substr(start, end - start));
  }
  return names;
}

// The text from `heading` to the next heading that starts with `next` ("\n.SH ", "\n## ").
std::string Section(const std::string& text, const std::string& heading, const std::string& next) {
  const std::size_t from = text.find(heading);
  if (from == std::string::npos) return "";
  return text.substr(from, text.find(next, from + heading.size()) - from);
}

// The options --help lists, one a row ("  --window   play in a window ...").
Names HelpRows(const std::string& help) {
  Names rows;
  for (std::size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1)) {
    const std::size_t start = at + 3;
    rows.insert(help.substr(start, help.find(' ', start) - start));
  }
  return rows;
}

std::string Listed(const Names& names) {
  std::string list;
  for (const std::string& name : names) list += " " + name;
  return list.empty() ? " (none)" : list;
}

// The manual page's source with its escaped dashes as they show ("\-\-window" is "--window").
std::string ManualPageShown() {
  std::string page = ReadFile(TESSALY_SOURCE_DIR "/desktop/tessaly.6.in");
  for (std::size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
  return page;
}

class OptionList : public ::testing::Test {
 protected:
  const std::string help = Capture(std::string(TESSALY_EXECUTABLE) + " --help");
  const Names rows = HelpRows(help);
  const std::string readme = ReadFile(TESSALY_SOURCE_DIR "/README.md");
};

TEST_F(OptionList, HelpListsTheGamesOptions) {
  // The rows the game takes now; the other tests compare the texts with whatever --help lists.
  EXPECT_GE(rows.size(), 4u) << help;
  for (const char* option : {"--window", "--verbose", "--help", "--version"})
    EXPECT_EQ(rows.count(option), 1u) << option;
}

TEST_F(OptionList, TheManualPageNamesEveryRowAndNoOther) {
  const std::string page = ManualPageShown();
  struct {
    const char* where;
    std::string text;
  } const parts[] = {
      {"SYNOPSIS", Section(page, "\n.SH SYNOPSIS", "\n.SH ")},
      {"OPTIONS", Section(page, "\n.SH OPTIONS", "\n.SH ")},
  };
  for (const auto& part : parts) {
    ASSERT_FALSE(part.text.empty()) << part.where;
    EXPECT_EQ(OptionsNamedIn(part.text), rows) << "the manual page's " << part.where << " names"
                                               << Listed(OptionsNamedIn(part.text)) << "; --help lists" << Listed(rows);
  }
  for (const std::string& named : OptionsNamedIn(page))
    EXPECT_EQ(rows.count(named), 1u) << named << " is not in --help";
}

TEST_F(OptionList, TheReadmeNamesEveryRowAndNoOther) {
  // The player's part of the README names only the game's options; past it, other programs' options
  // stand beside them ("cmake --preset"), and the game's are those after its name.
  const std::string players = readme.substr(0, readme.find("\n## Developing"));
  EXPECT_EQ(OptionsNamedIn(players), rows)
      << "the README names" << Listed(OptionsNamedIn(players)) << " before Developing; --help lists" << Listed(rows);
  const std::string contributing = ReadFile(TESSALY_SOURCE_DIR "/CONTRIBUTING.md");
  for (const std::string* text : {&readme, &contributing}) {
    for (const std::string& named : OptionsNamedIn(*text, "tessaly "))
      EXPECT_EQ(rows.count(named), 1u) << named << " is not in --help";
  }
  // The variable that stands for --verbose, which a fault report may use instead.
  EXPECT_NE(readme.find("TESSALY_VERBOSE=1"), std::string::npos);
  EXPECT_NE(help.find("TESSALY_VERBOSE=1"), std::string::npos) << help;
}

}  // namespace
