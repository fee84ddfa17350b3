// The whole content of a file as bytes (empty when it cannot be read), for
// portable tests that check what a program wrote.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
