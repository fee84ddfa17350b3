// The marker switch of the elevated instance.
#include <gtest/gtest.h>

#include "Elevation.h"

TEST(Elevation, MarkerGoesInFrontAndComesOffAgain) {
  for (const char* args : {"", "/S", "/S /D=\"C:\\Program Files\\P\"", "/ELEVATED"}) {
    std::string elevated = ElevatedArguments(args);
    EXPECT_EQ(elevated.rfind("/ELEVATED", 0), 0u) << args;
    EXPECT_TRUE(TakeElevatedMarker(elevated)) << args;
    EXPECT_EQ(elevated, args);
  }
}

TEST(Elevation, OnlyTheWholeLeadingSwitchIsTheMarker) {
  const struct {
    const char* args;
    bool taken;
    const char* rest;
  } cases[] = {
      {"/elevated", true, ""},          {"/ELEVATED   /S", true, "/S"},
      {"/ELEVATEDX", false, "/ELEVATEDX"}, {"/S /ELEVATED", false, "/S /ELEVATED"},
      {" /ELEVATED", false, " /ELEVATED"}, {"/ELEV", false, "/ELEV"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string args = c.args;
    EXPECT_EQ(TakeElevatedMarker(args), c.taken) << c.args;
    EXPECT_EQ(args, c.rest) << c.args;
  }
}
