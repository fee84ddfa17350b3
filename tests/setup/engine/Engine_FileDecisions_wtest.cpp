// The install engine's shortcuts decide every file as the version services
// alone do: a table of file cases, each run once through the shortcuts (the
// locator's answer known from the listed Windows and system folders, a file
// in a folder the walk made known to be absent, a new file written straight
// to its name) and once through the file system, the locator and the version
// services for every file, compared by dialogs, statuses, log and disk.
#include <gtest/gtest.h>

#include <functional>

#include "EngineKit.h"
#include "InstallMode.h"

using namespace engine;

namespace {

using machine::SharedTarget;

const char kTime[] = "2001/01/15 10:00:00";

std::string SystemFolder() {
  char buf[MAX_PATH] = "";
  GetSystemDirectoryA(buf, sizeof buf);
  return buf;
}
std::string WindowsFolder() {
  char buf[MAX_PATH] = "";
  GetWindowsDirectoryA(buf, sizeof buf);
  return buf;
}

// Files a case puts outside its test folder (the Windows and system folders,
// the shared-library place), removed with their shared counts after each run,
// and a file the case holds open for the run.
struct TOutside {
  std::vector<std::string> paths;
  HANDLE held = INVALID_HANDLE_VALUE;
  void Release() {
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    held = INVALID_HANDLE_VALUE;
  }
  void Clean() {
    Release();
    for (const std::string& p : paths) {
      SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(p.c_str());
      RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kSharedDlls, p.c_str());
      RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kSharedDlls, FsLongPath(p).c_str());
    }
  }
};

struct TFileCase {
  const char* what;
  const char* name;     // the file's name in the target folder
  const char* payload;  // a fixture's name, or the file's text
  std::vector<std::pair<const char*, std::string>> fields;  // besides Name, Pack id and Time
  // The machine before the run: files it makes outside the test folder are
  // listed in outside.
  std::function<void(TEngine&, TOutside&)> prepare;
  const char* dialog;  // the dialog both runs ask ("" for none; nullptr: not fixed here)
  int32_t answer;      // its answer
  bool twice = false;  // the record comes twice: the second finds what the first put there
};

std::string Bytes(const char* payload) {
  std::string fixture = ModuleDir() + "\\" + payload;
  return Exists(fixture) ? ReadBytes(fixture) : std::string(payload);
}

void Put(const std::string& path, const char* payload, const char* time = kTime) {
  MakeFile(path, Bytes(payload), time);
}

// What one run leaves: its dialogs, the log, the test folder and the files
// and counts outside it.
struct TOutcome {
  std::vector<std::string> dialogs;
  std::string log;
  std::string disk;
  std::string outside;
  std::string result;
};

std::string DescribeOutside(const TOutside& outside) {
  std::string text;
  for (const std::string& p : outside.paths) {
    char head[64];
    wsprintfA(head, " %lx %d ", Attributes(p), SharedCount(FsLongPath(p)));
    text += p + head + (Exists(p) ? TxtHexEncode(ReadBytes(p).data(), (int32_t)ReadBytes(p).size()) : "none") +
            " " + LocalTimeText(p) + "\n";
  }
  return text;
}

// The lines of a text (ending in end) without those for which drop holds.
template <typename TDrop>
std::string LinesWithout(const std::string& text, const std::string& end, TDrop drop) {
  std::string kept;
  for (size_t pos = 0; pos < text.size();) {
    size_t stop = text.find(end, pos);
    if (stop == std::string::npos) stop = text.size();
    std::string line = text.substr(pos, stop - pos);
    if (!drop(line)) kept += line + end;
    pos = stop + end.size();
  }
  return kept;
}

// The test folder without the log file, and the log without its header's
// date and time: both are the run's own moment.
std::string DiskWithoutLog(const TEngine& e) {
  return LinesWithout(Snapshot(e.root), "\n",
                      [](const std::string& l) { return l.find("Instlog.lsl") != std::string::npos; });
}
std::string LogWithoutMoment(const std::string& log) {
  return LinesWithout(log, "\r\n", [](const std::string& l) {
    return l.compare(0, 5, "Date=") == 0 || l.compare(0, 5, "Time=") == 0;
  });
}

TOutcome RunCase(const TFileCase& c, bool servicesOnly) {
  TEngine e("decisions");
  TOutside outside;
  if (c.prepare) c.prepare(e, outside);
  outside.paths.push_back(SharedTarget(c.name));
  std::vector<std::pair<const char*, std::string>> fields = {
      {"Name", "«@T»\\" + std::string(c.name)}, {"Pack id", "[0000]"}, {"Time", kTime}};
  fields.insert(fields.end(), c.fields.begin(), c.fields.end());
  std::string rec = "Groups=BASE";
  for (const auto& f : fields) rec += kJoin + f.first + "=" + f.second;
  std::vector<std::string> records = {rec};
  if (c.twice) records.push_back(rec);
  e.Start(ListSection("FILES", records));
  e.Add("[0000]", Bytes(c.payload));
  if (c.dialog && *c.dialog) e.s->win.Answer(c.dialog, {c.answer});
  e.s->run.servicesOnly = servicesOnly;
  EXPECT_TRUE(e.Run());
  outside.Release();
  TOutcome out;
  for (const TSeenDialog& d : e.s->win.seen) out.dialogs.push_back(d.title + ": " + d.text);
  out.log = LogWithoutMoment(e.Log());
  out.disk = DiskWithoutLog(e);
  out.outside = DescribeOutside(outside);
  out.result = e.Var("@SETUPRESULT");
  outside.Clean();
  return out;
}

