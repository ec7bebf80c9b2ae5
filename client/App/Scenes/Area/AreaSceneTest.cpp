// The area scene against the in-process development server and its sample content:
// the plaza's build (models, colliders, gimmicks, spawn pose, environment), the gate
// into the tutorial world and back, and a build whose content server goes away.
#include "App/AppShellTestSupport.h"
#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "App/Scenes/Area/AreaScene.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "Core/World/Area/AreaImporter.h"
#include "Core/World/Area/LoadingScreenPresenter.h"
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/World/Area/SceneWarpGate.h"
#include "Core/World/Gimmick/Door/DoorGimmick.h"
#include "Core/World/Gimmick/Movement/WarpGimmick.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/RenderSettings.h"
#include "engine/Render/SceneCover.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hv::testing {
namespace {

// Signs one test user in through the base fixture and drives area changes against the running
// server. The helpers look objects up again on each call because entering an area replaces the
// scene: a raw pointer taken before Enter or WalkThrough may dangle after it, so a test that spans
// a change holds an engine::Ref instead.
class AreaSceneTest : public SignedInShellFixture {
 protected:
  AreaSceneTest() : SignedInShellFixture("area-test-token", 7001, "Ari") {}

  // Returns false when the limit passes first, so callers wrap it in ASSERT_TRUE. The condition
  // runs again and again, which lets a test also sample values inside it.
  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  static AreaBuilder* Builder() { return Find<AreaBuilder>(); }
  // Tolerates the moment between two scenes, when there is no builder to ask: that counts as not
  // built.
  static bool Built() { return Builder() && Builder()->IsComplete(); }
  // Searches the imported models one after another, in child order, and returns the first match,
  // so a name used in two models yields the earlier model's node. Null while there is no importer
  // or wrapper yet.
  static engine::SceneObject* Node(const char* name) {
    auto* importer = Find<AreaImporter>();
    if (!importer || !importer->Wrapper()) return nullptr;
    for (int i = 0; i < importer->Wrapper()->transform().childCount(); ++i) {
      auto* model = importer->Wrapper()->transform().GetChild(i);
      if (auto* found = FindBelow(*model, name)) return found;
    }
    return nullptr;
  }
  // Depth first, and the start node itself counts: a parent is found before a descendant of the
  // same name.
  static engine::SceneObject* FindBelow(engine::Transform& t, std::string_view name) {
    if (t.object().name() == name) return &t.object();
    for (int i = 0; i < t.childCount(); ++i) {
      if (auto* found = FindBelow(*t.GetChild(i), name)) return found;
    }
    return nullptr;
  }
  // Needs a scene with a player in it, as the lookup is dereferenced unchecked; call it once the
  // area is built.
  static engine::Vector3 PlayerPosition() {
    return engine::SceneManager::Instance().FindFirstObjectByType<KitCharacterActor>()->object().transform().position();
  }
  // Only for failure messages: joins the model names as "a;b;", so a wrong child count shows which
  // models came in. gtest evaluates it only when the expectation fails.
  static std::string ModelRoots() {
    std::string names;
    auto* wrapper = Find<AreaImporter>()->Wrapper();
    for (int i = 0; i < wrapper->transform().childCount(); ++i) names += wrapper->transform().GetChild(i)->object().name() + ";";
    return names;
  }
  // Walks the player into a gate's trigger and waits for the next area's build.
  void WalkThrough(const char* gateName) {
    auto* gate = Node(gateName);
    ASSERT_NE(gate, nullptr) << gateName;
    ASSERT_NE(gate->GetComponent<SceneWarpGate>(), nullptr) << gateName;
    // The old builder is still complete when the teleport happens, so Built() alone would be true
    // at once. The Ref turns empty when the old scene is destroyed, and only then does a complete
    // builder mean the next area.
    engine::Ref<AreaBuilder> old(Builder());
    Find<engine::CharacterActor>()->Teleport(gate->transform().position());
    ASSERT_TRUE(RunUntil([&] { return !old && Built(); })) << "no new area after " << gateName;
  }
  void Enter(const char* area) {
    // Completion of this task is not completion of the build: the tests wait for Builder() or
    // Built() afterwards, depending on whether they want to watch the loading or its result.
    auto entering = ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(
        std::make_shared<const Address>(std::string(area), std::string()), std::nullopt);
    ASSERT_TRUE(RunUntil([&] { return entering.IsCompleted(); }));
    // Rethrows a failure of the replacement, so a refused area fails the test here instead of as a
    // later timeout.
    entering.Result();
  }
};

TEST_F(AreaSceneTest, ThePlazaBuildsItsModelsGimmicksAndEnvironmentAndGatesLeadToTheTutorialWorldAndBack) {
  // Taken before the area is entered, so the minimum-time check below measures the whole load.
  const double before = engine::Time::time();
  Enter("novim-skyland");
  ASSERT_TRUE(RunUntil([] { return Builder() != nullptr; }));
  // While it loads, the loading view is up and follows the build's progress.
  auto* screen = Find<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->GetComponent<EasyFadeUIView>()->IsDisplay());
  auto* bar = FindBelow(screen->transform(), "Progress")->GetComponent<engine::Image>();
  // Highest values seen while polling, since the progress itself has reached 1 by the time the
  // loop ends.
  float shown = 0.f, published = 0.f;
  bool waitedWithoutModels = false, uncoveredInTheBuild = false;
  ASSERT_TRUE(RunUntil([&] {
    if (!Built()) {
      shown = std::max(shown, bar->fillAmount());
      published = std::max(published, Builder()->LoadingProgress());
      // The cover is judged only once the bar has moved, so polls before the view first shows
      // progress do not count against it.
      if (shown > 0.f) uncoveredInTheBuild = uncoveredInTheBuild || !engine::SceneCover::Current().covered();
    }
    // The plaza has four models. A minimum-time wait seen with, say, three loaded, or with the
    // importer already complete, sets the flag and fails the check below.
    if (auto* importer = Find<AreaImporter>(); importer && importer->IsWaitingForMinimumTime()) {
      waitedWithoutModels = waitedWithoutModels || importer->LoadedModelsCount() != 4 || importer->IsComplete();
    }
    return Built();
  }));
  EXPECT_GT(shown, 0.f) << "the view showed the build's progress";
  EXPECT_FALSE(uncoveredInTheBuild) << "the loading view covers the scene while it is built";
  EXPECT_LE(published, 0.99f) << "below 1 until the build completes";
  EXPECT_GE(engine::Time::time() - before, AreaImporter::MinimumLoadSec) << "an import takes at least two seconds";
  EXPECT_FALSE(waitedWithoutModels) << "only an import with its models in waits for the minimum time alone";
  EXPECT_FALSE(Find<AreaImporter>()->IsWaitingForMinimumTime());
  EXPECT_FLOAT_EQ(Builder()->LoadingProgress(), 1.f);

