// A fresh temporary folder with an empty res/ inside, made the current folder for
// the object's life and removed afterwards: every test plays in its own.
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
    path = pattern;
    previous = std::filesystem::current_path();
    std::filesystem::create_directory(path / "res");
    std::filesystem::current_path(path);
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  std::string Path() const { return path.string(); }
  // A file of the folder, by its name inside it.
  void Write(const std::string& name, const std::string& bytes) const { WriteFile((path / name).string(), bytes); }
  std::string Read(const std::string& name) const { return ReadFile((path / name).string()); }

  std::filesystem::path path;

 private:
  std::filesystem::path previous;
};
