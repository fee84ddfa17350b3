// mkpackage manifest: the sample product's setup, built in-process for each
// Privileges value (and as a 64-bit product), described for winget and
// Intune. The winget files are read back by a small YAML reader and checked
// against the fields and value forms of the published 1.6.0 schemas
// (required fields, known names, enumerations, patterns, lengths); the hash
// is computed again from the file; the Intune file must be well-formed JSON
// with the detection rule of the scope.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "BuilderRun.h"
#include "Sha256.h"
#include "StubBytes.h"

namespace {

namespace fs = std::filesystem;
using builder::ReadBytes;
using builder::WriteBytes;

// ---- a YAML reader for block maps, block lists and scalars -----------------------

struct YNode {
  // A node starts as an empty scalar. A key with neither a value nor a deeper block keeps that
  // state, so the checks see it as a scalar with empty text, not as a map or a list.
  enum Kind { scalar, map, list } kind = scalar;
  std::string text;
  std::vector<std::pair<std::string, YNode>> entries;
  std::vector<YNode> items;
  // Gives the first entry of that name, or null when there is none. Duplicate keys both stay in
  // entries, so CheckMap judges both while a lookup sees the first. The pointer leads into entries
  // and holds as long as the node lives unchanged.
  const YNode* Find(const std::string& key) const {
    for (const auto& e : entries)
      if (e.first == key) return &e.second;
    return nullptr;
  }
};

struct YLine {
  size_t indent;
  std::string text;
};

// Takes off single quotes and undoes the doubled ones inside: 'it''s' becomes it's, because the
// loop copies the first quote of a pair and steps over the second. Text in other forms, double
// quotes included, is returned as it stands.
std::string Scalar(std::string text) {
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
      out += text[i];
      if (text[i] == '\'') ++i;  // '' stands for one quote
    }
    return out;
  }
  return text;
}

// Declared ahead because MapEntry and Block call each other. Both move the same cursor i, which on
// return stands on the first line they have not read.
YNode Block(const std::vector<YLine>& lines, size_t& i, size_t indent);

// "Key: value" or "Key:" with a deeper block; adds it to node.
void MapEntry(const std::vector<YLine>& lines, size_t& i, size_t indent, const std::string& text, YNode& node) {
  size_t colon = text.find(':');
  ASSERT_NE(colon, std::string::npos) << "not a key: " << text;
  std::string key = text.substr(0, colon), value = text.substr(colon + 1);
  if (!value.empty() && value[0] == ' ') value.erase(0, 1);
  // The key's line is passed before the child is read, since Block looks for the child at
  // lines[i].
  ++i;
  YNode child;
  // A list may stand at its key's own indentation.
  bool list = i < lines.size() && lines[i].indent == indent && lines[i].text.compare(0, 2, "- ") == 0;
  // Asking for indent + 1 makes a sibling key on the next line end the empty value: for "A:"
  // followed by "B: 1", both at 0, Block returns an empty scalar and leaves B unread. For a list
  // at the key's own column the limit must be indent itself, or its items would be left unread.
  if (value.empty()) child = Block(lines, i, list ? indent : indent + 1);
  else child.text = Scalar(value);
  node.entries.emplace_back(key, child);
}

// Reads the run of lines that share the first line's indentation and kind. The indent argument is
// the least depth accepted; the real depth is taken from the first line, so blocks may be indented
// by different widths. A shallower line returns to the caller, and a line nobody takes is reported
// by ReadYaml.
YNode Block(const std::vector<YLine>& lines, size_t& i, size_t indent) {
  YNode node;
  if (i >= lines.size() || lines[i].indent < indent) return node;
  size_t at = lines[i].indent;
  bool isList = lines[i].text.compare(0, 2, "- ") == 0;
  node.kind = isList ? YNode::list : YNode::map;
  // The kind is compared as well as the depth: a list standing at its key's column ends where the
  // next sibling key starts at that same column.
  while (i < lines.size() && lines[i].indent == at && (lines[i].text.compare(0, 2, "- ") == 0) == isList &&
         (!isList || at >= indent)) {
    if (!isList) {
      MapEntry(lines, i, at, lines[i].text, node);
      continue;
    }
    std::string rest = lines[i].text.substr(2);
    // A colon counts as a key's end here when a blank follows it or it ends the line. So "-
    // silent" is a scalar item, while "- Architecture: x86" opens a map.
    if (rest.find(": ") == std::string::npos && rest.back() != ':') {
      YNode item;
      item.text = Scalar(rest);
      node.items.push_back(item);
      ++i;
      continue;
    }
    // A map item: its first entry on the dash's line, the others indented below it.
    YNode item;
    item.kind = YNode::map;
    // The dash and its blank take two columns, so the item's keys stand at at + 2: with the dash
    // in column 2, they are in column 4. The first entry is given that depth too, so that a block
    // below it is measured like one below the later entries.
    MapEntry(lines, i, at + 2, rest, item);
    while (i < lines.size() && lines[i].indent == at + 2) MapEntry(lines, i, at + 2, lines[i].text, item);
    node.items.push_back(item);
  }
  return node;
}

