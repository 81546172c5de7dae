#pragma once
// The real scans in ../shared/data/real/ are read in place. Where they are
// absent a test that needs them is skipped, except under continuous
// integration (the environment variable CI is set), where their absence is a
// failure: a CI run must not pass by skipping them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#define TORVEL_REQUIRE_REAL_DATA(path)                                                       \
  do {                                                                                       \
    const std::string torvelRealPath_ = (path);                                              \
    if (!std::filesystem::exists(torvelRealPath_)) {                                         \
      if (std::getenv("CI"))                                                                 \
        FAIL() << "CI is set and the real scan is missing: " << torvelRealPath_;             \
      GTEST_SKIP() << "the shared real scans are not here: " << torvelRealPath_;             \
    }                                                                                        \
  } while (0)
