/*
 * Checks how the share text is composed, through a recording fake, and what the default desktop
 * implementation logs, through a temporary log sink. Both tests get the service from the locator.
 */
#include "Base/Native/NativeService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/Native/NativeServiceImplFake.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using hv::NativeService;
using hv::ServiceLocator;

class NativeServiceTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(NativeServiceTest, HashTagsFollowTheTextAndEmptyTagsAreSkipped) {
  struct Case {
    std::optional<std::string> text;
    std::vector<std::string> tags;
    std::optional<std::string> shared;
  };
  // Covers the line between no text and empty text: no tags pass either one through unchanged,
  // while a list holding just an empty tag turns no text into "".
  const std::vector<Case> cases = {
      {"Look", {"one", "", "three"}, "Look #one #three"},
      {std::nullopt, {"solo"}, "#solo"},
      {"", {"", "b"}, "#b"},
      {std::nullopt, {}, std::nullopt},
      {"", {}, ""},
      {"as is ", {}, "as is "},
      {std::nullopt, {""}, ""},
  };
  auto* native = ServiceLocator::Get<NativeService>();
  auto fake = std::make_unique<hv::NativeServiceImplFake>();
  // Taken before the move, because the service owns the fake afterwards; the vector itself stays
  // where it is.
  auto* shares = &fake->shares;
  native->SetImpl(std::move(fake));
  for (const Case& c : cases) {
    native->Share(c.text, "https://example.test/w", "/data/shot.png", c.tags);
    ASSERT_FALSE(shares->empty());
    EXPECT_EQ(shares->back().text, c.shared) << c.text.value_or("<none>");
    EXPECT_EQ(shares->back().url, "https://example.test/w");
    EXPECT_EQ(shares->back().imagePath, "/data/shot.png");
  }
}

TEST_F(NativeServiceTest, TheDesktopShareGoesToTheLog) {
  std::vector<std::string> lines;
  const int sink = engine::Debug::AddSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  ServiceLocator::Get<NativeService>()->Share("Come by", std::nullopt, std::nullopt, {"world"});
  // The sink refers to the local lines, so it must be gone before the test returns.
  engine::Debug::RemoveSink(sink);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Come by #world\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("url none"), std::string::npos) << lines[0];
}

}  // namespace
