// FaultSeam_test: the test seam's reading of its variable.
#include <gtest/gtest.h>

#include "FaultSeam.h"

TEST(FaultSeamParse, TakesRunAndStepAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    bool ok;
    const char* run;
    uint32_t step;
  } cases[] = {
      {"install:1", true, "install", 1},   {"removal:37", true, "removal", 37},
      {"install:999999999", true, "install", 999999999},
      {"install:0", false, "", 0},          {"install:", false, "", 0},
      {":5", false, "", 0},                 {"install", false, "", 0},
      {"install:5x", false, "", 0},         {"install:-5", false, "", 0},
      {"install:9999999999", false, "", 0}, {"", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string run;
    uint32_t step = 0;
    EXPECT_EQ(FaultSeamParse(c.text, run, step), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(run, c.run) << c.text;
      EXPECT_EQ(step, c.step) << c.text;
    }
  }
}
