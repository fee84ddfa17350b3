// Lays out and draws a 20 KB text block with the toolkit's engine and with
// DrawTextA (same font, same rectangle, word-wrapped) and prints the times and
// their ratio.
#include <windows.h>

#include <cstdio>
#include <string>

#include "BenchClock.h"
#include "DCTxtOut.h"
#include "DibCanvas.h"

namespace {

// The fixed seed makes each run build the same text, so times from separate runs compare like with
// like.
std::string SampleText(size_t bytes) {
  static const char* const words[] = {
      "Setup", "will", "install", "the", "program", "into", "following", "folder.",
      "To", "continue,", "click", "Next.", "If", "you", "would", "like", "to", "select",
      "a", "different", "location,", "Browse.", "Internationalisation", "of", "licence", "texts"};
  std::string s;
  unsigned seed = 12345;
  while (s.size() < bytes) {
    // Unsigned arithmetic wraps on overflow, which the generator relies on. The picks below use
    // higher bits because the lowest bits of such a sequence repeat after few steps.
    seed = seed * 1103515245u + 12345u;
    s += words[(seed >> 16) % (sizeof words / sizeof *words)];
    s += ((seed >> 8) % 23 == 0) ? "\r\n" : " ";
  }
  // The loop can overshoot by part of a word or separator; this cuts to the exact size, perhaps
  // mid-word.
  s.resize(bytes);
  return s;
}

// Best of five runs, in milliseconds per call.
template <class F>
double Time(F f, int n) {
  // The flush counts inside the timed run, so GDI calls still batched are paid for; 1e3 turns
  // seconds into milliseconds.
  return bench::BestPerCall(f, n, [] { GdiFlush(); }) * 1e3;
}

}  // namespace

int main() {
  const std::string text = SampleText(20 * 1024);
  TDibCanvas canvas(640, 4000, 0xFFFFFF);
  HDC dc = canvas.dc();
  HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  RECT rect = {10, 10, 630, 3990};

  TTextMeasure m;
  RenderText(text, -1, 0, &rect, &m, 0, dc);
  // DT_CALCRECT writes the measured size into its rectangle, so it gets a copy and rect stays 620
  // by 3980 for the timed runs.
  RECT calc = rect;
  DrawTextA(dc, text.data(), (int)text.size(), &calc, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);

  const int n = 20;
  double engineDraw = Time([&] { RenderText(text, -1, 0, &rect, nullptr, tfDraw | tfNoLineBack, dc); }, n);
  double systemDraw = Time([&] {
    RECT r = rect;
    DrawTextA(dc, text.data(), (int)text.size(), &r, DT_WORDBREAK | DT_NOPREFIX);
  }, n);
  double engineMeasure = Time([&] { RenderText(text, -1, 0, &rect, &m, 0, dc); }, n);
  double systemMeasure = Time([&] {
    // A fresh copy each call, or later calls would wrap to the width an earlier one wrote back.
    RECT r = rect;
    DrawTextA(dc, text.data(), (int)text.size(), &r, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  }, n);

  std::printf("text_wbench: %u bytes, %d lines (DrawTextA %ld px high, engine %d px)\n",
              (unsigned)text.size(), m.lines, (long)(calc.bottom - calc.top), m.height);
  std::printf("text_wbench: lay out and draw: engine %.3f ms, DrawTextA %.3f ms, ratio %.2f (target <= 2)\n",
              engineDraw, systemDraw, engineDraw / systemDraw);
  std::printf("text_wbench: lay out only:     engine %.3f ms, DrawTextA %.3f ms, ratio %.2f\n",
              engineMeasure, systemMeasure, engineMeasure / systemMeasure);
  // The font must leave the DC before it is deleted.
  SelectObject(dc, oldFont);
  DeleteObject(font);
  return 0;
}