  // The four models, each under the wrapper, and their nodes set up.
  EXPECT_EQ(Find<AreaImporter>()->Wrapper()->transform().childCount(), 4) << ModelRoots();
  auto* ground = Node("Ground");
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(ground->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_FALSE(ground->GetComponent<engine::BoxCollider>()->isTrigger());
  auto* gate = Node("Gate_Tutorial");
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->GetComponent<engine::Collider>()->isTrigger()) << "a gate is a trigger";
  EXPECT_NE(Node("Door_Stage")->GetComponent<DoorGimmick>(), nullptr);
  EXPECT_NE(Node("Warp_Portal")->GetComponent<WarpGimmick>(), nullptr);
  // A lower bound, so the sample world can gain spawn points without breaking the test.
  EXPECT_GE(Find<PlayerSpawner>()->SpawnPointCount(), 5u);

  // No spawn point asked for: the player stands at "default".
  const engine::Vector3 spawn = Node("SpawnPoint_Default")->transform().position();
  EXPECT_LT((PlayerPosition() - spawn).magnitude(), PlayerSpawner::ArrivalTolerance);

  // The plaza's environment: exponential haze and its sky light.
  const auto& rs = engine::RenderSettings::Current();
  EXPECT_TRUE(rs.fog);
  EXPECT_EQ(rs.fogMode, engine::FogMode::Exponential);
  EXPECT_NEAR(rs.fogDensity, 0.02f, 1e-6f);

