/*
 * Runs the area and home presenters in small built scenes and checks which area changes reach the
 * area loader. A tap, a room record or a deep link goes in at one end; the recording loader, the
 * loading screen, the current address and the access route are read at the other. The fixture
 * registers fakes for the room channel, the area loader and the world list, then builds the
 * receiver on that channel. BuildScene must come before a test touches the area presenter or asks
 * for the stage model. Start steps and loads need frames to run, so checks on their results come
 * after RunFrames.
 */
#include "Core/UI/Area/HomePresenter.h"
#include "Core/UI/Area/StageScenePresenter.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/World/Area/IWorldListService.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/Services/Widgets/LoadingScreen.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/App/Application.h"
#include "engine/Core/Testing.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hv {
namespace {

// The area switcher as far as the presenters call it: it records each change.
struct RecordingAreaLoader final : IAreaSceneLoader {
  std::vector<Address> changes;
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address> address,
                                      std::optional<std::string> sceneAddress) override {
    EXPECT_FALSE(sceneAddress) << "the presenters leave the scene to the area";
    changes.push_back(*address);
    // Finishes at once and replaces nothing, so the presenter stays alive and one test can ask for
    // several changes in a row.
    return engine::CompletedTask();
  }
};

struct FixedWorldList final : IWorldListService {
  std::set<std::string> known{"novim-skyland", "novim-skyland-tutorial"};
  int lookUps = 0;
  engine::Task<std::vector<WorldListEntry>> GetWorldsAsync(engine::CancellationToken) override {
    std::vector<WorldListEntry> worlds;
    for (const std::string& id : known) worlds.push_back({id, id, "public"});
    co_return worlds;
  }
  engine::Task<bool> IsKnownAreaAsync(std::string areaName, engine::CancellationToken) override {
    // Counted here and not in GetWorldsAsync, so a lookUps of 0 means that no single area was
    // checked, not that the list was never read.
    ++lookUps;
    co_return known.contains(areaName);
  }
};

// The area scene's scope as the area builder registers it, with the scene's receiver.
class TestAreaScope : public engine::LifetimeScope {
 public:
  explicit TestAreaScope(WSClientReceiver* receiver) : receiver_(receiver) {}

 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    // The receiver is no component of the scene, so it is registered as an instance; the fixture
    // owns it and keeps it alive.
    builder.AddInstance(receiver_);
    builder.AddComponentFound<LoadingScreen>();
    builder.AddComponentFound<AreaIconButtonGroup>();
    builder.AddComponentFound<StageScenePresenter>();
  }

 private:
  WSClientReceiver* receiver_;
};

// Registers no LoadAnimationView, so HomePresenter's Construct gets an empty list and runs without
// a spinner.
class HomeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<AreaIconButtonGroup>();
    builder.AddComponentFound<HomePresenter>();
  }
};

// Different from the sender uids 1 and 7 used below, because the receiver drops records that come
// from this client itself.
constexpr uint32_t kOwnUid = 42;

// Builds a record with uid 1, so a frame carrying it needs sender 1 or the receiver drops it as
// forged. The arguments go in unescaped: a quote or backslash in one would break the JSON.
std::string ForceSceneChange(const std::string& area, const std::string& spawn) {
  return R"({"ua":200,"uid":1,"time":5,"data":{"areaName":")" + area + R"(","spawnPointAddress":")" + spawn +
         R"("}})";
}

class StageScenePresenterTest : public ::testing::Test {
 protected:
  // The channel must be registered before the receiver is built, because the receiver subscribes
  // to it in its constructor. Init comes before SetUID, which is reached through the slot's
  // current repository.
  void SetUp() override {
    ServiceLocator::Add<IRoomChannel>(channel);
    ServiceLocator::Add<IAreaSceneLoader>(loader);
    ServiceLocator::Add<IWorldListService>(worlds);
    UserRepository::Init();
    ServiceLocator::Get<UserRepositorySlot>()->current->SetUID(kOwnUid);
    receiver = std::make_unique<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
  }