// Cuts the text into lines with their depth, then parses them as one block from column 0. Problems
// are recorded with EXPECT, so a tree is still returned and the field checks can report more.
YNode ReadYaml(const std::string& text) {
  std::vector<YLine> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line feed is still taken; at then becomes size + 1 and the loop ends.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    EXPECT_EQ(line.find('\r'), std::string::npos) << "CR in a YAML line";
    size_t indent = line.find_first_not_of(' ');
    // The npos test must come first: a blank line has no character at indent to look at.
    if (indent == std::string::npos || line[indent] == '#') continue;
    lines.push_back(YLine{indent, line.substr(indent)});
  }
  size_t i = 0;
  YNode root = Block(lines, i, 0);
  // A parse that stops early, for instance at a line with an odd indentation, would otherwise drop
  // the rest of the file unnoticed.
  EXPECT_EQ(i, lines.size()) << "unread line: " << (i < lines.size() ? lines[i].text : "");
  return root;
}

// ---- the schemas' rules -----------------------------------------------------------

typedef std::function<bool(const std::string&)> TRule;

// Both ends are included, and the length is counted in bytes, so a character outside ASCII counts
// more than once in UTF-8. The bounds are captured by value because the rule outlives this call.
TRule Length(size_t least, size_t most) {
  return [=](const std::string& v) { return v.size() >= least && v.size() <= most; };
}
TRule OneOf(std::set<std::string> words) {
  return [=](const std::string& v) { return words.count(v) > 0; };
}
// The cast keeps bytes from 0x80 up, as in UTF-8 text, from being negative and so passing for
// control characters. Empty text is accepted; the callers test for that themselves.
bool NoPathChars(const std::string& v) {
  return std::none_of(v.begin(), v.end(), [](char c) {
    return (uint8_t)c < 0x20 || std::string("\\/:*?\"<>|").find(c) != std::string::npos;
  });
}
// PackageIdentifier: 2 to 8 parts of 1 to 32 characters, no blanks or dots in a part.
bool Identifier(const std::string& v) {
  // Starting with one empty part makes the part count the number of dots plus one.
  // "Quav.SampleViewer" gives two parts, "NoDots" one, which is too few, and "A..B" has an empty
  // middle part, which is refused.
  std::vector<std::string> parts(1);
  for (char c : v) {
    if (c == '.') parts.emplace_back();
    else parts.back().push_back(c);
  }
  return v.size() <= 128 && parts.size() >= 2 && parts.size() <= 8 &&
         std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
           return !p.empty() && p.size() <= 32 && NoPathChars(p) && p.find(' ') == std::string::npos;
         });
}
bool Version(const std::string& v) { return !v.empty() && v.size() <= 128 && NoPathChars(v); }
bool ManifestVersion(const std::string& v) {
  int a = -1, b = -1, c = -1;
  char tail = 0;
  // The trailing %c detects leftovers: "1.6.0" fills three fields, "1.6.0x" four and "1.6" two, so
  // exactly three is asked for. The parts are compared as numbers, which lets 1.10.0 pass and
  // stops 1.5.0.
  return std::sscanf(v.c_str(), "%d.%d.%d%c", &a, &b, &c, &tail) == 3 && (a > 1 || (a == 1 && b >= 6));
}
bool Url(const std::string& v) {
  std::string head = v.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), ::tolower);
  return v.size() <= 2048 && (head.compare(0, 7, "http://") == 0 || head == "https://") && v.size() > 8;
}
bool Sha256(const std::string& v) {
  return v.size() == 64 && std::all_of(v.begin(), v.end(), [](char c) { return isxdigit((unsigned char)c); });
}
// The text must be used up to its end and give a number other than 0. The range joins the signed
// and the unsigned 32-bit values, so a code may be written in either form, from -2147483648 to
// 4294967295.
bool ReturnCode(const std::string& v) {
  char* end = nullptr;
  long long n = std::strtoll(v.c_str(), &end, 10);
  return !v.empty() && *end == 0 && n != 0 && n >= -2147483648LL && n <= 4294967295LL;
}
const TRule kSwitch = Length(1, 512);

