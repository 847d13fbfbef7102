// The one folder every test plays in: fresh and temporary, with an empty res/ inside, made the current
// folder for the object's life and removed afterwards. It is named "tessaly" inside a temporary home,
// so that it is both the data folder and the play folder: of the code in this process (which reads
// res/, "music" and "result" from the current folder while no folders were entered), and of a game
// the test starts with SetGameEnvironment.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/screen/surface.h"
#include "platform/test_doors.h"

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class PlayFolder {
 public:
  // What a kind of test puts in every folder it makes (pictures of its own).
  using Fill = void (*)(const PlayFolder&);

  explicit PlayFolder(Fill fill = nullptr) {
    std::string pattern = "/tmp/tessaly-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    home = pattern;
    path = home / "tessaly";
    previous = std::filesystem::current_path();
    std::filesystem::create_directories(path / "res");
    std::filesystem::current_path(path);
    if (fill != nullptr) fill(*this);
  }
  ~PlayFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(home, ignored);
  }
  PlayFolder(const PlayFolder&) = delete;
  PlayFolder& operator=(const PlayFolder&) = delete;

  std::string Path() const { return path.string(); }
  // A file of the folder, by its name inside it ("result", "res/mark").
  void Write(const std::string& name, const std::string& bytes) const { WriteFile((path / name).string(), bytes); }
  std::string Read(const std::string& name) const { return ReadFile((path / name).string()); }
  // A picture as a 24-bit BMP; false when it could not be written.
  bool Save(const Surface& picture, const std::string& name) const {
    return SurfaceSaveBitmap(picture, (path / name).c_str());
  }
  // A picture as a PNG, in a folder made for it if need be (the large set).
  bool SavePng(const Surface& picture, const std::string& name) const {
    std::error_code ignored;
    std::filesystem::create_directories((path / name).parent_path(), ignored);
    return SurfaceSavePng(picture, (path / name).c_str());
  }

  // For a game started from this process: this folder is its data folder and its play folder.
  void SetGameEnvironment() const {
    setenv("TESSALY_DATA_DIR", path.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
  }
  // The same as words of a shell command.
  std::string GameEnvironment() const {
    return "TESSALY_DATA_DIR='" + path.string() + "' XDG_DATA_HOME='" + home.string() + "' ";
  }

  std::filesystem::path home;  // the temporary folder that holds it
  std::filesystem::path path;

 private:
  std::filesystem::path previous;
};
