// The run folder of an elevated setup: a protected folder below the
// machine's run root (<Windows>\Temp\Quav Setup), never the user's %TEMP%;
// the setup library in it is held while the wizard runs, so that nobody can
// write, replace or delete it. Under Wine the folder's access list cannot be
// read back (the ProtectedFolder unit test checks it on Windows); its place,
// that it is no link, and the file's sharing are what this shows.
#include "AcceptanceKit.h"
#include "PathRules.h"
#include "ProtectedFolder.h"

namespace {

using acc::TProduct;

// The setup library's file in a run folder below root, or empty.
std::string FindLibrary(const std::string& root) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((root + "QVS*.tmp").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return std::string();
  std::string path;
  do {
    std::string candidate = root + found.cFileName + "\\_LSBUFVY.DLL";
    if (GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) path = candidate;
  } while (path.empty() && FindNextFileA(h, &found));
  FindClose(h);
  return path;
}

// The wizard is started in front of a person (WizardDriver's process), so
// the test takes the display.
class SecurityRunFolder : public acc::TScenario {};

TEST_F(SecurityRunFolder, TheLibraryLiesInAProtectedRunFolderAndIsHeld) {
  TProduct& p = Product();
  p.files = {{"a.txt", "a"}};
  p.setupLibrary = wiz::HostPath(QV_SETUPLIB);
  Build(p);
  const std::string root = ProtectedFolderBase() + "Quav Setup\\";
  wiz::TSetupProcess setup;
  ASSERT_TRUE(setup.Start(Exe(p), ""));
  std::string library;
  ASSERT_TRUE(wiz::WaitFor([&] { return !(library = FindLibrary(root)).empty(); })) << root;
  const std::string folder = FsDirPart(library);
  EXPECT_TRUE(FsPathInside(folder, root, strictlyInside)) << folder;
  EXPECT_FALSE(FsPathInside(folder, TxtTempDir())) << folder;
  EXPECT_TRUE(ProtectedFolderCheck(root).Ok());
  EXPECT_TRUE(ProtectedFolderCheck(folder).Ok());
  // Held: no write, no replacement, no deletion while the wizard runs.
  HANDLE writer = CreateFileA(library.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_FALSE(DeleteFileA(library.c_str()));
  EXPECT_FALSE(MoveFileA(library.c_str(), (folder + "swapped.dll").c_str()));
  setup.Kill();
  engine::RemoveTree(folder.substr(0, folder.size() - 1));
}

}  // namespace