// Every entry of the map is a field the schema knows, with a value its rule
// accepts; every required field is there.
void CheckMap(const YNode& node, const std::map<std::string, TRule>& scalars,
              const std::map<std::string, std::function<void(const YNode&)>>& blocks,
              const std::vector<std::string>& required, const std::string& where) {
  // Leaves this map alone on a wrong kind; the caller goes on with its other checks. The where
  // text names the place in the failure message.
  ASSERT_EQ(node.kind, YNode::map) << where;
  for (const auto& e : node.entries) {
    auto s = scalars.find(e.first);
    auto b = blocks.find(e.first);
    if (s != scalars.end()) {
      EXPECT_EQ(e.second.kind, YNode::scalar) << where << "." << e.first;
      EXPECT_TRUE(s->second(e.second.text)) << where << "." << e.first << " = " << e.second.text;
    } else if (b != blocks.end()) {
      b->second(e.second);
    } else {
      // A misspelled field fails here even when it is optional, since nothing else would ask for
      // it.
      ADD_FAILURE() << where << ": no field " << e.first << " in the schema";
    }
  }
  for (const std::string& r : required) EXPECT_NE(node.Find(r), nullptr) << where << ": " << r << " missing";
}

void CheckList(const YNode& node, const std::string& where, const std::function<void(const YNode&)>& each) {
  // A key with no items below it was read as an empty scalar and fails here.
  ASSERT_EQ(node.kind, YNode::list) << where;
  EXPECT_FALSE(node.items.empty()) << where;
  for (const YNode& item : node.items) each(item);
}

// Shared by the three manifest checks. Each one copies the map and adds its own fields, so the
// common part must stay unchanged.
const std::map<std::string, TRule> kIdentity = {{"PackageIdentifier", Identifier}, {"PackageVersion", Version},
                                                {"ManifestVersion", ManifestVersion}};

void CheckVersionManifest(const YNode& root) {
  auto fields = kIdentity;
  fields["DefaultLocale"] = Length(2, 20);
  fields["ManifestType"] = OneOf({"version"});
  CheckMap(root, fields, {}, {"PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"},
           "version");
}

void CheckLocaleManifest(const YNode& root) {
  auto fields = kIdentity;
  fields["PackageLocale"] = Length(2, 20);
  fields["Publisher"] = Length(2, 256);
  fields["PackageName"] = Length(2, 256);
  fields["License"] = Length(3, 512);
  fields["ShortDescription"] = Length(3, 256);
  fields["ManifestType"] = OneOf({"defaultLocale"});
  CheckMap(root, fields, {},
           {"PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName", "License",
            "ShortDescription", "ManifestType", "ManifestVersion"},
           "defaultLocale");
}

// Used for the switches at the root of the installer manifest and for those of a single installer.
// None is required, but one that is present must not be empty.
void CheckSwitches(const YNode& node) {
  CheckMap(node,
           {{"Silent", kSwitch}, {"SilentWithProgress", kSwitch}, {"Interactive", kSwitch},
            {"InstallLocation", kSwitch}, {"Log", kSwitch}, {"Upgrade", kSwitch}, {"Custom", Length(1, 2048)}},
           {}, {}, "InstallerSwitches");
}

const TRule kArchitecture = OneOf({"x86", "x64", "arm", "arm64", "neutral"});

