// The hv-client executable against the development server, one process per launch
// with the same data directory: the first launch signs a new device up, the second
// signs in with the stored token and goes straight to the world's door.

#include "Core/Service/User/SessionTestSupport.h"

#include "engine/Core/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace hv::testing {
namespace {

class ClientProcessTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    GenerateSampleContent();
  }

  static std::string ReadLog(const std::filesystem::path& log) {
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    return text.str();
  }

  // Launches the client until the server has seen `worldEntries` world-entry requests
  // in all and the client waits at the world's door with its fade done, then stops it
  // with SIGTERM;
  // returns the launch's log.
  std::string LaunchUntilWorldEntry(int worldEntries, const std::string& logName) {
    const auto log = Root() / logName;
    engine::ChildProcess client;
    EXPECT_TRUE(client.Start({HV_CLIENT_PATH, "--server", Server().BaseUrl(), "--data-dir", (Root() / "client").string(),
                              "--auto-tap", "--user-name", "Mika", "--log-level", "info"},
                             {.outputFile = log}));
    // Wall clock: a sanitised build needs a few seconds for the whole start-up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto arrived = [&] {
      if (CountOf("WorldInfoRequest") < worldEntries) return false;
      const std::string text = ReadLog(log);
      return text.find("waiting for world loading") != std::string::npos &&
             text.find("scene Tutorial entered") != std::string::npos;
    };
    while (!arrived() && std::chrono::steady_clock::now() < end && client.Running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(CountOf("WorldInfoRequest"), worldEntries) << "launch " << logName;
    const int status = client.Stop();
    const std::string text = ReadLog(log);
    EXPECT_EQ(status, 0) << "the client quits cleanly on SIGTERM; its log:\n" << text;
    return text;
  }
};

TEST_F(ClientProcessTest, ASecondLaunchSignsInWithTheStoredTokenAndGoesStraightToTheWorld) {
  const std::string first = LaunchUntilWorldEntry(1, "first.log");
  EXPECT_NE(first.find("scene SignUp started"), std::string::npos) << first;
  EXPECT_NE(first.find("naming the account 'Mika'"), std::string::npos) << first;
  EXPECT_EQ(CountOf("UserSignupRequest"), 1);
  const std::string token = LastData("WorldInfoRequest")["basic"]["atoken"];
  EXPECT_FALSE(token.empty());

  const std::string second = LaunchUntilWorldEntry(2, "second.log");
  EXPECT_EQ(second.find("scene SignUp started"), std::string::npos) << second;
  EXPECT_NE(second.find("scene Title started"), std::string::npos) << second;
  EXPECT_NE(second.find("hv-client: signal"), std::string::npos) << second;
  EXPECT_EQ(CountOf("UserSignupRequest"), 1) << "no second sign-up";
  // The world entry of the second launch carries the token the sign-up gave.
  EXPECT_EQ(LastData("WorldInfoRequest")["basic"]["atoken"], token);
}

}  // namespace
}  // namespace hv::testing
