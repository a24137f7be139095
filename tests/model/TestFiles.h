/*
 * Gives a test a randomly numbered folder under the system's temporary directory, removed with its
 * contents when the object goes out of scope, and reads or writes whole files byte for byte.
 */
#pragma once
// Scratch folders and whole-file helpers for tests.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

class TempDir {
public:
  TempDir() {
    std::random_device rd;
    Dir = std::filesystem::temp_directory_path() / ("vorkant-test-" + std::to_string(rd()));
    std::filesystem::create_directories(Dir);
  }
  ~TempDir() {
    // Taking the error as a value keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  const std::filesystem::path& Path() const { return Dir; }

private:
  std::filesystem::path Dir;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