void CheckInstaller(const YNode& node) {
  CheckMap(node,
           {{"Architecture", kArchitecture}, {"Scope", OneOf({"user", "machine"})}, {"InstallerUrl", Url},
            {"InstallerSha256", Sha256},
            {"ElevationRequirement", OneOf({"elevationRequired", "elevationProhibited", "elevatesSelf"})}},
           {{"InstallerSwitches", CheckSwitches}}, {"Architecture", "InstallerUrl", "InstallerSha256"}, "Installers[]");
}

void CheckInstallerManifest(const YNode& root) {
  auto fields = kIdentity;
  fields["InstallerType"] = OneOf({"msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa", "portable"});
  fields["UpgradeBehavior"] = OneOf({"install", "uninstallPrevious", "deny"});
  fields["ManifestType"] = OneOf({"installer"});
  // Fields with a structure below them go here rather than into fields, because CheckMap insists
  // that whatever is listed in fields is a scalar.
  std::map<std::string, std::function<void(const YNode&)>> blocks;
  blocks["InstallModes"] = [](const YNode& n) {
    CheckList(n, "InstallModes", [](const YNode& i) {
      EXPECT_TRUE(OneOf({"interactive", "silent", "silentWithProgress"})(i.text)) << i.text;
    });
  };
  blocks["InstallerSwitches"] = CheckSwitches;
  blocks["ExpectedReturnCodes"] = [](const YNode& n) {
    CheckList(n, "ExpectedReturnCodes", [](const YNode& i) {
      CheckMap(i,
               {{"InstallerReturnCode", ReturnCode},
                {"ReturnResponse",
                 OneOf({"packageInUse", "packageInUseByApplication", "installInProgress", "fileInUse",
                        "missingDependency", "diskFull", "insufficientMemory", "invalidParameter", "noNetwork",
                        "contactSupport", "rebootRequiredToFinish", "rebootRequiredForInstall", "rebootInitiated",
                        "cancelledByUser", "alreadyInstalled", "downgrade", "blockedByPolicy",
                        "systemNotSupported", "custom"})},
                {"ReturnResponseUrl", Url}},
               {}, {}, "ExpectedReturnCodes[]");
    });
  };
  blocks["AppsAndFeaturesEntries"] = [](const YNode& n) {
    CheckList(n, "AppsAndFeaturesEntries", [](const YNode& i) {
      CheckMap(i,
               {{"DisplayName", Length(1, 256)}, {"Publisher", Length(1, 256)}, {"DisplayVersion", Length(1, 128)},
                {"ProductCode", Length(1, 255)}, {"UpgradeCode", Length(1, 255)}},
               {}, {}, "AppsAndFeaturesEntries[]");
    });
  };
  blocks["Installers"] = [](const YNode& n) { CheckList(n, "Installers", CheckInstaller); };
  CheckMap(root, fields, blocks, {"PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion"},
           "installer");
}

// ---- a JSON well-formedness check ----------------------------------------------------

struct TJson {
  // A reference, so the text must outlive the reader. Reading s[i] at i == s.size() is defined and
  // gives a zero character, which matches no bracket, quote, colon or comma; text that is cut
  // short is therefore refused.
  const std::string& s;
  size_t i = 0;
  void Blank() {
    while (i < s.size() && isspace((unsigned char)s[i])) ++i;
  }
  bool String() {
    if (s[i] != '"') return false;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
      if ((uint8_t)s[i] < 0x20) return false;
      // The escaped character is stepped over here, so that an escaped quote does not end the
      // string.
      if (s[i] == '\\' && ++i < s.size() && std::string("\"\\/bfnrtu").find(s[i]) == std::string::npos) return false;
    }
    // False when the text ran out before the closing quote; otherwise the cursor moves past that
    // quote.
    return i++ < s.size();
  }
  // Reads one value from the cursor and calls itself for members and elements. On success the
  // cursor stands just behind the value; after a refusal its place means nothing.
  bool Value() {
    Blank();
    if (i >= s.size()) return false;
    if (s[i] == '"') return String();
    if (s[i] == '{' || s[i] == '[') {
      char close = s[i] == '{' ? '}' : ']';
      bool object = close == '}';
      ++i;
      Blank();
      if (s[i] == close) return ++i, true;
      for (;;) {
        Blank();
        if (object && (!String() || (Blank(), s[i++] != ':'))) return false;
        if (!Value()) return false;
        Blank();
        if (s[i] == close) return ++i, true;
        // After a comma the loop demands another member. In "[1,]" Value meets the bracket, finds
        // an empty word and refuses; in an object String refuses the closing brace.
        if (s[i++] != ',') return false;
      }
    }
    size_t start = i;
    while (i < s.size() && (isalnum((unsigned char)s[i]) || s[i] == '-' || s[i] == '.')) ++i;
    std::string word = s.substr(start, i - start);
    return word == "true" || word == "false" || word == "null" ||
           (!word.empty() && (isdigit((unsigned char)word[0]) || word[0] == '-'));
  }
};