  // The area scene: a canvas with the loading screen and an area icon, and the scene's
  // root with the area-icon group, the presenter and the scope, added last.
  void BuildScene() {
    canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
    auto* loadingObject = engine::SceneObject::Create<engine::RectTransform>("Loading", canvas);
    loadingObject->AddComponent<engine::CanvasGroup>();
    loadingFade = loadingObject->AddComponent<EasyFadeUIView>();
    loadingObject->AddComponent<LoadingScreen>()->SetCanvas(loadingFade);
    auto* icon = engine::SceneObject::Create<engine::RectTransform>("AreaIcon", canvas);
    engine::RectTransform::Of(icon)->SetSizeDelta({200, 200});
    icon->AddComponent<engine::Image>();
    iconButton = icon->AddComponent<engine::Button>();

    root = engine::SceneObject::Create("AreaScene");
    // The scope looks for LoadingScreen under its own object, so the loading object moves from the
    // canvas to the root.
    loadingObject->transform().SetParent(&root->transform(), false);
    group = root->AddComponent<AreaIconButtonGroup>();
    presenter = root->AddComponent<StageScenePresenter>();
    root->AddComponent<TestAreaScope>(receiver.get());
    iconButton->onClick.AddListener([this] { group->OnClickLoadAreaButton(Address("novim-skyland-tutorial", "")); });
  }

  StageState State() const { return ModelLocator::Get<StageModel>()->GetStageState().Value(); }

  // Members go in reverse order, so the receiver is destroyed before the services and the loop it
  // was built on.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindCoreServices};
  testing::FakeRoomChannel* channel = new testing::FakeRoomChannel();
  RecordingAreaLoader* loader = new RecordingAreaLoader();
  FixedWorldList* worlds = new FixedWorldList();
  std::unique_ptr<WSClientReceiver> receiver;
  engine::UiTestDriver ui;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* root = nullptr;
  EasyFadeUIView* loadingFade = nullptr;
  engine::Button* iconButton = nullptr;
  AreaIconButtonGroup* group = nullptr;
  StageScenePresenter* presenter = nullptr;
};

TEST_F(StageScenePresenterTest, TheStagePlaysOnceBothTheStartAndTheEntryTransitionHaveHappened) {
  // In the first round the transition is reported at None and has to wait for the start step. In
  // the second the start step has already reached Playing, so the later report must add no further
  // state.
  for (bool transitionFirst : {true, false}) {
    SCOPED_TRACE(transitionFirst ? "transition before start" : "start before transition");
    BuildScene();
    std::vector<StageState> seen;
    // Subscribing replays None, hence the first entry in `seen`. The callback holds `seen` by
    // reference, so the subscription must end before the round does.
    engine::Disposable watch =
        ModelLocator::Get<StageModel>()->GetStageState().Subscribe([&](StageState s) { seen.push_back(s); });
    if (transitionFirst) {
      presenter->OnEnterTransitionFinished();
      EXPECT_EQ(State(), StageState::None);
    }
    engine::testing::RunFrames(1);
    if (!transitionFirst) presenter->OnEnterTransitionFinished();
    EXPECT_EQ(seen, (std::vector<StageState>{StageState::None, StageState::Initialized, StageState::Ready,
                                             StageState::Playing}));

    auto model = ModelLocator::Get<StageModel>();
    engine::DestroyNow(root);
    engine::DestroyNow(canvas);
    EXPECT_EQ(ModelLocator::Get<StageModel>(), nullptr) << "the model goes with its presenter";
    watch.Dispose();
  }
}

TEST_F(StageScenePresenterTest, AnAreaIconTapShowsTheLoadingScreenEmptiesTheRouteAndLoadsTheArea) {
  BuildScene();
  engine::testing::RunFrames(1);
  // Puts an entry on the route, so that getting the default address from PopAccessRoute below
  // proves it was emptied.
  ServiceLocator::Get<UserRepositorySlot>()->current->PushAccessRoute(Address("novim-skyland", "gate"));
  ASSERT_FALSE(loadingFade->IsDisplay());

  ui.Click("Canvas/AreaIcon");
  EXPECT_TRUE(loadingFade->canvasGroup()->blocksRaycasts()) << "the loading screen takes the screen at once";
  engine::testing::RunFrames(1);
  EXPECT_TRUE(loadingFade->IsDisplay()) << "shown without a fade";
  // The loader is called only after the address has been made current, which takes LoadArea past
  // its first wait.
  engine::testing::RunFrames(1);
  EXPECT_EQ(loader->changes, (std::vector<Address>{Address("novim-skyland-tutorial", "")}));
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->CurrentAddress(), Address("novim-skyland-tutorial", ""));
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->PopAccessRoute(), Address::GetDefaultAddress()) << "the route is empty";
  EXPECT_EQ(worlds->lookUps, 0) << "the scene's own icons are not looked up";
}