  // The loading view fades out once the build is complete.
  ASSERT_TRUE(RunUntil([] { return !Find<LoadingScreenPresenter>()->IsShowingProgress(); }));
  EXPECT_FALSE(Find<LoadingScreen>()->GetComponent<EasyFadeUIView>()->IsDisplay());
  EXPECT_FALSE(engine::SceneCover::Current().covered());

  // Through the gate: the tutorial world replaces the plaza, the player at its spawn "1".
  WalkThrough("Gate_Tutorial");
  EXPECT_EQ(Find<AreaImporter>()->Wrapper()->transform().childCount(), 1) << ModelRoots();
  EXPECT_NE(Node("Signpost"), nullptr);
  EXPECT_EQ(Node("Door_Stage"), nullptr) << "the plaza's objects went with its scene";
  EXPECT_LT((PlayerPosition() - Node("SpawnPoint_1")->transform().position()).magnitude(),
            PlayerSpawner::ArrivalTolerance);
  EXPECT_EQ(engine::RenderSettings::Current().fogMode, engine::FogMode::Linear);
  EXPECT_EQ(UserRepository::GetInstance()->CurrentAddress()->areaName, "novim-skyland-tutorial");

  // And back to the plaza, beside its gate.
  WalkThrough("Gate_Plaza");
  EXPECT_EQ(Find<AreaImporter>()->Wrapper()->transform().childCount(), 4) << ModelRoots();
  // Both worlds have a node of this name. Node() searches under the current importer, so here it
  // is the plaza's, not the tutorial's used above.
  EXPECT_LT((PlayerPosition() - Node("SpawnPoint_1")->transform().position()).magnitude(),
            PlayerSpawner::ArrivalTolerance);
  EXPECT_EQ(UserRepository::GetInstance()->CurrentAddress()->areaName, "novim-skyland");
}

// The tutorial's island floats in the sky: walking and jumping at its rim in every
// direction leaves the player standing on it.
TEST_F(AreaSceneTest, TheTutorialIslandsRimHoldsAPlayerWhoWalksAndJumpsAtIt) {
  Enter("novim-skyland-tutorial");
  ASSERT_TRUE(RunUntil([] { return Built(); }));
  auto& input = engine::Input::State();
  for (engine::Key key : {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D}) {
    // Beside the signpost and between the castle step's buildings: a clear way out.
    Find<engine::CharacterActor>()->Teleport({0.8f, 0.1f, 0.8f});
    // A few physics steps let the player settle after the teleport before the walk starts.
    engine::testing::RunFrames(5, engine::Time::fixedDeltaTime());
    input.PressKey(key);
    // Each round holds Space for 2 frames and frees it for 28, so every round is a new key press.
    // Twelve rounds make 360 frames of walking with the direction key held throughout.
    for (int i = 0; i < 12; ++i) {
      input.PressKey(engine::Key::Space);
      engine::testing::RunFrames(2, engine::Time::fixedDeltaTime());
      input.ReleaseKey(engine::Key::Space);
      engine::testing::RunFrames(28, engine::Time::fixedDeltaTime());
    }
    input.ReleaseKey(key);
    // With no key held, a jump still in the air has 60 frames to land; otherwise the height check
    // could pass for a player who is merely above the rim.
    engine::testing::RunFrames(60, engine::Time::fixedDeltaTime());
    const engine::Vector3 at = PlayerPosition();
    // The larger of the two axis distances is measured, which suits a square island: a player at x
    // = 8.5, z = 2 gives 8.5, past the 8 that proves the walk went far enough and below the 10
    // that would be off the edge.
    EXPECT_GT(std::max(std::abs(at.x), std::abs(at.z)), 8.f) << "the walk reached the rim";
    EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 10.f) << "on the island";
    EXPECT_GT(at.y, -0.2f) << "standing, not falling";
  }
}

