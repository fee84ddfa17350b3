// Runs the token-list operations on arbitrary lists and delimiters: counts,
// spans and items agree with each other, deleting takes exactly one item,
// adding answers what finding found, and sorting keeps every item.
#include <algorithm>
#include <utility>
#include <vector>

#include "StrutFuzz.h"

namespace {
// Spans arrive as flat start and length pairs, so n items need 2 * n entries: item 1 has its start
// in spans[2] and its length in spans[3].
std::vector<std::string> Items(const std::string& list, const std::string& delim) {
  std::vector<std::string> items;
  std::vector<int32_t> spans;
  int32_t n = TxtSplitTkns(list, delim, spans);
  FuzzCheck(spans.size() == 2 * (size_t)n);
  for (int32_t i = 0; i < n; ++i) {
    int32_t s = spans[2 * i], l = spans[2 * i + 1];
    FuzzCheck(s >= 0 && l >= 0 && (size_t)s + l <= list.size());
    items.push_back(list.substr(s, l));
  }
  return items;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::string delim = in.ConsumeBool() ? std::string(";") : in.ConsumeRandomLengthString(3);
  // The random draw may come back empty, so the operations below always get a delimiter of one to
  // three bytes.
  if (delim.empty()) delim = "\xA7";
  int32_t index = in.ConsumeIntegralInRange<int32_t>(-3, 64);
  // Keeps the low nine bits and bits 16 to 19; the upper group is what TxtCompare gets below as
  // flags >> 16, so 0x00030001 compares with 3.
  uint32_t flags = in.ConsumeIntegral<uint32_t>() & 0x000F01FF;
  std::string text = in.ConsumeRandomLengthString(8);
  std::string list = in.ConsumeRemainingBytesAsString();

  std::vector<std::string> items = Items(list, delim);
  const int32_t n = (int32_t)items.size();
  FuzzCheck(TxtCountTkns(list, delim) == n);

  std::string edited = list, item;
  int32_t count = TxtGetTkn(edited, item, delim, index, flags);
  std::string peek;
  // as_const picks the overload that cannot edit the list: it must answer the full count even when
  // tknDelete is set.
  FuzzCheck(TxtGetTkn(std::as_const(list), peek, delim, index, flags) == n && peek == item);
  if (count < n) {
    FuzzCheck(count == n - 1 && (flags & tknDelete));
    std::vector<std::string> rest = Items(edited, delim);
    if (n == 1) FuzzCheck(edited.empty());
    // (a longer delimiter may form a new occurrence where the pieces meet)
    else if (delim.size() == 1) FuzzCheck((int32_t)rest.size() == n - 1);
  } else {
    // tknDelete may be set here too, since index can lie outside the items; the list must then
    // stay byte for byte the same.
    FuzzCheck(count == n && edited == list);
  }

  int32_t found = TxtFindTkn(list, text, delim, flags);
  FuzzCheck(found >= -1 && found < n);
  if (found >= 0) {
    FuzzCheck(!items[found].empty() && !text.empty());
    FuzzCheck(TxtCompare(items[found].data(), 0, (int32_t)items[found].size(), text.data(),
                         (int32_t)text.size(), flags >> 16).code == cmpEqual);
  }

  std::string added = list;
  bool was = TxtAddTkn(added, text, delim, flags);
  FuzzCheck(was == (found >= 0));

  int32_t seen = 0;
  // The callback's answer is always true, so the walk is never cut short, and tknKeepEmpty makes
  // empty items count towards n.
  TxtEnumTkns(list, delim, flags | tknKeepEmpty, [&](const std::string&, int32_t) { return ++seen > 0; });
  FuzzCheck(seen == n);

  std::string merged = TxtAddTkns({list, text, delim, ";", flags});

  std::string sorted = list;
  TxtSortTkns(sorted, delim, flags);
  // Sorting both sides compares contents and duplicates, not the order TxtSortTkns chose.
  if (delim.size() == 1) {
    std::vector<std::string> a = items, b = Items(sorted, delim);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    FuzzCheck(a == b);
  }
  return 0;
}
