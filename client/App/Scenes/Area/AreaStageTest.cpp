// The area scene's stage and its operators' area change, end to end: the real area
// scene against the in-process development server, an operator's ForceSceneChange
// sent through the server's operator door.
#include "App/AppShellTestSupport.h"
#include "App/Scenes/Area/AreaScene.h"
#include "Core/Models/ModelLocator.h"
#include "Core/Presenters/Area/StageScenePresenter.h"
#include "Core/Presenters/Hud/InGameUIController.h"
#include "Core/Repositories/UserRepository.h"
#include "Core/Service/Area/IAreaSceneLoader.h"
#include "View/Scenes/SceneService.h"

#include "engine/Scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace hv::testing {
namespace {

constexpr const char* kToken = "stage-test-token";

class AreaStageTest : public AppShellFixture {
 protected:
  // An account that has done the tutorial, so the plaza is not redirected.
  void ConfigureServer(devserver::DevServerOptions& options) override {
    WriteFile(options.dataDirectory / "accounts.json",
              std::string(R"({"users": [{"atoken": ")") + kToken +
                  R"(", "userId": 7002, "userName": "Ren", "completedTutorialIds": ["t1"]}]})");
  }
  void SetUp() override {
    AppShellFixture::SetUp();
    UserRepository::Init();
    ApiParameter::SetValue(ApiParameter::AtokenKey, kToken);
  }
  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  static bool Built() {
    auto* builder = Find<AreaBuilder>();
    return builder && builder->IsComplete();
  }
  // Posts the record to the room through the operator door until a member gets it.
  void SendAsOperator(const std::string& room, const std::string& record) {
    const nlohmann::json body{{"room", room}, {"action", "msg"}, {"uid", 1}, {"data", record}};
    ASSERT_TRUE(RunUntil([&] {
      const auto sent = Http("POST", "/operator/room", body.dump(), {{"Authorization", "Bearer " + Server().OperatorToken()}});
      return sent.Status() == 200u && nlohmann::json::parse(sent.Body()).value("sent", 0) > 0;
    })) << "nobody joined the room";
  }
};

TEST_F(AreaStageTest, TheAreaScenePlaysItsStageAndAnOperatorMovesTheRoomToAnotherArea) {
  auto entering = ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(
      std::make_shared<const Address>(std::string("novim-skyland"), std::string()), std::nullopt);
  ASSERT_TRUE(RunUntil([&] { return entering.IsCompleted() && Built(); }));
  entering.Result();

  auto* presenter = Find<StageScenePresenter>();
  ASSERT_NE(presenter, nullptr);
  EXPECT_EQ(ServiceLocator::Get<SceneService>()->FindSceneScript(presenter->Scene()), presenter)
      << "the scene's transitions go to the stage presenter";
  EXPECT_EQ(ModelLocator::Get<StageModel>()->GetStageState().Value(), StageState::Playing);
  ASSERT_NE(Find<InGameUIController>(), nullptr);

  engine::Ref<StageScenePresenter> old(presenter);
  SendAsOperator("novim-skyland",
                 R"({"ua":200,"uid":1,"time":0,"data":{"areaName":"novim-skyland-tutorial","spawnPointAddress":""}})");
  ASSERT_TRUE(RunUntil([&] { return !old && Built(); })) << "the operator's area change did not happen";
  EXPECT_EQ(UserRepository::GetInstance()->CurrentAddress(), Address("novim-skyland-tutorial", ""));
  EXPECT_EQ(ModelLocator::Get<StageModel>()->GetStageState().Value(), StageState::Playing)
      << "the new scene has a stage of its own";
}

}  // namespace
}  // namespace hv::testing
