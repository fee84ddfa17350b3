// TFuncRef: what it refers to is called with the arguments and answers
// through it; an empty one is false.
#include <gtest/gtest.h>

#include <string>

#include "FuncRef.h"

namespace {

int Twice(int v) { return 2 * v; }

int CallWith(TFuncRef<int(int)> f, int v) { return f ? f(v) : -1; }

TEST(FuncRef, CallsFunctionsLambdasAndObjects) {
  EXPECT_EQ(CallWith(Twice, 4), 8);
  EXPECT_EQ(CallWith(&Twice, 5), 10);
  int seen = 0;
  EXPECT_EQ(CallWith([&](int v) { return seen += v; }, 3), 3);
  EXPECT_EQ(CallWith([&](int v) { return seen += v; }, 4), 7);  // the captured state changes
  EXPECT_EQ(seen, 7);
  struct TAdder {
    int base;
    int operator()(int v) const { return base + v; }
  } adder{100};
  EXPECT_EQ(CallWith(adder, 1), 101);
  EXPECT_EQ(CallWith([](int v) { return v - 1; }, 1), 0);  // a lambda without captures
}

TEST(FuncRef, EmptyOnesAreFalse) {
  EXPECT_EQ(CallWith(nullptr, 1), -1);
  EXPECT_EQ(CallWith({}, 1), -1);
  int (*none)(int) = nullptr;
  EXPECT_EQ(CallWith(none, 1), -1);
  EXPECT_FALSE(TFuncRef<void()>());
}

TEST(FuncRef, ReferencesPassThroughUncopied) {
  std::string text = "a";
  auto append = [](std::string& s, const std::string& piece) { s += piece; };
  TFuncRef<void(std::string&, const std::string&)> f = append;
  f(text, "b");
  EXPECT_EQ(text, "ab");
  // A TFuncRef copied refers to the same callable.
  int calls = 0;
  auto count = [&] { ++calls; };
  TFuncRef<void()> a = count;
  TFuncRef<void()> b = a;
  a();
  b();
  EXPECT_EQ(calls, 2);
}

}  // namespace
