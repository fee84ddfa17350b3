// Token lists: items between the non-overlapping occurrences of a delimiter.
//
// Single-item operations walk the list by position (count the delimiters, then
// step to the wanted item, from the nearer end for a one-byte delimiter)
// instead of building the whole span array, so that taking items off a long
// list one by one costs one quick pass per call.
#include <algorithm>
#include <cstring>

#include "Strut.h"
#include "Strut_ByteScan.h"

namespace {
const size_t npos = std::string::npos;

// The next delimiter at or after from, or npos; an empty delimiter never occurs.
size_t NextDelim(const std::string& list, const std::string& delim, size_t from) {
  if (delim.empty() || from > list.size()) return npos;
  return list.find(delim, from);
}

// Walks the items first to last: start and end of the current item.
struct TTknCursor {
  const std::string& list;
  const std::string& delim;
  size_t start = 0;
  size_t end = 0;
  bool last = false;
  TTknCursor(const std::string& l, const std::string& d) : list(l), delim(d) { Find(); }
  void Find() {
    size_t p = NextDelim(list, delim, start);
    last = p == npos;
    end = last ? list.size() : p;
  }
  // Moves to the next item; false when the current one was the last.
  bool Next() {
    if (last) return false;
    start = end + delim.size();
    Find();
    return true;
  }
  int32_t Start() const { return (int32_t)start; }
  int32_t Length() const { return (int32_t)(end - start); }
};

// Compares item [s, e) of the list with text under compare flags.
int32_t CompareItem(const std::string& list, int32_t s, int32_t e, const std::string& text,
                    uint32_t cmpFlags) {
  return TxtCompare(list.data(), s, e, text.data(), (int32_t)text.size(), cmpFlags).code;
}

// Resolves an index by tknFromEnd and tknClamp; -1 when it names no item.
int32_t ResolveIndex(int32_t index, int32_t count, uint32_t flags) {
  int64_t i = index;
  if (flags & tknFromEnd) i = (int64_t)count - 1 - i;
  if (flags & tknClamp) i = i < 0 ? 0 : (i > count - 1 ? count - 1 : i);
  return (i < 0 || i >= count) ? -1 : (int32_t)i;
}

// Span of item index (0 <= index < count) by walking the items.
void WalkToItem(const std::string& list, const std::string& delim, int32_t index, size_t& start,
                size_t& end) {
  TTknCursor c(list, delim);
  for (int32_t k = 0; k < index && c.Next(); ++k) {
  }
  start = c.start;
  end = c.end;
}

// Span of item index (0 <= index < count). A one-byte delimiter cannot
// overlap itself, so its occurrences may be counted from either end.
void ItemSpan(const std::string& list, const std::string& delim, int32_t index, int32_t count,
              size_t& start, size_t& end) {
  if (delim.size() != 1) {
    WalkToItem(list, delim, index, start, end);
    return;
  }
  const char* p = list.data();
  const size_t n = list.size();
  const char c = delim[0];
  // Item index lies between delimiters index - 1 and index.
  if (index <= (count - 1) / 2) {
    start = index == 0 ? 0 : ByteNth(p, n, c, index - 1) + 1;
    const void* d = std::memchr(p + start, c, n - start);
    end = d ? (size_t)(static_cast<const char*>(d) - p) : n;
  } else {
    end = index == count - 1 ? n : ByteNthFromEnd(p, n, c, count - 2 - index);
    start = index == 0 ? 0 : ByteNthFromEnd(p, end, c, 0) + 1;
  }
}

// Removes item index with one delimiter: the one after it, for the last item
// the one before it. Answers the new item count.
int32_t DeleteItem(std::string& list, const std::string& delim, int32_t index, int32_t count,
                   size_t start, size_t end) {
  if (count <= 1) {
    list.clear();
    return 0;
  }
  if (index < count - 1) {
    list.erase(start, end - start + delim.size());
  } else {
    list.erase(start - delim.size());
  }
  return count - 1;
}

int32_t GetTkn(const std::string& list, std::string* editable, std::string& item,
               const std::string& delim, int32_t index, uint32_t flags) {
  int32_t count = TxtCountTkns(list, delim);
  int32_t i = ResolveIndex(index, count, flags);
  if (i < 0) {
    item.clear();
    return count;
  }
  size_t s, e;
  ItemSpan(list, delim, i, count, s, e);
  std::string found = list.substr(s, e - s);
  if (editable && (flags & tknDelete)) count = DeleteItem(*editable, delim, i, count, s, e);
  item.swap(found);
  return count;
}
}  // namespace

int32_t TxtSplitTkns(const std::string& list, const std::string& delim, std::vector<int32_t>& spans) {
  spans.clear();
  int32_t count = 0;
  TTknCursor c(list, delim);
  do {
    spans.push_back(c.Start());
    spans.push_back(c.Length());
    ++count;
  } while (c.Next());
  return count;
}

int32_t TxtCountTkns(const std::string& list, const std::string& delim) {
  if (delim.size() == 1) return (int32_t)ByteCount(list.data(), list.size(), delim[0]) + 1;
  int32_t count = 1;
  for (size_t p = NextDelim(list, delim, 0); p != npos; p = NextDelim(list, delim, p + delim.size()))
    ++count;
  return count;
}

