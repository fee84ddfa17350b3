// Files the machine already holds: a read-only file, a file another process
// holds open without sharing, a newer library, and a shared library that two
// products use. Each product is installed and removed by the real programs;
// what was there before survives, everything else goes.
#include "AcceptanceKit.h"

namespace {

using acc::TAnswer;
using acc::TProduct;

// A file of the target folder that is there before the install.
struct TConflict {
  const char* name;
  const char* file;           // below the target folder
  const char* machineBytes;   // its bytes before (null: the newer library)
  DWORD attributes;           // set on it before
  bool heldOpen;              // another process holds it open, sharing nothing
  const char* dialogs;        // the dialog asked, alternatives separated by '|'
  const char* button;         // the answer
  bool replaced;              // the package's copy is there afterwards
  const char* status;         // the log section of the file
};

const TConflict kConflicts[] = {
    {"ReadOnlyYes", "ro.txt", "old", FILE_ATTRIBUTE_READONLY, false, "DLG_FILEWRITEPROTECTED", "&Yes", true,
     "UPDATED"},
    {"ReadOnlyNo", "ro.txt", "old", FILE_ATTRIBUTE_READONLY, false, "DLG_FILEWRITEPROTECTED", "&No", false,
     "SKIPPED"},
    // (A file held open asks nothing: it is replaced at the next restart,
    // Acceptance_InUse_wtest.)
    {"NewerLibrary", "lib.dll", nullptr, 0, false, "DLG_FILEOLDER", "&No", false, "SKIPPED"},
};

bool OneOf(const std::string& alternatives, const std::string& text) {
  for (size_t at = 0;;) {
    size_t bar = alternatives.find('|', at);
    if (alternatives.substr(at, bar - at) == text) return true;
    if (bar == std::string::npos) return false;
    at = bar + 1;
  }
}

void PrintTo(const TConflict& c, std::ostream* os) { *os << c.name; }

class Conflict : public acc::TScenario, public ::testing::WithParamInterface<TConflict> {};

TEST_P(Conflict, WhatWasThereSurvives) {
  const TConflict& c = GetParam();
  TProduct& p = Product();
  TMachineFile m = PlaceMachineFile(p, c.file, !c.machineBytes, c.attributes);
  const std::string &path = m.path, &machineBytes = m.machineBytes;
  const std::string before = Machine({path});
  HANDLE held = HoldOpen(path, c.heldOpen);
  // The dialog the machine raises is answered, whichever of the alternatives it is.
  wiz::TSetupProcess setup;
  ASSERT_TRUE(setup.Start(Exe(p), ""));
  HWND dialog = nullptr;
  ASSERT_TRUE(wiz::WaitFor([&] {
    for (const char* const* n = acc::DialogSections(); *n && !dialog; ++n)
      if (OneOf(c.dialogs, *n)) dialog = setup.Find(acc::kWizard, *n);
    return dialog != nullptr || !setup.Running();
  }));
  ASSERT_TRUE(dialog) << "no " << c.dialogs;
  const std::string asked = wiz::TextOf(dialog);
  EXPECT_EQ(acc::Operate(setup, {{asked, c.button}}), std::vector<std::string>{asked});
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

  EXPECT_EQ(engine::ReadBytes(p.target + "\\first.txt"), "first");
  EXPECT_EQ(engine::ReadBytes(p.target + "\\last.txt"), "last");
  const std::string& incomingBytes = m.incomingBytes;
  EXPECT_EQ(engine::ReadBytes(path), c.replaced ? incomingBytes : machineBytes);
  // The file is logged by what happened to it, and never listed for removal.
  std::string log = Log(p);
  bool logged = false;
  for (const char* section : {"UPDATED", "SKIPPED"})
    if (OneOf(c.status, section)) logged = logged || acc::LogList(log, section, "Files").find(path) != std::string::npos;
  EXPECT_TRUE(logged) << log;
  EXPECT_EQ(acc::LogList(log, "UNINSTALL", "Files").find(path), std::string::npos) << log;

  Remove(p);
  TakeAwayUninstaller(p);
  EXPECT_EQ(engine::ReadBytes(path), c.replaced ? incomingBytes : machineBytes);
  // Kept as it was: still read-only. Replaced: the attributes the copy gave it.
  EXPECT_EQ((engine::Attributes(path) & FILE_ATTRIBUTE_READONLY) != 0,
            (c.attributes & FILE_ATTRIBUTE_READONLY) != 0 && !c.replaced);
  EXPECT_EQ(Machine({path}), before);
}

INSTANTIATE_TEST_SUITE_P(Files, Conflict, ::testing::ValuesIn(kConflicts),
                         [](const ::testing::TestParamInfo<TConflict>& i) { return std::string(i.param.name); });

// One shared library, two products: the count rises to 2 and falls back as
// each is removed; the last removal asks and takes the library.
class SharedLibrary : public acc::TScenario {};

TEST_F(SharedLibrary, CountedByTwoProductsRemovedByEachInTurn) {
  const std::string lib = acc::SharedTarget("QvAccShared.dll");
  sharedLibs = {lib};
  TProduct& a = Product("A");
  a.files = {{"a.txt", "first product"}, {"QvAccShared.dll", "shared library", "÷÷Shared=True"}};
  TProduct& b = Product("B");
  b.files = {{"b.txt", "second product"}, {"QvAccShared.dll", "shared library", "÷÷Shared=True"}};
  CleanUp();
  FsForceDirs(base);
  Build(products[0]);
  Build(products[1]);
  const std::string before = Machine();
  ASSERT_FALSE(engine::Exists(lib));

  for (const TProduct& p : products) EXPECT_EQ(Install(p), std::vector<std::string>{});
  EXPECT_EQ(acc::SharedCount(lib), 2);
  EXPECT_EQ(engine::ReadBytes(lib), "shared library");
  for (const TProduct& p : products)
    EXPECT_NE(acc::LogList(Log(p), "UNINSTALL", "Files").find("Name=" + lib + "\n"), std::string::npos);

  Remove(products[0]);
  EXPECT_EQ(acc::SharedCount(lib), 1);
  EXPECT_TRUE(engine::Exists(lib));
  EXPECT_FALSE(engine::Exists(products[0].target));

  Remove(products[1], {{"No program uses QvAccShared.dll any more. Remove it?", "", IDYES}});
  EXPECT_EQ(acc::SharedCount(lib), -1);
  EXPECT_FALSE(engine::Exists(lib));
  for (const TProduct& p : products) TakeAwayUninstaller(p);
  EXPECT_EQ(Machine(), before);
}

}  // namespace
