// Package builder throughput: `mkpackage build` of a 1 GB payload (a stub and
// 40 files of mixed sizes) against `cat` of the same files into one file,
// measured in the same run (best of five each, files in the page cache), once
// with sizes of any kind and once with sizes of whole pages.
//
//   mkpackage_bench [MKPACKAGE]   default: ../tools/mkpackage beside this program
// Scratch files go to $TMPDIR (or /tmp) and are removed at the end. The
// figures are taken on the host (against its cat); the Windows build of this
// file only says so.
#ifdef _WIN32
#include <cstdio>

int main() {
  std::printf("mkpackage_bench: measured on the host build\n");
  return 0;
}
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StubBytes.h"

namespace fs = std::filesystem;
extern char** environ;

namespace {

const uint64_t kPayload = 1ull << 30;

// Writes size bytes of cheap pseudo-random data.
bool WriteFile(const fs::path& p, uint64_t size, uint64_t seed) {
  FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) return false;
  std::vector<uint64_t> block(1 << 17);
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  while (size > 0) {
    for (uint64_t& v : block) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      v = x;
    }
    size_t n = size < block.size() * 8 ? (size_t)size : block.size() * 8;
    if (std::fwrite(block.data(), 1, n, f) != n) break;
    size -= n;
  }
  return std::fclose(f) == 0 && size == 0;
}

// Runs argv with stdout going to out; answers the seconds taken, or -1.
double Run(const std::vector<std::string>& args, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  int status = 0;
  bool ok = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
            waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  auto t1 = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return ok ? std::chrono::duration<double>(t1 - t0).count() : -1;
}

double Best(double a, double b) { return a < 0 ? b : (b < 0 ? a : (a < b ? a : b)); }

// Builds a package of 40 files that add up to 1 GB (sizes from about 1 to 48
// MB; with oddSizes none is a whole number of pages) and prints the figures.
bool Measure(const std::string& mkpackage, const fs::path& dir, bool oddSizes) {
  fs::path root = dir / "root";
  fs::remove_all(dir);
  fs::create_directories(root);
  std::vector<std::string> catArgs{"cat", (dir / "stub.exe").string()};
  std::string script = "[GLOBAL]\r\nInfoVersion=QV10C\r\n[FILES]\r\nList=\r\n";
  // A stub the builder takes for the setup program (its mark and a 32-bit
  // program header), of about the program's size.
  std::string stub = SetupStubBytes(512 * 1024, 99);
  FILE* st = std::fopen((dir / "stub.exe").c_str(), "wb");
  bool ok = st && std::fwrite(stub.data(), 1, stub.size(), st) == stub.size();
  if (st) std::fclose(st);
  uint64_t left = kPayload;
  for (int i = 0; i < 40 && ok; ++i) {
    uint64_t size = (uint64_t)(1 + (i * 7) % 48) << 20;
    if (oddSizes) size += 1 + (uint64_t)i * 4099;
    if (i == 39) size = left;
    std::string name = "f" + std::to_string(i) + ".bin";
    ok = WriteFile(root / name, size, (uint64_t)i);
    left -= size;
    catArgs.push_back((root / name).string());
    script += "\"Groups=BASE\xC3\xB7\xC3\xB7Name=\xC2\xAB@T\xC2\xBB\\" + name + "\xC3\xB7\xC3\xB7Source=" + name + "\r\n";
  }
  script += "[FILES_GROUPS]\r\nGroups=BASE\r\n";
  FILE* s = std::fopen((dir / "product.ini").c_str(), "wb");
  ok = ok && s && std::fwrite(script.data(), 1, script.size(), s) == script.size();
  if (s) std::fclose(s);

  std::vector<std::string> buildArgs{mkpackage, "build", "--stub", (dir / "stub.exe").string(),
                                     "--script", (dir / "product.ini").string(), "--root",
                                     root.string(), "--out", (dir / "setup.exe").string()};
  double cat = -1, build = -1;
  // Each run starts with no output file and no dirty pages of an earlier run
  // still being written back; the order alternates.
  for (int rep = 0; rep < 5 && ok; ++rep) {
    for (int which = 0; which < 2; ++which) {
      fs::remove(dir / "cat.out");
      fs::remove(dir / "setup.exe");
      sync();
      if ((rep + which) % 2 == 0)
        cat = Best(cat, Run(catArgs, (dir / "cat.out").string()));
      else
        build = Best(build, Run(buildArgs, "/dev/null"));
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  const char* what = oddSizes ? "files of any size" : "files of whole pages";
  if (!ok || cat <= 0 || build <= 0) {
    std::printf("mkpackage_bench (%s): FAILED (could not prepare or run %s)\n", what,
                mkpackage.c_str());
    return false;
  }
  double mb = (double)kPayload / (1 << 20);
  double ratio = cat / build;
  std::printf("mkpackage build, 1 GB in 40 %s: %.0f MB/s (%.2f s); cat of the same files: "
              "%.0f MB/s (%.2f s); ratio %.2f of cat (target >= 0.80) %s\n",
              what, mb / build, build, mb / cat, cat, ratio, ratio >= 0.8 ? "ok" : "BELOW TARGET");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path self = fs::canonical("/proc/self/exe");
  std::string mkpackage = argc > 1 ? argv[1] : (self.parent_path() / "../tools/mkpackage").string();
  const char* tmp = std::getenv("TMPDIR");
  fs::path dir = fs::path(tmp ? tmp : "/tmp") / ("mkpackage_bench." + std::to_string(getpid()));
  // Real payloads have sizes of any kind; files of whole pages let cat copy
  // page by page, which no package can (record heads sit between the entries).
  bool ok = Measure(mkpackage, dir, true);
  ok = Measure(mkpackage, dir, false) && ok;
  return ok ? 0 : 1;
}
#endif
