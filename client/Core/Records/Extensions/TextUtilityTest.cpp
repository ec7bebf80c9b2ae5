#include "Core/Records/Extensions/TextUtility.h"

#include <gtest/gtest.h>

namespace {

TEST(TextUtilityTest, FormatsRemainingTimeAsAClock) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  const Case cases[] = {{0, "00:00"},      {125, "02:05"},        {3599, "59:59"},
                        {3600, "1:00:00"}, {90061, "25:01:01"},   {-5, "00:-05"}};
  for (const auto& c : cases) EXPECT_EQ(hv::TextUtility::SecondToTimeString(c.seconds), c.text) << c.seconds;
}

}  // namespace
