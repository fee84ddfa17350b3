// The built-in texts where the script reads them: ScriptText's fall-back
// (the script's key wins per key and per language, the section's built-in
// key before [DEFAULT]'s, always expanded, none for [UNINSTALLCMD]), the
// languages a script offers and the one the language dialog preselects.
#include <gtest/gtest.h>

#include "AnsiText.h"
#include "BuiltInTexts.h"
#include "LanguageChoice.h"
#include "Script.h"

namespace {

size_t Lang(const char* code) {
  size_t index = 0;
  EXPECT_TRUE(BuiltInLanguageForCode(code, index)) << code;
  return index;
}

struct TextsInScript : ::testing::Test {
  TSetupContext ctx;
  void Use(const std::string& script, const char* code) {
    SetupUseScript(ctx, Ansi(script));
    SetupUseLanguage(ctx, code);
    SetVariable(ctx, "@PRODUCT", "Acme");
  }
};

TEST_F(TextsInScript, BuiltInWhereTheScriptGivesNoneTheScriptsKeyWinsPerLanguage) {
  const std::string script =
      "[GLOBAL]\r\nInfoVersion=QV10C\r\n[PAGE_INTR]\r\nTitle^IT=Benvenuto\r\n[PAGE_READ]\r\nTitle=Notes\r\n"
      "[DLG_EXIT]\r\nText^DE=Wirklich?\r\n";
  struct Row {
    const char* language;
    const char* section;
    const char* key;
    const char* expected;
  };
  const Row rows[] = {
      // Nothing in the script: the built-in text of the run's language, expanded.
      {"EN", "GLOBAL", "FormTitle", "Acme Setup"},
      {"DE", "GLOBAL", "FormTitle", "Installation von Acme"},
      {"EN", "DLG_EXIT", "Text",
       "The setup is not complete. If you leave now, Acme will not be installed.\r\n\r\nLeave the setup?"},
      // A variant counts for its language only; a plain key for every language.
      {"IT", "PAGE_INTR", "Title", "Benvenuto"},
      {"EN", "PAGE_INTR", "Title", "Welcome"},
      {"DE", "PAGE_READ", "Title", "Notes"},
      {"DE", "DLG_EXIT", "Text", "Wirklich?"},
      // The page's own built-in key, else [DEFAULT]'s.
      {"EN", "PAGE_INST", "BtnNext", "&Install"},
      {"EN", "PAGE_INTR", "BtnNext", "&Next >"},
      {"DE", "PAGE_SEND", "BtnCanc", "&Fertig stellen"},
      // Keys without built-in texts, and the uninstaller's, stay empty.
      {"EN", "PAGE_CPYR", "TextMemo", ""},
      {"EN", "UNINSTALLCMD", "Title", ""},
      {"EN", "GLOBAL", "Product", ""},
  };
  for (const Row& r : rows) {
    Use(script, r.language);
    EXPECT_EQ(ScriptText(ctx, r.section, r.key), r.expected) << r.language << " " << r.section << "." << r.key;
    // Expanded once: the same through the expanding reader.
    EXPECT_EQ(ScriptTextExpanded(ctx, r.section, r.key), r.expected) << r.section << "." << r.key;
  }
}

TEST_F(TextsInScript, ABuiltInTextNamesTheProductAsTheScriptHoldsIt) {
  // A product whose value holds a reference is expanded as script texts are;
  // an undefined reference vanishes.
  Use("[VARIABLES]\r\nEDITION=Pro\r\n", "EN");
  SetVariable(ctx, "@PRODUCT", Ansi("Acme «EDITION»"));
  EXPECT_EQ(ScriptText(ctx, "GLOBAL", "FormTitle"), "Acme Pro Setup");
  SetVariable(ctx, "@PRODUCT", "");
  EXPECT_EQ(ScriptText(ctx, "GLOBAL", "FormTitle"), " Setup");
}

TEST_F(TextsInScript, LanguageChoiceOfTheContext) {
  SetupUseLanguage(ctx, "pt-BR");
  EXPECT_EQ(ctx.suffix, "^pt");
  EXPECT_EQ(ctx.textsLanguage, Lang("PT"));
  // A code no built-in language has: its variants, English texts.
  SetupUseLanguage(ctx, "SV");
  EXPECT_EQ(ctx.suffix, "^SV");
  EXPECT_EQ(ctx.textsLanguage, 0u);
  SetupReadArguments(ctx, "LNG=DE");
  SetupChooseLanguage(ctx);
  EXPECT_EQ(ctx.suffix, "^DE");
  EXPECT_EQ(ctx.textsLanguage, Lang("DE"));
}

std::string Codes(const std::vector<TOfferedLanguage>& offered) {
  std::string s;
  for (const TOfferedLanguage& o : offered) s += o.code + "=" + o.name + ";";
  return s;
}

TEST_F(TextsInScript, OfferedLanguagesFromTheListOrTheVariants) {
  struct Row {
    const char* script;
    const char* expected;
  };
  const Row rows[] = {
      {"[GLOBAL]\r\nLanguages= DE ; EN;de;SV\r\n[PAGE_INTR]\r\nTitle^FR=x\r\n", "DE=Deutsch;EN=English;SV=SV;"},
      {"[GLOBAL]\r\nLanguages=EN\r\n[PAGE_INTR]\r\nTitle^IT=x\r\n", "EN=English;"},
      {"[PAGE_INTR]\r\nTitle^IT=x\r\nText^it = y\r\n[DEFAULT]\r\nBtnNext^DE=z\r\nBtnPrev^EN=w\r\n",
       "EN=English;IT=Italiano;DE=Deutsch;"},
      // No variants; a ^ in a value, a list record or a comment is none.
      {"[PAGE_INTR]\r\nTitle=a^IT=b\r\n[FILES]\r\nList=\r\n\"Name=x^IT=y\r\n; Title^FR=x\r\n", ""},
  };
  for (const Row& r : rows) {
    SetupUseScript(ctx, r.script);
    EXPECT_EQ(Codes(ScriptLanguages(ctx)), r.expected) << r.script;
  }
}

TEST_F(TextsInScript, PreselectionByTheUsersLanguage) {
  auto offer = [](std::vector<const char*> codes) {
    std::vector<TOfferedLanguage> o;
    for (const char* c : codes) o.push_back({c, c});
    return o;
  };
  EXPECT_EQ(PreselectedLanguage(offer({"EN", "DE", "FR"}), 0x0407), 1u);  // de-DE
  EXPECT_EQ(PreselectedLanguage(offer({"EN", "DE", "FR"}), 0x0C07), 1u);  // de-AT: primary German
  EXPECT_EQ(PreselectedLanguage(offer({"DE", "EN", "FR"}), 0x0411), 1u);  // Japanese: English
  EXPECT_EQ(PreselectedLanguage(offer({"DE", "FR"}), 0x0411), 0u);        // nor English: the first
  EXPECT_EQ(PreselectedLanguage(offer({"ZH", "TW"}), 0x0404), 1u);        // zh-TW exactly
  EXPECT_EQ(PreselectedLanguage(offer({"EN", "pt-BR"}), 0x0816), 1u);     // pt-PT: Portuguese
}

}  // namespace
