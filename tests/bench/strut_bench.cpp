// Text costs: TxtReadKey on a 50 KB script, and 10,000 TxtGetTkn calls with
// tknDelete that empty a 10,000-item list. Each figure is set against a plain
// std::string search or edit doing the least work the same answer needs,
// measured in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Strut.h"

namespace {

struct TKey {
  std::string section, key;
};

// 40 sections of 40 keys with values of some length: about 50 KB.
std::string BuildScript(std::vector<TKey>& keys) {
  std::string s;
  for (int sec = 0; sec < 40; ++sec) {
    std::string section = "SECTION" + std::to_string(sec);
    s += "\r\n[" + section + "]\r\n";
    for (int i = 0; i < 40; ++i) {
      std::string key = "Key" + std::to_string(i);
      s += key + "=a value of some length " + std::to_string(sec * 40 + i) + "\r\n";
      keys.push_back({section, key});
    }
  }
  return s;
}

// The same lookup done with std::string::find: the header, then the key line.
std::string PlainRead(const std::string& text, const TKey& k) {
  size_t h = text.find("\n[" + k.section + "]");
  if (h == std::string::npos) return std::string();
  size_t p = text.find("\n" + k.key + "=", h);
  if (p == std::string::npos) return std::string();
  size_t v = p + k.key.size() + 2;
  return text.substr(v, text.find("\r\n", v) - v);
}

template <typename F>
double BestMs(int reps, F f) {
  double best = 1e300;
  for (int rep = 0; rep < reps; ++rep) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (ms < best) best = ms;
  }
  return best;
}

size_t g_sink = 0;  // keeps the work from being optimised away

void BenchReadKey() {
  std::vector<TKey> keys;
  const std::string script = BuildScript(keys);
  const TKey last = keys.back();
  double all = BestMs(5, [&] {
    for (const TKey& k : keys) g_sink += TxtReadKey(script, k.section, k.key).size();
  });
  double allPlain = BestMs(5, [&] {
    for (const TKey& k : keys) g_sink += PlainRead(script, k).size();
  });
  double lastMs = BestMs(5, [&] {
    for (int i = 0; i < 1000; ++i) g_sink += TxtReadKey(script, last.section, last.key).size();
  });
  double lastPlain = BestMs(5, [&] {
    for (int i = 0; i < 1000; ++i) g_sink += PlainRead(script, last).size();
  });
  std::printf("TxtReadKey, %zu-byte script, %zu keys: %.2f us per read (std::string::find %.2f us, ratio %.1f)\n",
              script.size(), keys.size(), all * 1000 / keys.size(), allPlain * 1000 / keys.size(),
              all / allPlain);
  std::printf("TxtReadKey, last key of the script: %.2f us per read (std::string::find %.2f us, ratio %.1f)\n",
              lastMs, lastPlain, lastMs / lastPlain);
}

std::string BuildList(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) {
    if (i) list += ';';
    list += "item" + std::to_string(100000 + i);
  }
  return list;
}

void BenchGetTknDelete() {
  const int n = 10000;
  const std::string full = BuildList(n);
  struct Mode { const char* name; int32_t index; uint32_t flags; };
  const Mode modes[] = {
      {"first item", 0, tknDelete},
      {"last item (tknFromEnd)", 0, tknDelete | tknFromEnd},
  };
  // The least work for taking the first item: find its end, copy it, erase it.
  double plain = BestMs(3, [&] {
    std::string list = full;
    for (int i = 0; i < n; ++i) {
      size_t p = list.find(';');
      g_sink += list.substr(0, p).size();
      list.erase(0, p == std::string::npos ? list.size() : p + 1);
    }
  });
  // The same with the item count that TxtGetTkn answers, by std::count.
  double counted = BestMs(3, [&] {
    std::string list = full;
    for (int i = 0; i < n; ++i) {
      g_sink += (size_t)std::count(list.begin(), list.end(), ';');
      size_t p = list.find(';');
      g_sink += list.substr(0, p).size();
      list.erase(0, p == std::string::npos ? list.size() : p + 1);
    }
  });
  // Splitting the whole list into a span buffer at every call, then deleting.
  double split = BestMs(1, [&] {
    std::string list = full;
    for (int i = 0; i < n; ++i) {
      std::vector<int32_t> spans;
      int32_t items = TxtSplitTkns(list, ";", spans);
      int32_t len = spans[1];
      g_sink += (size_t)items + list.substr(0, (size_t)len).size();
      list.erase(0, items > 1 ? (size_t)len + 1 : list.size());
    }
  });
  std::printf("Peers, %d first items taken off a %d-item list (%zu bytes): find+erase %.1f ms, "
              "std::count+find+erase %.1f ms, span buffer split+erase %.1f ms\n",
              n, n, full.size(), plain, counted, split);
  for (const Mode& m : modes) {
    double ms = BestMs(3, [&] {
      std::string list = full, item;
      for (int i = 0; i < n; ++i) g_sink += TxtGetTkn(list, item, ";", m.index, m.flags);
    });
    std::printf("TxtGetTkn with tknDelete, %d calls, %s: %.1f ms (ratio %.1f to find+erase, %.2f to "
                "std::count+find+erase, %.3f to split+erase)\n",
                n, m.name, ms, ms / plain, ms / counted, ms / split);
  }
  double middle = BestMs(3, [&] {
    std::string list = full, item;
    for (int i = 0; i < n; ++i) g_sink += TxtGetTkn(list, item, ";", (n - i) / 2, tknDelete);
  });
  std::printf("TxtGetTkn with tknDelete, %d calls, middle item: %.1f ms (ratio %.1f to find+erase, "
              "%.2f to std::count+find+erase)\n",
              n, middle, middle / plain, middle / counted);
}
}  // namespace

int main() {
  BenchReadKey();
  BenchGetTknDelete();
  return g_sink == 0;  // never 0: the figures above were computed
}
