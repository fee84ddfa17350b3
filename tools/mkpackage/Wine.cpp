// mkpackage test: the Wine session (see Trial.h). Linux only: the
// builder starts Xvfb, wineboot, wineserver and the probe as child processes
// with an environment of their own (the prefix, the display, a private home
// folder, no menu entries written to the desktop), and reads drive C: from
// the prefix's folder directly.
#include "Trial.h"

#ifdef _WIN32

std::string PkgWineMissing() { return "mkpackage test runs on Linux, with Wine and Xvfb"; }
std::string PkgWineStart(TWineSession&, const std::string&) { return PkgWineMissing(); }
void PkgWineStop(TWineSession&) {}
bool PkgWineRun(TWineSession&, const std::string&, int, bool, uint32_t&, std::string& why,
                std::vector<std::string>*) {
  why = PkgWineMissing();
  return false;
}
bool PkgWineState(TWineSession&, TTrialState&, std::string& why) {
  why = PkgWineMissing();
  return false;
}
std::string PkgWinePath(const TWineSession&, const std::string&) { return ""; }
std::vector<std::string> PkgWineLongPaths(TWineSession&, const std::vector<std::string>& paths) { return paths; }
std::string PkgWineZPath(const std::string& linuxPath) { return linuxPath; }

#else

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Strut.h"
#include "Builder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool InPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (const std::string& dir : PkgSplit(dirs, ':'))
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// The environment of the session's children: the caller's, with the
// prefix, the display and the home folder of the session.
std::vector<std::string> Environment(const TWineSession& s) {
  std::vector<std::string> env;
  const char* const kOurs[] = {"WINEPREFIX=", "DISPLAY=", "HOME=", "WINEDEBUG=", "WINEDLLOVERRIDES=", "WINEARCH="};
  for (char** e = environ; *e; ++e) {
    bool ours = false;
    for (const char* o : kOurs) ours = ours || std::strncmp(*e, o, std::strlen(o)) == 0;
    if (!ours) env.push_back(*e);
  }
  env.push_back("WINEPREFIX=" + s.prefix);
  env.push_back("DISPLAY=" + s.display);
  env.push_back("HOME=" + s.work + "/home");
  env.push_back("WINEDEBUG=-all");
  // No Mono or Gecko offers; no menu entries or file types on the Linux desktop.
  env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d");
  return env;
}

// Starts the program with the words; its output goes to the file out (or
// nowhere). Answers the process id, or -1.
pid_t Spawn(const TWineSession& s, const std::vector<std::string>& words, const std::string& out) {
  std::vector<std::string> env = Environment(s);
  std::vector<char*> argv, envp;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid != 0) return pid;
  int in = open("/dev/null", O_RDONLY);
  int to = open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = open("/dev/null", O_WRONLY);
  if (in >= 0) dup2(in, 0);
  if (to >= 0) dup2(to, 1);
  if (err >= 0) dup2(err, 2);
  execvpe(argv[0], argv.data(), envp.data());
  _exit(127);
}

