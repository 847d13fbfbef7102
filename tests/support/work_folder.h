// A fresh temporary folder with an empty res/ inside, made the current folder for
// the object's life and removed afterwards: every test plays in its own. It is named
// "tessaly" inside a temporary home, so that a started game takes it as both its data
// folder and its play folder (SetGameEnvironment), as code in this process does.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class WorkFolder {
 public:
  explicit WorkFolder(const std::string& name) {
    std::string pattern = "/tmp/" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    home = pattern;
    path = home / "tessaly";
    previous = std::filesystem::current_path();
    std::filesystem::create_directories(path / "res");
    std::filesystem::current_path(path);
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(home, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  std::string Path() const { return path.string(); }
  // For a game started from this process: this folder is its data folder and its play folder.
  void SetGameEnvironment() const {
    setenv("TESSALY_DATA_DIR", path.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
  }
  // The same as a prefix of a shell command.
  std::string GameEnvironment() const {
    return "TESSALY_DATA_DIR='" + path.string() + "' XDG_DATA_HOME='" + home.string() + "' ";
  }
  // A file of the folder, by its name inside it.
  void Write(const std::string& name, const std::string& bytes) const { WriteFile((path / name).string(), bytes); }
  std::string Read(const std::string& name) const { return ReadFile((path / name).string()); }

  std::filesystem::path home;  // the temporary folder that holds it
  std::filesystem::path path;

 private:
  std::filesystem::path previous;
};
