// Products of different shapes, each installed by the real setup program and
// removed by the real uninstaller: nothing of them is left afterwards.
#include <chrono>
#include <iostream>

#include "AcceptanceKit.h"

namespace {

using acc::TPayload;
using acc::TProduct;

// A folder below base whose files of nameLength characters have full paths
// of exactly total characters.
std::string LongFolder(const std::string& base, size_t total, size_t nameLength) {
  std::string folder = base;
  size_t want = total - 1 - nameLength;
  for (int i = 0; folder.size() + 1 < want; ++i) {
    size_t segment = std::min<size_t>(want - folder.size() - 1, 60);
    folder += "\\" + std::string(1, (char)('A' + i)) + std::string(segment - 1, 'x');
  }
  if (folder.size() < want) folder += 'y';
  return folder;
}

struct TShape {
  const char* name;
  void (*make)(TProduct& p, const std::string& base);
};

const TShape kShapes[] = {
    {"Fresh",
     [](TProduct& p, const std::string&) {
       p.files = {{"a.txt", "first file"}, {"sub\\deep\\b.dat", std::string(70000, 'b')},
                  {"Guide.HLP", "help"}};
       p.links = {{"Readme", "a.txt"}, {"Help\\Guide", "Guide.HLP"}};
     }},
    // Nothing but the registration: the uninstaller of the build serves it.
    {"NoFiles",
     [](TProduct& p, const std::string&) {
       p.uninstaller.clear();
       p.registrationProgram = wiz::HostPath(QV_UNINST_EXE);
     }},
    // A file path of 250 characters, and one of 259 (MAX_PATH less its zero).
    {"LongPaths",
     [](TProduct& p, const std::string& base) {
       p.target = LongFolder(base, 200, 3);
       // The folders above the install folder are the machine's: the
       // removal goes up to the install folder, never above it.
       FsForceDirs(FsDirPart(p.target));
       for (size_t total : {250, 259}) {
         std::string name = "n" + std::to_string(total) + std::string(20, 'z') + ".txt";
         std::string folder = LongFolder(p.target, total, name.size()).substr(p.target.size());
         std::string rel = (folder.empty() ? "" : folder.substr(1) + "\\") + name;
         ASSERT_EQ(p.target.size() + 1 + rel.size(), total);
         p.files.push_back({rel, "long " + std::to_string(total)});
       }
       p.links = {{"Long", p.files[0].name}};
     }},
    // Blanks and bytes of code page 1252 (e acute, u umlaut, i diaeresis).
    {"OddNames",
     [](TProduct& p, const std::string& base) {
       // UTF-8, as every text of a script.
       p.target = base + "\\Caf\xC3\xA9 M\xC3\xBCller Suite";
       p.files = {{"r\xC3\xA9sum\xC3\xA9 file.txt", "resume"}, {"\xC3\xBC" "ber dir\\na\xC3\xAFve  name.dat", "naive"}};
       p.links = {{"Caf\xC3\xA9 guide", "r\xC3\xA9sum\xC3\xA9 file.txt"}};
     }},
    // Ten thousand small files, a hundred per folder.
    {"TenThousandFiles",
     [](TProduct& p, const std::string&) {
       for (int d = 0; d < 100; ++d)
         for (int f = 0; f < 100; ++f)
           p.files.push_back({"d" + std::to_string(d) + "\\f" + std::to_string(f) + ".txt",
                              "file " + std::to_string(d * 100 + f)});
     }},
};

void PrintTo(const TShape& s, std::ostream* os) { *os << s.name; }

class InstallRemove : public acc::TScenario, public ::testing::WithParamInterface<TShape> {};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST_P(InstallRemove, LeavesNothing) {
  TProduct& p = Product();
  GetParam().make(p, base);
  if (HasFatalFailure()) return;
  Build(p);
  const std::string before = Machine();
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Install(p), std::vector<std::string>{});
  double installed = Seconds(started);
  ExpectInstalled(p);
  std::string log = Log(p);
  EXPECT_EQ(acc::LogList(log, "UNINSTALL", "Files").size() == 0, p.files.empty());
  // Every file is listed for removal (a sample of the big payload).
  for (size_t i = 0; i < p.files.size(); i += 1 + p.files.size() / 50)
    EXPECT_NE(log.find("\r\n\"Name=" + p.target + "\\" + p.files[i].name + "\r\n"), std::string::npos)
        << p.files[i].name;
  started = std::chrono::steady_clock::now();
  Remove(p);
  double removed = Seconds(started);
  std::cout << GetParam().name << ": " << p.files.size() << " files, install " << installed << " s, removal "
            << removed << " s\n";
  TakeAwayUninstaller(p);
  EXPECT_FALSE(engine::Exists(p.target));
  EXPECT_EQ(Machine(), before);
}

INSTANTIATE_TEST_SUITE_P(Shapes, InstallRemove, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<TShape>& i) { return std::string(i.param.name); });

}  // namespace