int32_t TxtGetTkn(std::string& list, std::string& item, const std::string& delim, int32_t index,
                  uint32_t flags) {
  return GetTkn(list, &list, item, delim, index, flags);
}

int32_t TxtGetTkn(const std::string& list, std::string& item, const std::string& delim,
                  int32_t index, uint32_t flags) {
  return GetTkn(list, nullptr, item, delim, index, flags);
}

int32_t TxtFindTkn(const std::string& list, const std::string& text, const std::string& delim,
                   uint32_t flags) {
  if (text.empty()) return -1;
  TTknCursor c(list, delim);
  int32_t index = 0;
  do {
    if (c.end > c.start &&
        CompareItem(list, c.Start(), (int32_t)c.end, text, flags >> 16) == cmpEqual)
      return index;
    ++index;
  } while (c.Next());
  return -1;
}

bool TxtAddTkn(std::string& list, const std::string& text, const std::string& delim,
               uint32_t flags) {
  int32_t index = TxtFindTkn(list, text, delim, flags);
  bool found = index >= 0;
  if (found && (flags & (tknRemove | tknMove))) {
    std::string removed;
    TxtGetTkn(list, removed, delim, index, tknDelete);
  }
  if ((flags & tknRemove) || (found && !(flags & tknMove))) return found;
  if (list.empty()) {
    list = text;
  } else if (flags & tknAppend) {
    list += delim;
    list += text;
  } else {
    list.insert(0, delim);
    list.insert(0, text);
  }
  return found;
}

bool TxtSetTkn(std::string& list, const std::string& text, const std::string& delim, bool present,
               uint32_t flags) {
  return TxtAddTkn(list, text, delim, present ? (flags & ~(uint32_t)tknRemove) : (flags | tknRemove));
}

namespace {
// Last to first: the items are found left to right first, then walked backward.
void EnumBackward(const std::string& list, const std::string& delim, uint32_t flags,
                  TTxtEnumTkn callback) {
  std::vector<int32_t> spans;
  int32_t count = TxtSplitTkns(list, delim, spans);
  for (int32_t i = count - 1; i >= 0; --i) {
    int32_t len = spans[(size_t)(2 * i + 1)];
    if (len == 0 && !(flags & tknKeepEmpty)) continue;
    if (!callback(list.substr((size_t)spans[(size_t)(2 * i)], (size_t)len), i)) break;
  }
}
}  // namespace

void TxtEnumTkns(const std::string& list, const std::string& delim, uint32_t flags,
                 TTxtEnumTkn callback) {
  if (!callback) return;
  if (flags & tknFromEnd) {
    EnumBackward(list, delim, flags, callback);
    return;
  }
  TTknCursor c(list, delim);
  int32_t index = 0;
  do {
    if ((c.end > c.start || (flags & tknKeepEmpty)) &&
        !callback(list.substr(c.start, c.end - c.start), index))
      return;
    ++index;
  } while (c.Next());
}

std::vector<std::string> TxtTrimmedTkns(const std::string& list, const std::string& delim) {
  std::vector<std::string> items;
  TxtEnumTkns(list, delim, 0, [&](const std::string& item, int32_t) {
    std::string trimmed = item;
    TxtTrimSpaces(trimmed);
    if (!trimmed.empty()) items.push_back(std::move(trimmed));
    return true;
  });
  return items;
}

std::string TxtAddTkns(const TTxtAddTkns& add) {
  std::string list = add.list;
  TxtEnumTkns(add.source, add.sourceDelim, 0, [&](const std::string& item, int32_t) {
    TxtAddTkn(list, item, add.listDelim, add.flags);
    return true;
  });
  return list;
}

void TxtSortTkns(std::string& list, const std::string& delim, uint32_t flags) {
  std::vector<int32_t> spans;
  int32_t count = TxtSplitTkns(list, delim, spans);
  // Exchange sort over the (start, length) pairs; the texts move only at the end.
  uint32_t cmpFlags = flags >> 16;
  int32_t swapWhen = (flags & tknDescending) ? cmpLess : cmpGreater;
  for (int32_t i = 0; i < count; ++i) {
    for (int32_t j = i + 1; j < count; ++j) {
      int32_t si = spans[(size_t)(2 * i)], li = spans[(size_t)(2 * i + 1)];
      int32_t sj = spans[(size_t)(2 * j)], lj = spans[(size_t)(2 * j + 1)];
      if (TxtCompare(list.data(), si, si + li, list.data() + sj, lj, cmpFlags).code != swapWhen)
        continue;
      std::swap(spans[(size_t)(2 * i)], spans[(size_t)(2 * j)]);
      std::swap(spans[(size_t)(2 * i + 1)], spans[(size_t)(2 * j + 1)]);
    }
  }
  std::string sorted;
  sorted.reserve(list.size());
  for (int32_t i = 0; i < count; ++i) {
    if (i) sorted += delim;
    sorted.append(list, (size_t)spans[(size_t)(2 * i)], (size_t)spans[(size_t)(2 * i + 1)]);
  }
  list.swap(sorted);
}