bool WellFormedJson(const std::string& text) {
  TJson j{text};
  bool ok = j.Value();
  j.Blank();
  // Reaching the end matters as much as the value: "{} x" starts with a good object but leaves the
  // x unread.
  return ok && j.i == text.size();
}

// ---- the builds -----------------------------------------------------------------------

std::string Sha256Upper(const std::string& bytes) {
  std::string hex = Sha256Hex(bytes);
  std::transform(hex.begin(), hex.end(), hex.begin(), ::toupper);
  return hex;
}

// The tests go through BuildSample, Write and Read in that order: the first makes the setup file,
// the second describes it in the out folder, the third parses a file from there. A later round
// overwrites the setup file of the one before.
struct Manifest : ::testing::Test {
  fs::path dir, setup, out;
  void SetUp() override {
    builder::CaptureTexts();
    dir = builder::ScratchFolder("mkpackage_manifest");
    setup = dir / "sample-setup.exe";
    out = dir / "manifests";
    fs::create_directories(out);
    WriteBytes(dir / "stub.exe", SetupStubBytes(4096, 7));
    WriteBytes(dir / "un.exe", SetupStubBytes(2048, 8));
    WriteBytes(dir / "side.bmp", "BM side");
  }
  void TearDown() override {
    builder::ReleaseTexts();
    // With an error code, remove_all does not throw when a file cannot be deleted, so cleaning up
    // does not fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The sample's script with [GLOBAL] lines added (or, for an empty value, removed).
  void BuildSample(const std::vector<std::pair<std::string, std::string>>& global) {
    std::string script = ReadBytes(fs::path(QV_SOURCE_DIR) / "examples/sample/product.ini.in");
    for (const auto& g : global) {
      // The line feed in front ties the match to the start of a line, so a longer key with the
      // same ending is not hit. The erase then runs from the key through its own line feed: in
      // "\nA=1\n" line is 0, the next feed is at 4, and the 4 characters from 1 go.
      size_t line = script.find("\n" + g.first + "=");
      if (line != std::string::npos) script.erase(line + 1, script.find('\n', line + 1) - line);
      // The new line goes in right below the script's first line, so that line has to be the
      // [GLOBAL] header.
      if (!g.second.empty()) script.insert(script.find("\n") + 1, g.first + "=" + g.second + "\n");
    }
    WriteBytes(dir / "product.ini", script);
    ASSERT_EQ(builder::Run({"build", "--stub", (dir / "stub.exe").string(), "--script", (dir / "product.ini").string(),
                            "--root", QV_SOURCE_DIR "/examples/sample/files", "--out", setup.string(),
                            "--entry", "[UNINSTALLER]=" + (dir / "un.exe").string(),
                            "--entry", "[SIDE]=" + (dir / "side.bmp").string(),
                            "--entry", "[WELCOME]=" + (dir / "side.bmp").string()}),
              0)
        << builder::gErr;
    builder::CaptureTexts();
  }
  int Write(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"manifest", setup.string(), "--out", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return builder::Run(args);
  }
  YNode Read(const std::string& file) { return ReadYaml(ReadBytes(out / file)); }
};

// The installers each Privileges value gives: scope, custom switch, elevation.
TEST_F(Manifest, EachPrivilegesValueGivesItsScopesAndTheFilesFollowTheSchema) {
  struct Case {
    const char* privileges;
    const char* architecture;
    // The order counts, as the installers are compared by position. An empty string stands for a
    // field that must be missing from the manifest.
    std::vector<std::vector<std::string>> installers;  // scope, Custom, ElevationRequirement
    const char* intuneRoot;
    const char* runAs;
  } cases[] = {
      {"", "", {{"machine", "", "elevatesSelf"}}, "HKEY_LOCAL_MACHINE\\\\", "system"},
      {"admin", "", {{"machine", "/ALLUSERS", "elevatesSelf"}}, "HKEY_LOCAL_MACHINE\\\\", "system"},
      {"user", "", {{"user", "/CURRENTUSER", ""}}, "HKEY_CURRENT_USER\\\\", "user"},
      {"choose", "x64", {{"machine", "/ALLUSERS", "elevatesSelf"}, {"user", "/CURRENTUSER", ""}},
       "HKEY_LOCAL_MACHINE\\\\", "system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Privileges=") + c.privileges + " Architecture=" + c.architecture);
    // An empty value removes the key, so the first case shows what a script without Privileges and
    // Architecture gives.
    BuildSample({{"Privileges", c.privileges}, {"Architecture", c.architecture}});
    ASSERT_EQ(Write({"--url", "https://example.com/dl/sample-setup.exe", "--id", "Quav.SampleViewer"}), 0)
        << builder::gErr;
    // Taken from the file just built, because each round writes a different setup.
    const std::string hash = Sha256Upper(ReadBytes(setup));
    EXPECT_NE(builder::gOut.find("hashed " + setup.string() + " ("), std::string::npos) << builder::gOut;
    EXPECT_NE(builder::gOut.find("SHA-256 " + hash), std::string::npos) << builder::gOut;

    CheckVersionManifest(Read("Quav.SampleViewer.yaml"));
    CheckLocaleManifest(Read("Quav.SampleViewer.locale.en-US.yaml"));
    YNode installer = Read("Quav.SampleViewer.installer.yaml");
    CheckInstallerManifest(installer);
    ASSERT_NE(installer.Find("Installers"), nullptr);
    const std::vector<YNode>& list = installer.Find("Installers")->items;
    // Must stop the test on a mismatch: the loop below uses the same index for both lists.
    ASSERT_EQ(list.size(), c.installers.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].Find("Scope")->text, c.installers[i][0]);
      EXPECT_EQ(list[i].Find("Architecture")->text, *c.architecture ? c.architecture : "x86");
      EXPECT_EQ(list[i].Find("InstallerSha256")->text, hash);
      EXPECT_EQ(list[i].Find("InstallerUrl")->text, "https://example.com/dl/sample-setup.exe");
      const YNode* sw = list[i].Find("InstallerSwitches");
      // Without a switches block the custom switch counts as empty, which is what the case without
      // Privileges expects.
      EXPECT_EQ(sw ? sw->Find("Custom")->text : "", c.installers[i][1]);
      const YNode* elevation = list[i].Find("ElevationRequirement");
      EXPECT_EQ(elevation ? elevation->text : "", c.installers[i][2]);
    }
    EXPECT_EQ(installer.Find("PackageVersion")->text, "1.0");
    const YNode* arp = &installer.Find("AppsAndFeaturesEntries")->items.at(0);
    EXPECT_EQ(arp->Find("DisplayName")->text, "Quav Sample Viewer 1.0");
    EXPECT_EQ(arp->Find("ProductCode")->text, "QuavSampleViewer");
    EXPECT_EQ(arp->Find("Publisher")->text, "Quav Samples");

    std::string intune = ReadBytes(out / "Quav.SampleViewer.intune.json");
    EXPECT_TRUE(WellFormedJson(intune)) << intune;
    // The file's text is searched as written, without undoing JSON escapes, so one backslash of
    // the registry path is two in the file and four in this source.
    EXPECT_NE(intune.find(std::string("\"keyPath\": \"") + c.intuneRoot +
                          "SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\QuavSampleViewer\""),
              std::string::npos)
        << intune;
    EXPECT_NE(intune.find(std::string("\"runAsAccount\": \"") + c.runAs + "\""), std::string::npos);
    // The 32-bit view is expected when no architecture is set, the case in which the winget file
    // says x86; for x64 it must be false.
    EXPECT_NE(intune.find(std::string("\"check32BitOn64System\": ") + (*c.architecture ? "false" : "true")),
              std::string::npos);
    EXPECT_NE(intune.find("\"operator\": \"greaterThanOrEqual\",\n    \"detectionValue\": \"1.0\""), std::string::npos);
    std::string install = "\"installCommandLine\": \"\\\"sample-setup.exe\\\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART";
    // Intune gets one command line, so with Privileges=choose it carries the switch of the first
    // installer, /ALLUSERS. With no custom switch the closing quote must follow /NORESTART
    // directly.
    EXPECT_NE(intune.find(install + (c.installers[0][1].empty() ? "\"" : " " + c.installers[0][1] + "\"")),
              std::string::npos)
        << intune;
  }
}

