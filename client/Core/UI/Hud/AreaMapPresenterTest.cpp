/*
 * Runs the area map from the world listing through the built cells to a tap that changes the
 * current address. The area loader is replaced by a recorder, so the requested area can be checked
 * without loading a scene.
 */
#include "Core/UI/CoreServiceBindings.h"
#include "Core/UI/Hud/AreaMapPresenter.h"

#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/World/Area/IWorldListService.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Keeps a copy of each requested address and completes at once, so the awaiting presenter is never
// held up.
struct RecordingAreaLoader final : IAreaSceneLoader {
  std::vector<Address> changes;
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address> address, std::optional<std::string>) override {
    changes.push_back(*address);
    return engine::CompletedTask();
  }
};

class AreaMapPresenterTest : public testing::SessionFixture {
 protected:
  AreaMapPresenterTest() : SessionFixture(hv::BindCoreServices) {}
  // The recorder is registered before the test asks the locator for a loader, so the presenter
  // receives this same object.
  void SetUp() override {
    SessionFixture::SetUp();
    loader = new RecordingAreaLoader();
    ServiceLocator::Add<IAreaSceneLoader>(loader);
    SignUp("Walker");
  }
  RecordingAreaLoader* loader = nullptr;
};

TEST_F(AreaMapPresenterTest, TheMapListsTheServersWorldsAndACellEntersItsWorld) {
  auto worlds = Await(ServiceLocator::Get<IWorldListService>()->GetWorldsAsync({}));
  // The two plazas, the three lobby games, the kunai range, the raid arena, the creative world
  // and the media gallery.
  ASSERT_EQ(worlds.size(), 9u);
  EXPECT_EQ(worlds[0].worldId, "novim-skyland");
  // One id from the list and one outside it cover both answers of the lookup.
  EXPECT_TRUE(Await(ServiceLocator::Get<IWorldListService>()->IsKnownAreaAsync("novim-skyland-tutorial", {})));
  EXPECT_FALSE(Await(ServiceLocator::Get<IWorldListService>()->IsKnownAreaAsync("nowhere", {})));

  // The tap below goes through the UI, so the canvas gets a raycaster and the button a target
  // graphic to be hit.
  auto* canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasRaycaster>();
  auto* list = engine::SceneObject::Create<engine::RectTransform>("List", canvas);
  auto* cellObject = engine::SceneObject::Create<engine::RectTransform>("Cell", canvas);
  // The template stays inactive so that it does not act as a cell itself; the presenter activates
  // each clone.
  cellObject->SetActive(false);
  engine::RectTransform::Of(cellObject)->SetSizeDelta({400, 100});
  auto* button = cellObject->AddComponent<engine::Button>();
  button->SetTargetGraphic(cellObject->AddComponent<engine::Image>());
  auto* label = engine::SceneObject::Create<engine::RectTransform>("Id", cellObject)->AddComponent<engine::Label>();
  // Keeps the label from taking the hit meant for the button's image beneath it.
  label->SetRaycastTarget(false);
  auto* cellTemplate = cellObject->AddComponent<AreaMapCell>();
  // These references serve the template alone: AreaMapCell's copy leaves them out, and each clone
  // looks up its own button and label in SetData.
  cellTemplate->SetWidgets(button, label);
  auto* spinner = engine::SceneObject::Create<engine::RectTransform>("Spinner", canvas);
  auto* loading = spinner->AddComponent<LoadingImage>();
  loading->SetLoadingImage(&spinner->transform());
  auto* map = canvas->AddComponent<AreaMapPresenter>();
  map->SetCellTemplate(cellTemplate, list);
  map->SetLoadingImage(loading);
  // Construct is called by hand here and has to come before the first frame, when OnStart uses the
  // world list.
  map->Construct(ServiceLocator::Get<IWorldListService>(), ServiceLocator::Get<IAreaSceneLoader>());

  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return map->Cells().size() == 9; }));
  std::vector<std::string> labels;
  for (const auto& cell : map->Cells()) {
    labels.push_back(cell->object().transform().Find("Id")->owner()->GetComponent<engine::Label>()->text());
  }
  // Comparing whole vectors checks the order of the cells as well as their ids.
  EXPECT_EQ(labels, (std::vector<std::string>{"novim-skyland", "novim-skyland-tutorial", "novim-bomb", "novim-run",
                                              "novim-sheep", "novim-kunai", "novim-raid", "novim-craft",
                                              "novim-media"}));
  // The spinner is hidden in the same uninterrupted stretch that adds the cells, so once nine are
  // seen it must already be off.
  EXPECT_FALSE(spinner->IsActiveSelf());

  // This entry is a marker: if entering through the map used up or cleared the route, the pop
  // below would not return it.
  ServiceLocator::Get<UserRepositorySlot>()->current->PushAccessRoute(Address("novim-skyland", "gate"));
  engine::UiTestDriver ui;
  ui.Click(&map->Cells()[8]->object());  // the template has no layout: the last cell lies on top
  // LoadAreaAsync awaits the address change before it calls the loader, so a recorded request
  // means the current address can be checked at once.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !loader->changes.empty(); }, 5));
  EXPECT_EQ(loader->changes[0], Address("novim-media", ""));
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->CurrentAddress(), Address("novim-media", ""));
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->PopAccessRoute(), Address("novim-skyland", "gate"))
      << "the map keeps the access route";
  EXPECT_TRUE(spinner->IsActiveSelf()) << "the spinner stays: the scene is being replaced";
}

}  // namespace
}  // namespace hv
