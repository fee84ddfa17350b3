// The package builder run in-process by its tests: its messages captured,
// its command line given as words, scratch files written and read whole.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Builder.h"

namespace builder {

namespace fs = std::filesystem;

// The builder's normal output and messages while a test runs.
inline std::string gOut, gErr;

// Sends the builder's texts to gOut and gErr, both emptied first.
inline void CaptureTexts() {
  gOut.clear();
  gErr.clear();
  gPkgOut = [](const std::string& t) { gOut += t; };
  gPkgErr = [](const std::string& t) { gErr += t; };
}

inline void ReleaseTexts() {
  gPkgOut = nullptr;
  gPkgErr = nullptr;
}

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), (std::streamsize)bytes.size());
}

// mkpackage with these words after the program name; answers its exit status.
inline int Run(std::vector<std::string> args) {
  args.insert(args.begin(), "mkpackage");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  return PkgMain((int)argv.size(), argv.data());
}

// A scratch folder of the running test, apart from other builds running it.
inline fs::path ScratchFolder(const std::string& suite) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::temp_directory_path() / (suite + "_" + std::to_string(PkgProcessId()) + "_" + info->name());
  fs::remove_all(dir);
  return dir;
}

}  // namespace builder