// Runs the program to its end; its exit status, or -1.
int RunToEnd(const TWineSession& s, const std::vector<std::string>& words, const std::string& out = "") {
  pid_t pid = Spawn(s, words, out);
  if (pid < 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A free display: the first number from a start of our own whose lock and
// socket are not there, where Xvfb then comes up.
std::string StartXvfb(TWineSession& s) {
  int n = 500 + (int)(getpid() % 1000);
  for (int attempt = 0; attempt < 20; ++attempt, ++n) {
    std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
    s.display = ":" + std::to_string(n);
    pid_t pid = Spawn(s, {"Xvfb", s.display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "");
    if (pid < 0) return "cannot start Xvfb";
    for (int i = 0; i < 100; ++i) {
      if (access(socket.c_str(), F_OK) == 0) {
        s.xvfb = pid;
        return "";
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // another run took the number first
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return "no free X display for Xvfb";
}

// A folder of the user's profile that Wine links to the Linux home folder
// (Desktop, Documents ...) becomes a folder of the prefix, so that what a
// setup puts there stays inside drive C:.
void UnlinkProfileFolders(const std::string& prefix) {
  std::error_code ec;
  for (const fs::directory_entry& user : fs::directory_iterator(prefix + "/drive_c/users", ec)) {
    for (const fs::directory_entry& e : fs::directory_iterator(user.path(), ec)) {
      if (!fs::is_symlink(e.symlink_status(ec))) continue;
      fs::remove(e.path(), ec);
      fs::create_directory(e.path(), ec);
    }
  }
}

const char kPreparedMark[] = "/.mkpackage-prepared";

// Makes the folder a prefix for trials (a new one when it holds none): no
// window manager asked for on the private display, the console's defaults
// written once (on Windows they are there from the start; Wine writes them
// at the first console, which must not count as the setup's), the profile's
// folders inside drive C:, and every process ended so that the registry is
// on disk.
std::string PreparePrefix(TWineSession& s, const std::string& folder) {
  if (access((folder + kPreparedMark).c_str(), F_OK) == 0) return "";
  std::string keep = s.prefix;
  s.prefix = folder;
  int boot = access((folder + "/system.reg").c_str(), F_OK) == 0 ? 0 : RunToEnd(s, {"wineboot", "-i"});
  RunToEnd(s, {"wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"});
  RunToEnd(s, {"wine", "cmd.exe", "/c", "start", "/wait", "cmd.exe", "/c", "exit"});
  RunToEnd(s, {"wineserver", "-w"});
  s.prefix = keep;
  if (boot != 0 || access((folder + "/system.reg").c_str(), F_OK) != 0)
    return "wineboot could not make the prefix " + folder;
  UnlinkProfileFolders(folder);
  std::ofstream(folder + kPreparedMark) << "prepared by mkpackage test\n";
  return "";
}

// The prefix of the session: a copy of base (made there first when it holds
// none; a lock keeps two trials from making it at once), or a new one.
std::string MakeSessionPrefix(TWineSession& s, const std::string& base) {
  if (base.empty()) return PreparePrefix(s, s.prefix);
  std::error_code ec;
  fs::create_directories(base, ec);
  int lock = open((base + "/.mkpackage-lock").c_str(), O_RDWR | O_CREAT, 0644);
  if (lock < 0) return "cannot use the base prefix " + base;
  flock(lock, LOCK_EX);
  std::string error;
  error = PreparePrefix(s, base);
  if (error.empty() && RunToEnd(s, {"cp", "-a", base, s.prefix}) != 0)
    error = "cannot copy the base prefix " + base;
  flock(lock, LOCK_UN);
  close(lock);
  fs::remove(s.prefix + "/.mkpackage-lock", ec);
  return error;
}

std::string Upper(std::string text) {
  for (char& c : text) c = (char)TxtUpCase((uint8_t)c);
  return text;
}

void WalkDrive(const std::string& root, TTrialState& state) {
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string rel = it->path().string().substr(root.size());
    std::string path = "C:" + rel;
    for (char& c : path)
      if (c == '/') c = '\\';
    fs::file_status st = it->symlink_status(ec);
    if (fs::is_directory(st)) {
      state.files[path] = "folder";
    } else if (fs::is_symlink(st)) {
      state.files[path] = "file link " + fs::read_symlink(it->path(), ec).string();
    } else {
      struct stat info;
      if (lstat(it->path().c_str(), &info) != 0) continue;
      state.files[path] = "file " + std::to_string((long long)info.st_size) + " " +
                          std::to_string((long long)info.st_mtim.tv_sec) + "." +
                          std::to_string((long long)info.st_mtim.tv_nsec);
    }
  }
}

}  // namespace

std::string PkgWineMissing() {
  std::string missing;
  if (!InPath("wine") || !InPath("wineserver") || !InPath("wineboot")) missing += " wine";
  // Debian's 32-bit loader, which runs the setup program (a 32-bit program).
  if (access("/usr/lib/wine", F_OK) == 0 && access("/usr/lib/wine/wine", X_OK) != 0) missing += " wine32";
  if (!InPath("Xvfb")) missing += " xvfb";
  if (missing.empty()) return "";
  return "mkpackage test runs the setup under Wine on a private X display; missing:" + missing +
         ". On Debian: dpkg --add-architecture i386 && apt-get update && apt-get install wine wine32 xvfb";
}

std::string PkgWineStart(TWineSession& s, const std::string& base) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mkpackage-test.XXXXXX";
  if (!mkdtemp(&pattern[0])) return "cannot make a folder in " + pattern.substr(0, pattern.rfind('/'));
  s.work = pattern;
  s.prefix = s.work + "/prefix";
  std::error_code ec;
  fs::create_directories(s.work + "/home", ec);
  std::string error = StartXvfb(s);
  if (error.empty()) error = MakeSessionPrefix(s, base);
  if (!error.empty()) return error;
  // Wine's services and a first window on the display write their own keys
  // at each start of the prefix, which must not count as the setup's.
  RunToEnd(s, {"wine", "wineboot"});
  uint32_t code = 0;
  std::string why;
  PkgWineRun(s, "notepad.exe", 30, true, code, why);
  return "";
}

void PkgWineStop(TWineSession& s) {
  if (!s.prefix.empty() && access((s.prefix + "/system.reg").c_str(), F_OK) == 0) {
    RunToEnd(s, {"wineserver", "-k"});
    RunToEnd(s, {"wineserver", "-w"});
  }
  if (s.xvfb > 0) {
    kill((pid_t)s.xvfb, SIGTERM);
    waitpid((pid_t)s.xvfb, nullptr, 0);
    s.xvfb = -1;
  }
  std::error_code ec;
  if (!s.keep && !s.work.empty()) fs::remove_all(s.work, ec);
}

bool PkgWineRun(TWineSession& s, const std::string& commandLine, int seconds, bool close, uint32_t& code,
                std::string& why, std::vector<std::string>* windows) {
  std::vector<std::string> words = {"wine", s.probe, "run"};
  if (close) words.push_back("--close");
  words.push_back(std::to_string(seconds));
  words.push_back(commandLine);
  std::string out = s.work + "/probe.txt";
  int status = RunToEnd(s, words, out);
  std::string text = ReadAll(out);
  for (const std::string& line : PkgSplit(text, '\n')) {
    if (line.compare(0, 7, "window ") == 0 && windows) windows->push_back(line.substr(7));
    if (line.compare(0, 5, "exit ") == 0) {
      code = (uint32_t)std::strtoul(line.c_str() + 5, nullptr, 10);
      return true;
    }
    if (line == "timeout") why = "still running after " + std::to_string(seconds) + " s (ended)";
    if (line.compare(0, 13, "cannot start ") == 0) why = "cannot be started (Windows error " + line.substr(13) + ")";
  }
  if (why.empty()) why = "the probe " + s.probe + " gave no answer (exit status " + std::to_string(status) + ")";
  return false;
}

bool PkgWineState(TWineSession& s, TTrialState& state, std::string& why) {
  state = TTrialState();
  std::string folder = s.work + "/registry";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  if (RunToEnd(s, {"wine", s.probe, "registry", PkgWineZPath(folder)}, s.work + "/probe.txt") != 0) {
    why = "the probe " + s.probe + " could not save the registry: " + ReadAll(s.work + "/probe.txt");
    return false;
  }
  PkgReadSavedKey(ReadAll(folder + "/machine64.reg"), "HKEY_LOCAL_MACHINE", state.registry);
  PkgReadSavedKey(ReadAll(folder + "/user64.reg"), "HKEY_CURRENT_USER", state.registry);
  for (const auto& v : state.registry) state.registry64[Upper(v.first)] = v.second;
  std::map<std::string, std::string> view32;
  PkgReadSavedKey(ReadAll(folder + "/machine32.reg"), "HKEY_LOCAL_MACHINE\\SOFTWARE", view32);
  PkgReadSavedKey(ReadAll(folder + "/user32.reg"), "HKEY_CURRENT_USER\\Software", view32);
  for (const auto& v : view32) state.registry32[Upper(v.first)] = v.second;
  WalkDrive(s.prefix + "/drive_c", state);
  return true;
}

std::vector<std::string> PkgWineLongPaths(TWineSession& s, const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  const size_t kBatch = 64;  // paths per start of the probe, within a command line's length
  for (size_t first = 0; first < paths.size(); first += kBatch) {
    std::vector<std::string> words = {"wine", s.probe, "longpath"};
    size_t end = std::min(paths.size(), first + kBatch);
    words.insert(words.end(), paths.begin() + (long)first, paths.begin() + (long)end);
    std::string file = s.work + "/probe.txt";
    RunToEnd(s, words, file);
    std::vector<std::string> lines = PkgSplit(ReadAll(file), '\n');
    for (size_t i = first; i < end; ++i) {
      const std::string& path = i - first < lines.size() ? lines[i - first] : "";
      out.push_back(path.empty() ? paths[i] : path);
    }
  }
  return out;
}

std::string PkgWinePath(const TWineSession& s, const std::string& windowsPath) {
  if (windowsPath.size() < 3 || windowsPath[1] != ':' || windowsPath[2] != '\\') return "";
  char drive = (char)TxtUpCase((uint8_t)windowsPath[0]);
  std::string path = drive == 'C' ? s.prefix + "/drive_c" : drive == 'Z' ? "" : "?";
  if (path == "?") return "";
  for (const std::string& part : PkgSplit(windowsPath.substr(3), '\\')) {
    if (part.empty()) continue;
    std::string found = part;
    std::error_code ec;
    if (!fs::exists(path + "/" + part, ec))
      for (const fs::directory_entry& e : fs::directory_iterator(path.empty() ? "/" : path, ec))
        if (Upper(e.path().filename().string()) == Upper(part)) found = e.path().filename().string();
    path += "/" + found;
  }
  return path;
}

std::string PkgWineZPath(const std::string& linuxPath) {
  std::string path = "Z:" + linuxPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

#endif
