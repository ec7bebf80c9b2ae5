// The area scene's stage and its operators' area change: the real area scene against
// the in-process development server (world list, world information, content), with
// the room channel's frames delivered as the server relays them.
#include "App/AppShellTestSupport.h"
#include "App/Scenes/Area/AreaScene.h"
#include "Core/Models/ModelLocator.h"
#include "Core/Presenters/Area/StageScenePresenter.h"
#include "Core/Presenters/Hud/InGameUIController.h"
#include "Core/Repositories/User/UserRepository.h"
#include "Core/Service/Area/IAreaSceneLoader.h"
#include "Core/Socket/RoomChannelTestSupport.h"
#include "View/Scenes/SceneService.h"

#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

namespace hv::testing {
namespace {

class AreaStageTest : public SignedInShellFixture {
 protected:
  AreaStageTest() : SignedInShellFixture("stage-test-token", 7002, "Ren") {}
  void SetUp() override {
    SignedInShellFixture::SetUp();
    ServiceLocator::Add<IRoomChannel>(channel);
  }
  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  static bool Built() {
    auto* builder = Find<AreaBuilder>();
    return builder && builder->IsComplete();
  }
  FakeRoomChannel* channel = new FakeRoomChannel();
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
  const std::string order =
      R"({"ua":200,"uid":1,"time":0,"data":{"areaName":"novim-skyland-tutorial","spawnPointAddress":""}})";
  channel->Deliver(order, 1, 0, /*fromOperator=*/false);  // a player's copy: nothing moves
  engine::testing::RunFrames(10);
  EXPECT_TRUE(old);
  channel->Deliver(order, 1, 0, /*fromOperator=*/true);
  ASSERT_TRUE(RunUntil([&] { return !old && Built(); })) << "the operator's area change did not happen";
  EXPECT_EQ(UserRepository::GetInstance()->CurrentAddress(), Address("novim-skyland-tutorial", ""));
  EXPECT_EQ(ModelLocator::Get<StageModel>()->GetStageState().Value(), StageState::Playing)
      << "the new scene has a stage of its own";
}

}  // namespace
}  // namespace hv::testing