TEST_F(StageScenePresenterTest, AnOperatorsForceSceneChangeMovesTheUserAtOnce) {
  BuildScene();
  engine::testing::RunFrames(1);
  struct Case {
    const char* what;
    std::string record;
    bool fromOperator;
  };
  const Case ignored[] = {
      {"a player's frame", ForceSceneChange("novim-skyland", "stage"), false},
      {"a name that is no world id", ForceSceneChange("../Title", ""), true},
      {"a payload that does not read", R"({"ua":200,"uid":1,"time":5,"data":[1,2]})", true},
  };
  for (const Case& c : ignored) {
    SCOPED_TRACE(c.what);
    channel->Deliver(c.record, 7, 70, c.fromOperator);
    // An accepted change reaches the loader within two frames, as the end of this test shows, so
    // an empty list here means the record was refused and is not just late.
    engine::testing::RunFrames(2);
    EXPECT_TRUE(loader->changes.empty());
    EXPECT_FALSE(loadingFade->IsDisplay());
  }

  // A record made on this client passes no receiver filter; the presenter still wants the mark.
  receiver->SendLocalMessage(ForceSceneChange("novim-skyland", "stage"));
  engine::testing::RunFrames(2);
  EXPECT_TRUE(loader->changes.empty());

  ServiceLocator::Get<UserRepositorySlot>()->current->PushAccessRoute(Address("novim-skyland", "gate"));
  channel->Deliver(ForceSceneChange("novim-skyland", "stage"), 1, 0, true);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(loadingFade->canvasGroup()->blocksRaycasts()) << "the loading screen comes with the record";
  engine::testing::RunFrames(1);
  EXPECT_EQ(loader->changes, (std::vector<Address>{Address("novim-skyland", "stage")}));
  EXPECT_TRUE(loadingFade->IsDisplay());
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->PopAccessRoute(), Address::GetDefaultAddress());

  // Whether the server has the world is the area switcher's to find out, not a list's.
  channel->Deliver(ForceSceneChange("nowhere", ""), 1, 0, true);
  engine::testing::RunFrames(2);
  EXPECT_EQ(loader->changes.back(), Address("nowhere", ""));
  EXPECT_EQ(worlds->lookUps, 0);
}

TEST_F(StageScenePresenterTest, AreaDeepLinksLoadTheirAreaWithTheDefaultSpawnPoint) {
  BuildScene();
  engine::testing::RunFrames(1);
  // In turn: the value web, no param at all, a command other than area, and ..%2FTitle, which
  // decodes to ../Title and has not the form of a world id.
  for (const char* ignoredLink : {"ovra://area?param=web", "ovra://area?other=novim-skyland",
                                  "ovra://mobile-auth?param=novim-skyland", "ovra://area?param=..%2FTitle"}) {
    engine::Application::Instance().ActivateDeepLink(ignoredLink);
    engine::testing::RunFrames(2);
  }
  EXPECT_TRUE(loader->changes.empty());
  EXPECT_FALSE(loadingFade->IsDisplay());

  engine::Application::Instance().ActivateDeepLink("ovra://area?param=novim-skyland");
  engine::testing::RunFrames(1);
  EXPECT_TRUE(loadingFade->canvasGroup()->blocksRaycasts());
  engine::testing::RunFrames(1);
  // Has the form of a world id, so it reaches the loader although the fixed list does not hold it.
  engine::Application::Instance().ActivateDeepLink("ovra://area?param=nowhere");
  engine::testing::RunFrames(2);
  EXPECT_EQ(loader->changes, (std::vector<Address>{Address("novim-skyland", ""), Address("nowhere", "")}));
  EXPECT_EQ(worlds->lookUps, 0);
}

TEST_F(StageScenePresenterTest, TheHomeSceneRunsAt60AndGivesTheEarlierRateBack) {
  // Any rate other than 60 would do; it makes the return to the earlier rate visible.
  engine::Time::SetTargetFrameRate(30);
  auto* home = engine::SceneObject::Create("HomeScene");
  home->AddComponent<AreaIconButtonGroup>();
  home->AddComponent<HomePresenter>();
  home->AddComponent<HomeScope>();
  engine::testing::RunFrames(1);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  engine::DestroyNow(home);
  EXPECT_EQ(engine::Time::targetFrameRate(), 30);
}

}  // namespace
}  // namespace hv