TEST_F(Manifest, SwitchesAndReturnCodesAreTheSetupProgramsOwn) {
  BuildSample({});
  ASSERT_EQ(Write(), 0) << builder::gErr;
  YNode installer = Read("QuavSamples.QuavSampleViewer.installer.yaml");
  const YNode* sw = installer.Find("InstallerSwitches");
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->Find("Silent")->text, "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART");
  EXPECT_EQ(sw->Find("SilentWithProgress")->text, "/SILENT /SUPPRESSMSGBOXES /NORESTART");
  EXPECT_EQ(sw->Find("InstallLocation")->text, "/DIR=\"<INSTALLPATH>\"");
  EXPECT_EQ(sw->Find("Log")->text, "/LOG=\"<LOGPATH>\"");
  std::map<std::string, std::string> codes;
  for (const YNode& c : installer.Find("ExpectedReturnCodes")->items)
    codes[c.Find("InstallerReturnCode")->text] = c.Find("ReturnResponse")->text;
  // Comparing whole maps also catches an extra or a missing code, while the order in the file does
  // not matter.
  EXPECT_EQ(codes, (std::map<std::string, std::string>{{"3010", "rebootRequiredToFinish"},
                                                      {"1641", "rebootInitiated"},
                                                      {"1602", "cancelledByUser"},
                                                      {"1618", "installInProgress"},
                                                      {"1620", "contactSupport"},
                                                      {"1638", "alreadyInstalled"},
                                                      {"1639", "invalidParameter"},
                                                      {"1603", "contactSupport"}}));
  EXPECT_EQ(installer.Find("UpgradeBehavior")->text, "install");
  // Without --url: a placeholder the schema accepts, and a warning; an unsigned file is named.
  EXPECT_TRUE(Url(installer.Find("Installers")->items.at(0).Find("InstallerUrl")->text));
  EXPECT_NE(builder::gErr.find("warning: no --url"), std::string::npos) << builder::gErr;
  EXPECT_NE(builder::gErr.find("is not signed: sign it first, then write the manifests"), std::string::npos);
}

