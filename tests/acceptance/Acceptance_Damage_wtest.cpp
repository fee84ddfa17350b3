// Runs that must leave the machine as it was: a damaged setup program ends
// with a message before anything is installed, and a run cancelled at its
// first, a middle or its last file is rolled back.
#include "AcceptanceKit.h"

namespace {

using acc::TProduct;

// Where the parts of a built setup file lie: the program image, then the
// package's header, its blocks (the script's first), index and trailer.
struct TLayout {
  size_t stub, index, size;
};

struct TDamage {
  const char* name;
  void (*spoil)(std::string& bytes, const TLayout& at);
  bool atStart;  // found when the program starts (else when the install run starts)
};

void Flip(std::string& bytes, size_t at) { bytes[at] = (char)(bytes[at] ^ 0x04); }

const TDamage kDamages[] = {
    {"TruncatedByOneByte", [](std::string& b, const TLayout&) { b.pop_back(); }, true},
    {"TruncatedByHalf", [](std::string& b, const TLayout& at) { b.resize(at.stub + (at.size - at.stub) / 2); }, true},
    {"OneByteAppended", [](std::string& b, const TLayout&) { b += '\0'; }, true},
    {"HeaderByte", [](std::string& b, const TLayout& at) { Flip(b, at.stub + 9); }, true},
    {"ScriptByte", [](std::string& b, const TLayout& at) { Flip(b, at.stub + 40); }, true},
    {"PayloadByte", [](std::string& b, const TLayout& at) { Flip(b, at.stub + (at.index - at.stub) * 3 / 4); }, false},
    {"LastPayloadByte", [](std::string& b, const TLayout& at) { Flip(b, at.index - 1); }, false},
    {"IndexByte", [](std::string& b, const TLayout& at) { Flip(b, at.index + 30); }, true},
    {"TrailerByte", [](std::string& b, const TLayout& at) { Flip(b, at.size - 12); }, true},
};

void PrintTo(const TDamage& c, std::ostream* os) { *os << c.name; }

class Damaged : public acc::TScenario, public ::testing::WithParamInterface<TDamage> {};

// Each damage, in a stored and in a compressed package: the damage message
// (a message box at start-up, the setup's own message when the install run's
// check finds it), and nothing on disk or in the registry.
TEST_P(Damaged, EndsWithTheDamageMessageAndInstallsNothing) {
  const size_t stubSize = engine::ReadBytes(wiz::HostPath(QV_INSTALLER_EXE)).size();
  ASSERT_GT(stubSize, 0u);
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += "line " + std::to_string(i % 613) + " of a text file\r\n";
  for (const char* options : {"--compress=none", ""}) {
    SCOPED_TRACE(*options ? options : "compressed");
    TProduct& p = Product(*options ? "Stored" : "");
    p.files = {{"big.txt", text}, {"a.txt", "small"}};
    p.links = {{"Main", "a.txt"}};
    p.builderOptions = options;
    Build(p);
    std::string bytes = engine::ReadBytes(Exe(p));
    ASSERT_GT(bytes.size(), stubSize + kPackHeaderSize);
    TLayout at{stubSize, stubSize + (size_t)PackGet64((const uint8_t*)bytes.data() + stubSize + 8), bytes.size()};
    ASSERT_LT(at.index, at.size);
    GetParam().spoil(bytes, at);
    ASSERT_TRUE(FsWriteAll(Exe(p), bytes, fsModeReadWrite));
    ASSERT_EQ(engine::ReadBytes(Exe(p)).size(), bytes.size());
    const std::string before = Machine();

    acc::TAnswer answer = GetParam().atStart ? acc::TAnswer{"Installer Version Error!", "", IDOK}
                                             : acc::TAnswer{"Error!", "&Ok", 0};
    acc::TRunResult shown = acc::RunToExit(Exe(p), "", {answer});
    EXPECT_EQ(shown.shown, std::vector<std::string>{answer.what});
    // Damaged is 1620, in front of a person and unattended, wherever found.
    EXPECT_EQ(shown.code, 1620);
    EXPECT_EQ(acc::RunToExit(Exe(p), "/VERYSILENT").code, 1620);
    EXPECT_FALSE(engine::Exists(p.target));
    EXPECT_EQ(acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + p.key, "UninstallString"), "<none>");
    EXPECT_EQ(Machine(), before);
  }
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
