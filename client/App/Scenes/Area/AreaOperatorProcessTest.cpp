// Two hv-client processes in one room of the development server: an operator's scene
// change through the server's operator door moves both. New accounts are held in the
// tutorial world (every area change of theirs is redirected to its default spawn
// point), so the move shows as a new arrival there.
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/Core/ChildProcess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace hv::testing {
namespace {

class AreaOperatorProcessTest : public SessionFixture {
 protected:
  AreaOperatorProcessTest() : SessionFixture(hv::BindCoreServices) {}
  void SetUp() override {
    SessionFixture::SetUp();
    GenerateSampleContent();
  }
  std::string Log(const std::string& name) const {
    std::stringstream text;
    text << std::ifstream(Root() / (name + ".log")).rdbuf();
    return text.str();
  }
  bool Start(engine::ChildProcess& client, const std::string& name) {
    return client.Start({HV_CLIENT_PATH, "--server", Server().BaseUrl(), "--data-dir", (Root() / (name + "-data")).string(),
                         "--cache-dir", (Root() / (name + "-cache")).string(), "--auto-tap", "--user-name", name,
                         "--log-level", "info"},
                        {.outputFile = Root() / (name + ".log")});
  }
  // The room the client's presence went to last, or "".
  std::string Room(const std::string& name) const {
    static constexpr std::string_view mark = "presence in room '";
    const std::string text = Log(name);
    const auto at = text.rfind(mark);
    if (at == std::string::npos) return {};
    const auto from = at + mark.size();
    return text.substr(from, text.find('\'', from) - from);
  }
  template <class Pred>
  static bool WaitFor(Pred done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
  }
};

TEST_F(AreaOperatorProcessTest, AnOperatorsSceneChangeMovesEveryClientOfTheRoom) {
  engine::ChildProcess mika, rin;
  ASSERT_TRUE(Start(mika, "Mika"));
  ASSERT_TRUE(Start(rin, "Rin"));
  // New accounts start in the tutorial world, in one room.
  ASSERT_TRUE(WaitFor([&] { return !Room("Mika").empty() && Room("Mika") == Room("Rin"); }, std::chrono::seconds(90)))
      << Log("Mika") << Log("Rin");
  const std::string room = Room("Mika");
  auto arrivals = [&](const std::string& name) {
    const std::string text = Log(name);
    int count = 0;
    for (auto at = text.find("the player stands at spawn point"); at != std::string::npos;
         at = text.find("the player stands at spawn point", at + 1)) {
      ++count;
    }
    return count;
  };
  ASSERT_TRUE(WaitFor([&] { return arrivals("Mika") == 1 && arrivals("Rin") == 1; }, std::chrono::seconds(30)));
  // A client logs its presence as it sends it: only once each is told of the other has
  // the server taken both into the room.
  const std::string seen = "is in room '" + room + "'";
  ASSERT_TRUE(WaitFor([&] { return Log("Mika").find(seen) != std::string::npos && Log("Rin").find(seen) != std::string::npos; },
                      std::chrono::seconds(30)))
      << Log("Mika") << Log("Rin");

  const std::string record =
      R"({"ua":200,"uid":1,"time":0,"data":{"areaName":")" + room + R"(","spawnPointAddress":"1"}})";
  const auto sent = Http("POST", "/operator/room",
                         nlohmann::json{{"room", room}, {"action", "msg"}, {"uid", 1}, {"data", record}}.dump(),
                         {{"Authorization", "Bearer " + Server().OperatorToken()}, {"Content-Type", "application/json"}});
  ASSERT_EQ(sent.Status(), 200u) << sent.Body();
  EXPECT_EQ(nlohmann::json::parse(sent.Body()).value("sent", 0), 2) << sent.Body();

  EXPECT_TRUE(WaitFor([&] { return arrivals("Mika") == 2 && arrivals("Rin") == 2; }, std::chrono::seconds(60)))
      << Log("Mika") << Log("Rin");
  EXPECT_EQ(mika.Stop(), 0) << Log("Mika");
  EXPECT_EQ(rin.Stop(), 0) << Log("Rin");
}

}  // namespace
}  // namespace hv::testing
