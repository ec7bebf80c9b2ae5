/*
 * Runs the presenter with recording fakes for the area loader and the present box, and with the
 * notification service taken from the service locator. JSON messages become banners, the test
 * calls the banners' actions as a tap would, and the fakes then show which requests got through.
 */
#include "Core/UI/Notification/QKNotificationActionsPresenter.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/Services/Reward/IPresentBoxDialog.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

// Notes each requested world id and finishes at once without loading anything; an address without
// an area name is noted as an empty string.
struct Loads final : IAreaSceneLoader {
  std::vector<std::string> worlds;
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address> address, std::optional<std::string>) override {
    worlds.push_back(address->areaName.value_or(""));
    co_return;
  }
};

// Counts the openings, so that repeated requests can be told from a single one.
struct Boxes final : IPresentBoxDialog {
  int opened = 0;
  void Open() override { ++opened; }
};

TEST(QKNotificationActionsPresenterTest, TheBannersActionsOpenThePresentBoxAndJumpOnlyToWellFormedWorlds) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  StandInLocalizationService::Install();
  auto* loads = new Loads;
  auto* boxes = new Boxes;
  ServiceLocator::Add<IAreaSceneLoader>(loads);
  ServiceLocator::Add<IPresentBoxDialog>(boxes);
  auto world = std::make_shared<proto::WorldInfoResponse>();
  // This is the user's current world, which is why the same id leads to no load below although it
  // is well-formed.
  world->mutable_info()->set_worldid("novim-skyland");
  ServiceLocator::Get<AreaInformationRecords>()->latestWorldInfo.SetValue(world);
  engine::SceneObject::Create("Banner")->AddComponent<QKNotificationActionsPresenter>()->Construct(
      ServiceLocator::Get<QKNotificationService>(), boxes, loads);
  // One frame lets OnStart subscribe to the service's streams before any action runs.
  engine::testing::RunFrames(1);

  auto* service = ServiceLocator::Get<QKNotificationService>();
  std::vector<QKNotificationData> banners;
  auto watching = service->OnDefaultNotificationReceived().Subscribe([&](const QKNotificationData& d) { banners.push_back(d); });
  // Another world, the current world, a path, a name with a space and an empty id: only the first
  // may reach the loader.
  for (const char* id : {"novim-bomb", "novim-skyland", "../novim-bomb", "novim bomb", ""}) {
    service->OnReceiveMessage(std::string(R"({"isNotificationDisplay":true,"localizeKey":{"inGameActionButton":"A"},)") +
                                  R"("battleHelpRequest":{"worldId":")" + id + R"("}})",
                              NotificationSource::WebSocket);
  }
  // A refused world id does not suppress its banner, so all five messages must arrive.
  ASSERT_EQ(banners.size(), 5u);
  for (auto& banner : banners) {
    // A banner may carry no action, so an empty one is skipped rather than called.
    if (banner.OnClickAction) banner.OnClickAction();
  }
  EXPECT_EQ(loads->worlds, std::vector<std::string>{"novim-bomb"});
  // Even a request that reaches the presenter some other way is held to the form.
  EXPECT_FALSE(QKNotificationActionsPresenter::JumpToOtherWorld(*loads, "../../etc"));
  // The refused call must leave the list at its one earlier entry.
  EXPECT_EQ(loads->worlds.size(), 1u);

  service->OpenPresentBoxDialog();
  service->OpenPresentBoxDialog();
  // Two requests mean two openings; they are not merged.
  EXPECT_EQ(boxes->opened, 2);
  // The subscriber writes to the local `banners` by reference, so it is ended while the vector
  // still exists.
  watching.Dispose();
}

}  // namespace
}  // namespace hv
