/*
 * Checks that the compiled-in identity is usable and that an engine application created after
 * setting it reports the same values.
 */
#include "App/ClientIdentity.h"

#include "engine/App/Application.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

TEST(ClientIdentityTest, TheBuildGivesAUsableIdentityThatTheEngineTakes) {
  const engine::ApplicationInfo info = hv::ClientApplicationInfo();
  EXPECT_TRUE(engine::ApplicationInfo::IsUsableIdentifier(info.identifier)) << info.identifier;
  EXPECT_FALSE(info.version.empty());
  // The update check compares the build number as a whole number.
  ASSERT_FALSE(info.buildNumber.empty());
  EXPECT_TRUE(std::all_of(info.buildNumber.begin(), info.buildNumber.end(),
                          [](unsigned char c) { return std::isdigit(c) != 0; }))
      << info.buildNumber;

  // The info is process-wide, so the earlier value is kept and put back for tests that run later
  // in this process.
  const engine::ApplicationInfo saved = engine::ApplicationInfo::Current();
  engine::ApplicationInfo::Set(info);
  {
    // The loop lives in its own block, so it starts after Set and is gone before the old info
    // returns.
    engine::testing::TestLoop loop;
    const auto& app = engine::Application::Instance();
    EXPECT_EQ(app.identifier(), info.identifier);
    EXPECT_EQ(app.version(), info.version);
    EXPECT_EQ(app.buildVersion(), info.buildNumber);
  }
  engine::ApplicationInfo::Set(saved);
}

}  // namespace
