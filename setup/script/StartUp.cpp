// script: the start-up steps that set up the script context: the command
// line, the language, the package and its script, the version check.
#include "BuiltInTexts.h"
#include "Elevation.h"
#include "FilesUt.h"
#include "PackScript.h"
#include "Tail.h"
#include "Script.h"

#ifdef _WIN32
#include <windows.h>

#include "TextCodec.h"
#endif

namespace {

// The user-default locale's abbreviated and English language names.
void SystemLanguage(std::string& abbrev, std::string& english) {
  abbrev.clear();
  english.clear();
#ifdef _WIN32
  wchar_t buf[260];
  int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, buf, 260);
  if (n > 0) abbrev = TxtUtf8(buf);
  n = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, buf, 260);
  if (n > 0) english = TxtUtf8(buf);
#endif
}

// The user's UI language; English where there is no system to ask.
uint16_t UiLanguage() {
#ifdef _WIN32
  return (uint16_t)GetUserDefaultUILanguage();
#else
  return 0x0409;
#endif
}

}  // namespace

void SetupReadArguments(TSetupContext& ctx, const std::string& argumentText) {
  // Read before the spaces become field separators: the whole text is one
  // field then, so TEST is found only as the first word.
  ctx.testFlag = ScriptBool(RecordText(argumentText, "TEST"), false);
  ctx.args.clear();
  for (char c : argumentText) {
    if (c == ' ')
      ctx.args += kTxtFieldEnd;
    else
      ctx.args += c;
  }
}

void SetupReadCommandLine(TSetupContext& ctx) {
  std::string program, arguments;
#ifdef _WIN32
  FsSplitOwnCommandLine(program, arguments);
#endif
  ctx.elevatedInstance = TakeElevatedMarker(arguments);
  ctx.argumentText = arguments;
  SetupReadArguments(ctx, arguments);
}

void SetupChooseLanguage(TSetupContext& ctx, const std::string& chosen) {
  std::string letters = RecordText(ctx.args, "LNG");
  if (letters.empty()) letters = chosen;
  if (!letters.empty()) return SetupUseLanguage(ctx, letters);
  SystemLanguage(letters, ctx.languageName);
  ctx.suffix = "^" + TxtCopy(letters, 0, 2);
  ctx.textsLanguage = BuiltInLanguageForLangId(UiLanguage());
}

void SetupUseLanguage(TSetupContext& ctx, const std::string& code) {
  ctx.suffix = "^" + TxtCopy(code, 0, 2);
  ctx.languageName.clear();
  size_t language = 0;
  ctx.textsLanguage = BuiltInLanguageForCode(code, language) ? language : 0;
}

void SetupLoadScriptFrom(TSetupContext& ctx, const std::string& path) {
  // A damaged package is refused as a whole: without a script the version
  // check fails, so nothing of it is installed.
  std::string script;
  if (PackageOpen(ctx.package, path) == openOk &&
      PackageReadScript(ctx.package, script) != readOk) {
    script.clear();
    PackageClose(ctx.package);
  }
  SetupUseScript(ctx, script);
}

void SetupLoadScript(TSetupContext& ctx) { SetupLoadScriptFrom(ctx, TailModulePath()); }

bool ScriptVersionOk(const TSetupContext& ctx) {
  return ScriptText(ctx, "GLOBAL", "InfoVersion") == "QV10C";
}

void SetupSetScriptVariables(TSetupContext& ctx) {
  SetVariable(ctx, "@WIZARDPAGES", ScriptText(ctx, "GLOBAL", "Pages"));
  SetVariable(ctx, "@PRODUCT", ScriptText(ctx, "GLOBAL", "Product"));
  SetVariable(ctx, "@PRODUCTID", ScriptText(ctx, "GLOBAL", "ProductId"));
  SetVariable(ctx, "@INSTSIGN", "QV10C");
  SetVariable(ctx, "@UNINSTKEY", ScriptText(ctx, "GLOBAL", "Uninstall"));
  SetVariable(ctx, "@UNINSTDSP", ScriptText(ctx, "GLOBAL", "Uninstall text"));
}