TEST_F(Manifest, WhatTheManifestsCannotSayIsRefused) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> global;
    std::vector<std::string> args;
    // A part of the expected error text, enough to tell this refusal from the others.
    const char* message;
  } cases[] = {
      {{{"Version", ""}}, {}, "the script has no [GLOBAL] Version"},
      {{{"Version", "«@PRODUCTID»"}}, {}, "is expanded at run time"},
      {{{"Publisher", ""}}, {}, "the script has no [GLOBAL] Publisher"},
      {{{"Uninstall", ""}, {"Register", ""}}, {}, "the script has no [GLOBAL] Uninstall"},
      {{}, {"--id", "NoDots"}, "package identifier NoDots: 2 to 8 parts"},
      {{}, {"--id", "Quav.Sample Viewer"}, "package identifier Quav.Sample Viewer"},
      {{}, {"--url", "ftp://example.com/x.exe"}, "--url ftp://example.com/x.exe: expected an http"},
      {{}, {"--frob", "1"}, "unknown option --frob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    BuildSample(c.global);
    EXPECT_EQ(Write(c.args), 1);
    EXPECT_NE(builder::gErr.find(c.message), std::string::npos) << builder::gErr;
  }
  // No refused run may leave a file behind, so the folder made in SetUp must still be empty after
  // all the cases.
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_EQ(builder::Run({"manifest", (dir / "none.exe").string()}), 1);
  // The bare stub exists but has no package appended, so it gets a different refusal from the
  // missing file above.
  EXPECT_EQ(builder::Run({"manifest", (dir / "stub.exe").string()}), 1);
  EXPECT_NE(builder::gErr.find("carries no package"), std::string::npos);
}

}  // namespace