TEST_F(AreaSceneTest, AnAreaNoWorldIsKnownForIsRefusedAndTheUserStaysWhereTheyAre) {
  Enter("novim-skyland");
  ASSERT_TRUE(RunUntil([] { return Built(); }));
  // Stays set only while this very builder lives, so it tells a kept scene from one that was
  // loaded again.
  engine::Ref<AreaBuilder> current(Builder());
  auto refused = ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(
      std::make_shared<const Address>(std::string("no-such-world"), std::string()), std::nullopt);
  ASSERT_TRUE(RunUntil([&] { return refused.IsCompleted(); }));
  // The refusal arrives through the task, not from the call itself, and surfaces when the result
  // is read.
  EXPECT_THROW(refused.Result(), engine::ArgumentException);
  // Gives a scene change that was wrongly started some frames to take effect before the check.
  engine::testing::RunFrames(3);
  EXPECT_TRUE(current) << "the scene was not replaced";
  EXPECT_EQ(UserRepository::GetInstance()->CurrentAddress()->areaName, "novim-skyland");
}

TEST_F(AreaSceneTest, ABuildWhoseServerGoesAwayOffersARetryThatLoadsTheAreaOnceItIsBack) {
  Enter("novim-skyland");
  ASSERT_TRUE(RunUntil([] { return Builder() != nullptr; }));
  // Stopped as soon as the builder exists, while the build still needs the server for its content.
  StopServer();
  // Waits for both, as the flag alone does not say that the dialog is open.
  ASSERT_TRUE(RunUntil([] { return Builder()->HasFailed() && Builder()->FailureDialog(); }));
  EXPECT_FALSE(Built());
  // The loading view is gone: the dialog can be used.
  EXPECT_FALSE(Find<LoadingScreen>()->GetComponent<EasyFadeUIView>()->IsDisplay());
  EXPECT_FALSE(Find<LoadingScreenPresenter>()->IsShowingProgress());
  EXPECT_FALSE(engine::SceneCover::Current().covered());

  RestartServer();
  // The dialog can be open before its button is wired; invoking a click without listeners would be
  // lost and the retry would never start.
  ASSERT_TRUE(RunUntil([] { return Builder()->FailureDialog()->okButton()->onClick.ListenerCount() > 0; }));
  // The retry loads the scene anew, so success is a different builder that is complete, and the
  // failed one gone.
  engine::Ref<AreaBuilder> failed(Builder());
  Builder()->FailureDialog()->okButton()->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return !failed && Built(); })) << "the retry did not build the area";
  EXPECT_NE(Node("Door_Stage"), nullptr);
}

TEST_F(AreaSceneTest, AFailedBuildCanGoBackToTheTitle) {
  Enter("novim-skyland");
  ASSERT_TRUE(RunUntil([] { return Builder() != nullptr; }));
  StopServer();
  // The dialog and its cancel button are awaited first, so that the next wait can dereference
  // both.
  ASSERT_TRUE(RunUntil([] { return Builder()->FailureDialog() && Builder()->FailureDialog()->cancelButton(); }));
  ASSERT_TRUE(RunUntil([] { return Builder()->FailureDialog()->cancelButton()->onClick.ListenerCount() > 0; }));
  Builder()->FailureDialog()->cancelButton()->onClick.Invoke();
  ASSERT_TRUE(RunUntil([] { return Find<TitleScenePresenter>() != nullptr; }));
  // Finding the title is not enough: the area scene must have gone with its builder.
  EXPECT_EQ(Builder(), nullptr);
}

}  // namespace
}  // namespace hv::testing