// Makes the file and holds it open without sharing: the file is in use.
void PutInUse(TOutside& o, const std::string& path) {
  Put(path, "pay_v1_en.dll");
  o.held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

const TFileCase kCases[] = {
    {"new", "new.dll", "pay_v1_en.dll", {}, nullptr, "", 0},
    {"existing older", "lib.dll", "pay_v2_en.dll", {},
     [](TEngine& e, TOutside&) { Put(e.target + "\\lib.dll", "pay_v1_en.dll"); }, "", 0},
    {"existing newer", "lib.dll", "pay_v1_en.dll", {},
     [](TEngine& e, TOutside&) { Put(e.target + "\\lib.dll", "pay_v2_en.dll"); }, "DLG_FILEOLDER", dlgYes},
    {"existing same version", "lib.dll", "pay_v1_en.dll", {},
     [](TEngine& e, TOutside&) { Put(e.target + "\\lib.dll", "pay_v1_en.dll"); }, "", 0},
    {"unversioned, older on the machine", "doc.txt", "new text", {},
     [](TEngine& e, TOutside&) { Put(e.target + "\\doc.txt", "old text", "2000/01/01 00:00:00"); }, "", 0},
    {"unversioned, newer on the machine", "doc.txt", "new text", {},
     [](TEngine& e, TOutside&) { Put(e.target + "\\doc.txt", "old text", "2005/01/01 00:00:00"); },
     "DLG_FILEOLDER", dlgYes},
    {"other language", "lib.dll", "pay_v1_en.dll", {},
     [](TEngine& e, TOutside&) { Put(e.target + "\\lib.dll", "pay_v1_de.dll"); }, nullptr, dlgYes},
    {"shared, new", "QvDecideShared.dll", "pay_v1_en.dll", {{"Shared", "True"}}, nullptr, "", 0},
    {"shared, existing", "QvDecideShared.dll", "pay_v2_en.dll", {{"Shared", "True"}},
     [](TEngine&, TOutside&) { Put(SharedTarget("QvDecideShared.dll"), "pay_v1_en.dll"); }, "", 0},
    {"read-only", "lib.dll", "pay_v2_en.dll", {},
     [](TEngine& e, TOutside&) {
       Put(e.target + "\\lib.dll", "pay_v1_en.dll");
       SetFileAttributesA((e.target + "\\lib.dll").c_str(), FILE_ATTRIBUTE_READONLY);
     },
     "DLG_FILEWRITEPROTECTED", dlgYes},
    {"new, with attributes", "hidden.txt", "text", {{"Attributes", "3"}}, nullptr, "", 0},
    {"new, twice in a folder the run makes", "twice.txt", "text", {}, nullptr, "", 0, true},
    {"new, twice, read-only", "twice.txt", "text", {{"Attributes", "1"}}, nullptr, "DLG_FILEWRITEPROTECTED",
     dlgYes, true},
    {"a name the Windows folder holds", "QvDecideWin.txt", "text", {},
     [](TEngine&, TOutside& o) {
       o.paths.push_back(WindowsFolder() + "\\QvDecideWin.txt");
       Put(o.paths.back(), "the Windows folder's");
     },
     "", 0},
    {"a name the system folder holds", "QvDecideSys.txt", "text", {},
     [](TEngine&, TOutside& o) {
       o.paths.push_back(SystemFolder() + "\\QvDecideSys.txt");
       Put(o.paths.back(), "the system folder's");
     },
     "", 0},
    {"a name the Windows folder holds in its short form", "QVDECI~1.TXT", "text", {},
     [](TEngine&, TOutside& o) {
       o.paths.push_back(WindowsFolder() + "\\QvDecide long name.txt");
       Put(o.paths.back(), "the Windows folder's");
     },
     "", 0},
    {"in use at the target", "busy.dll", "pay_v2_en.dll", {},
     [](TEngine& e, TOutside& o) { PutInUse(o, e.target + "\\busy.dll"); },
     "DLG_FILEWRITEERROR", dlgSkip},
    {"a name the Windows folder holds, in use there", "QvDecideBusy.txt", "text", {},
     [](TEngine&, TOutside& o) {
       o.paths.push_back(WindowsFolder() + "\\QvDecideBusy.txt");
       PutInUse(o, o.paths.back());
     },
     nullptr, dlgSkip},
};

// The case's dialog, when it names one, is what both runs asked (so that
// the case shows what it is meant to). Where the system decides differently
// (whether the services compare languages, whether the locator sees a file
// held open elsewhere) the case fixes no dialog: both runs still agree.
void ExpectCase(const TFileCase& c) {
  SCOPED_TRACE(c.what);
  // A file in use asks its dialog in a per-user run; a machine-wide one
  // leaves it to the next restart (Engine_InUse_wtest).
  struct TModeBack {
    TInstallMode machine = CurrentInstallMode();
    ~TModeBack() { ApplyInstallMode(machine); }
  } back;
  if (std::string(c.what).find("in use") != std::string::npos) {
    TInstallMode perUser = back.machine;
    perUser.scope = scopeCurrentUser;
    ApplyInstallMode(perUser);
  }
  TOutcome reference = RunCase(c, true);
  TOutcome fast = RunCase(c, false);
  EXPECT_EQ(fast.dialogs, reference.dialogs);
  EXPECT_EQ(fast.log, reference.log);
  EXPECT_EQ(fast.disk, reference.disk);
  EXPECT_EQ(fast.outside, reference.outside);
  EXPECT_EQ(fast.result, reference.result);
  if (!c.dialog) return;
  ASSERT_EQ(reference.dialogs.size(), *c.dialog ? 1u : 0u);
  if (*c.dialog) {
    EXPECT_EQ(reference.dialogs[0].substr(0, strlen(c.dialog)), c.dialog);
  }
}

TEST(EngineFileDecisions, SameAsTheVersionServicesAlone) {
  for (const TFileCase& c : kCases) ExpectCase(c);
}

}  // namespace
