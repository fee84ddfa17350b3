// Runs that must leave the machine as it was: a damaged setup program ends
// with a message before anything is installed, and a run cancelled at its
// first, a middle or its last file is rolled back.
#include "AcceptanceKit.h"

namespace {

using acc::TProduct;

struct TDamage {
  const char* name;
  void (*spoil)(std::string& bytes, size_t stubSize);
};

const TDamage kDamages[] = {
    {"TruncatedByOneByte", [](std::string& bytes, size_t) { bytes.pop_back(); }},
    {"TruncatedByHalf", [](std::string& bytes, size_t) { bytes.resize(bytes.size() / 2); }},
    // The data length of the first payload entry, after its name "[0000]".
    {"EntryLengthCorrupted",
     [](std::string& bytes, size_t stubSize) {
       size_t at = bytes.find(std::string("\x06\0\0\0[0000]", 10), stubSize);
       ASSERT_NE(at, std::string::npos);
       bytes.replace(at + 10, 4, std::string("\xF0\xFF\xFF\x7F", 4));
     }},
};

void PrintTo(const TDamage& c, std::ostream* os) { *os << c.name; }

class Damaged : public acc::TScenario, public ::testing::WithParamInterface<TDamage> {};

TEST_P(Damaged, EndsWithTheVersionErrorAndInstallsNothing) {
  const size_t stubSize = engine::ReadBytes(wiz::HostPath(QV_INSTALLER_EXE)).size();
  ASSERT_GT(stubSize, 0u);
  TProduct& p = Product();
  // The payload is larger than the program, so that half the file cuts into it.
  p.files = {{"big.dat", std::string(2 * stubSize, 'b')}, {"a.txt", "small"}};
  p.links = {{"Main", "a.txt"}};
  Build(p);
  std::string bytes = engine::ReadBytes(Exe(p));
  ASSERT_GT(bytes.size() / 2, stubSize);
  GetParam().spoil(bytes, stubSize);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(FsWriteAll(Exe(p), bytes, fsModeReadWrite));
  ASSERT_EQ(engine::ReadBytes(Exe(p)).size(), bytes.size());
  const std::string before = Machine();

  EXPECT_EQ(Install(p, {{"Installer Version Error!", "", IDOK}}),
            std::vector<std::string>{"Installer Version Error!"});
  EXPECT_FALSE(engine::Exists(p.target));
  EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + p.key, "UninstallString"), "<none>");
  EXPECT_EQ(Machine(), before);
}

INSTANTIATE_TEST_SUITE_P(Packages, Damaged, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<TDamage>& i) { return std::string(i.param.name); });

// The file at the position names no entry of the package; its dialog is
// answered Cancel, which stops the run at that file.
struct TCancel {
  const char* name;
  size_t position;
};

const size_t kFiles = 5;
const TCancel kCancels[] = {{"AtTheFirstFile", 0}, {"AtAMiddleFile", kFiles / 2}, {"AtTheLastFile", kFiles - 1}};

void PrintTo(const TCancel& c, std::ostream* os) { *os << c.name; }

class Cancelled : public acc::TScenario, public ::testing::WithParamInterface<TCancel> {};

TEST_P(Cancelled, RollsBackToNothing) {
  const size_t at = GetParam().position;
  TProduct& p = Product();
  for (size_t i = 0; i < kFiles; ++i)
    p.files.push_back({"sub" + std::to_string(i % 2) + "\\f" + std::to_string(i) + ".txt", "file " + std::to_string(i)});
  p.files[at].missing = true;
  p.links = {{"Main", p.files[at == 0 ? 1 : 0].name}};
  Build(p);
  const std::string before = Machine();

  wiz::TSetupProcess setup;
  ASSERT_TRUE(setup.Start(Exe(p), ""));
  HWND dialog = setup.Wait(acc::kWizard, "DLG_FILECORRUPTED");
  ASSERT_TRUE(dialog);
  // While the dialog waits, the files in front of it are there, none behind.
  for (size_t i = 0; i < kFiles; ++i)
    EXPECT_EQ(engine::Exists(p.target + "\\" + p.files[i].name), i < at) << i;
  EXPECT_EQ(acc::Operate(setup, {{"DLG_FILECORRUPTED", "&Cancel"}}), std::vector<std::string>{"DLG_FILECORRUPTED"});
  EXPECT_FALSE(engine::Exists(p.target));
  EXPECT_FALSE(engine::Exists(acc::MenuFolderOf(p)));
  EXPECT_EQ(Machine(), before);
}

INSTANTIATE_TEST_SUITE_P(Runs, Cancelled, ::testing::ValuesIn(kCancels),
                         [](const ::testing::TestParamInfo<TCancel>& i) { return std::string(i.param.name); });

}  // namespace
