/*
 * Tests where the transition camera is drawn during a scene swap, and how transitions and
 * app-update checks wait for each other. The fixture registers small scenes with different cameras
 * and a "GF" transition scene whose script records the camera's place after its steps. A scripted
 * update rule answers at once or when a test releases it, and a hold can stop the transition right
 * after its start step. Tests start a replacement, run frames until the swap ends or stalls, and
 * compare the recorded phases.
 */
#include "GameFramework/GFSceneTransition.h"

#include "GameFramework/GFAppUpdateService.h"
#include "Localize/LocalizeServiceBindings.h"
#include "GameFramework/GameFrameworkServiceBindings.h"
#include "GameFramework/GFIAppUpdateService.h"

#include "View/Scenes/SceneTestSupport.h"

#include "engine/Render/RenderTexture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hvtest {
namespace {

using Strings = std::vector<std::string>;

enum class Order { UnloadFirst, LoadFirst };

// Where the transition camera is drawn: its render type and the scenes whose camera
// stacks hold it ("!" when it is not the last overlay there).
std::string Where(engine::Camera* camera) {
  if (!camera) return "gone";
  std::string where = camera->renderType() == engine::CameraRenderType::Base ? "base" : "overlay";
  std::string on;
  for (auto* other : engine::Camera::allCameras()) {
    // A camera may sit in several stacks, so all cameras are searched and the scene names joined
    // with commas. An overlay left in two stacks would show up as "overlay on A,B".
    const auto stack = other->cameraStack();
    auto it = std::find(stack.begin(), stack.end(), camera);
    if (it == stack.end()) continue;
    on += (on.empty() ? "" : ",") + other->object().scene()->name() + (it + 1 == stack.end() ? "" : "!");
  }
  return on.empty() ? where : where + " on " + on;
}

// Notes where its camera is after the start step and after each of its two swap steps.
class StackingTransition : public hv::GFSceneTransition {
 public:
  // Static because the script is created when its scene loads, so a test has no instance to set up
  // beforehand. SetUp resets these fields between tests.
  static inline Order order = Order::UnloadFirst;
  static inline Strings phases;
  // While set and pending, the transition holds right after its start step.
  static inline std::shared_ptr<engine::TaskCompletionSource<void>> hold;

 protected:
  engine::Task<void> StartTransition() override {
    auto starting = GFSceneTransition::StartTransition();
    co_await starting;
    // Reached only when the base start step succeeds, so empty phases mean the transition is still
    // waiting or has failed.
    phases.push_back(Where(TransitionCamera()));
    if (hold) {
      auto held = hold->GetTask();
      co_await held;
    }
    if (order == Order::UnloadFirst) {
      auto unloading = UnloadOutScenesAsync();
      co_await unloading;
      phases.push_back(Where(TransitionCamera()));
      auto loading = LoadInSceneAsync();
      co_await loading;
    } else {
      auto loading = LoadInSceneAsync();
      co_await loading;
      phases.push_back(Where(TransitionCamera()));
      auto unloading = UnloadOutScenesAsync();
      co_await unloading;
    }
    // Both orders end here, which gives three phases for a full run: after the start, after the
    // first swap step and after the second.
    phases.push_back(Where(TransitionCamera()));
  }
};

// The update rule as the check sees it: answers at once, or when the test says.
struct ScriptedUpdate final : hv::GFIAppUpdateService {
  void SetAppQuitIfUpdateRequired(bool) override {}
  void SetWaitForeverIfUpdateRequired(bool) override {}
  engine::Task<bool> TryUpdateAsync(std::string, engine::CancellationToken) override {
    ++calls;
    // The copy keeps this answer alive while the coroutine waits, even if the test replaces
    // pending.
    auto answer = pending;
    if (!answer) co_return false;
    auto waiting = answer->GetTask().Share();  // several checks may wait on one answer
    co_return co_await waiting;
  }
  // Counts checks that got as far as the update rule, so 0 shows that a check is still held back.
  int calls = 0;
  std::shared_ptr<engine::TaskCompletionSource<bool>> pending;
};

// Swaps scenes through the real GFSceneTransition and GFAppUpdateService; the update rule beneath
// them is scripted.
class GFSceneTransitionTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    hv::BindLocalizeServices();
    hv::BindGameFrameworkServices();
    StackingTransition::order = Order::UnloadFirst;
    StackingTransition::phases.clear();
    StackingTransition::hold.reset();
    update = new ScriptedUpdate();
    // Added after the bindings, so the update service asks the scripted rule.
    hv::ServiceLocator::Add<hv::GFIAppUpdateService>(update);

    AddScene("Screen", [] { AddCamera(Scripted(), "Main", engine::CameraRenderType::Base); });
    // A base camera that already carries an overlay of its own (its UI).
    AddScene("Layered", [] {
      auto* root = Scripted();
      auto* main = AddCamera(root, "Main", engine::CameraRenderType::Base);
      main->AddToStack(AddCamera(root, "UI", engine::CameraRenderType::Overlay));
    });
    AddScene("Texture", [] {
      // A base camera by render type, but IsBaseCamera rejects it because it has a target texture.
      auto* camera = AddCamera(Scripted(), "Capture", engine::CameraRenderType::Base);
      camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(64, 64));
    });
    AddScene("OverlayOnly", [] { AddCamera(Scripted(), "HUD", engine::CameraRenderType::Overlay); });
    AddScene("Bare", [] { Scripted(); });
    AddScene("GF", [] {
      // The camera is made a child of the transition scene's root and starts as a base camera, so
      // "base" is what Where reports until something stacks it.
      auto* root = Root();
      auto* transition = root->AddComponent<StackingTransition>();
      transition->SetTransitionCamera(AddCamera(root, "TransitionCamera", engine::CameraRenderType::Base));
    });
  }
  void TearDown() override {
    // Let every held wait end so no task outlives the test.
    if (update->pending) update->pending->TrySetResult(false);
    if (StackingTransition::hold) StackingTransition::hold->TrySetResult();
    // The transition scene has to be gone before its static hold is reset and the base fixture is
    // taken down.
    engine::testing::RunUntil([&] { return !Loaded("GF"); }, 100);
    engine::testing::RunFrames(2);  // the frame in which the transition scene's unload resumes
    StackingTransition::hold.reset();
    SceneFixture::TearDown();
  }

  static engine::SceneObject* Scripted() {
    auto* root = Root();
    root->AddComponent<LoggingScene>();
    return root;
  }
  static engine::Camera* AddCamera(engine::SceneObject* root, const std::string& name, engine::CameraRenderType type) {
    auto* object = engine::SceneObject::Create(name);
    object->transform().SetParent(&root->transform(), false);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetRenderType(type);
    return camera;
  }

  engine::Task<void> ReplaceThroughTransition(const std::string& in) {
    return Service().ReplaceSceneAsync(std::make_shared<SceneData>(in), std::make_shared<TransitionData>("GF"));
  }
  // Null while the script cannot be found, so callers check the result before using it.
  StackingTransition* Transition() { return dynamic_cast<StackingTransition*>(Service().FindSceneScript("GF")); }
  hv::GFAppUpdateService& Updates() { return *hv::ServiceLocator::Get<hv::GFAppUpdateService>(); }
  bool SwappedTo(const std::string& in, int frames = 100) {
    // The new scene alone is not enough: the swap counts as done once the transition scene has
    // been unloaded as well.
    return engine::testing::RunUntil([&] { return Loaded(in) && !Loaded("GF"); }, frames);
  }
  engine::Camera* MainCameraOf(const std::string& scene) {
    auto* object = Manager().GetSceneByName(scene)->GetRootGameObjects().front()->transform().Find("Main");
    return object ? object->object().GetComponent<engine::Camera>() : nullptr;
  }

  // The object registered in SetUp; tests set pending on it to delay the answer and read calls.
  ScriptedUpdate* update = nullptr;
};

TEST_F(GFSceneTransitionTest, TransitionCameraFollowsTheDrawingBaseCameraInEitherOrder) {
  struct Case {
    Order order;
    const char* in;
    Strings phases;
  };
  // With loading first, "overlay on Layered" in the second phase proves two things: the camera has
  // left Screen, which is still loaded, or both names would appear; and it lies above the UI
  // overlay, or a "!" would follow. OverlayOnly offers no base camera, so the transition camera
  // draws alone even before Screen is unloaded.
  const Case cases[] = {
      {Order::UnloadFirst, "Layered", {"overlay on Screen", "base", "overlay on Layered"}},
      {Order::LoadFirst, "Layered", {"overlay on Screen", "overlay on Layered", "overlay on Layered"}},
      {Order::UnloadFirst, "OverlayOnly", {"overlay on Screen", "base", "base"}},
      {Order::LoadFirst, "OverlayOnly", {"overlay on Screen", "base", "base"}},
      // A new scene without a camera leaves the transition camera where it was.
      {Order::UnloadFirst, "Bare", {"overlay on Screen", "base", "base"}},
      {Order::LoadFirst, "Bare", {"overlay on Screen", "overlay on Screen", "overlay"}},
  };
  for (const auto& c : cases) {
    // Brings back the same leaving scene, so the first phase is the same for each case.
    Replace("Screen");
    StackingTransition::order = c.order;
    StackingTransition::phases.clear();
    auto replacing = ReplaceThroughTransition(c.in);
    ASSERT_TRUE(SwappedTo(c.in)) << c.in;
    EXPECT_EQ(StackingTransition::phases, c.phases) << c.in << " order " << static_cast<int>(c.order);
    EXPECT_TRUE(unobserved.empty()) << c.in;
  }
  // Once the transition is gone the new scene's stack holds only its own overlays.
  Replace("Screen");
  auto replacing = ReplaceThroughTransition("Layered");
  ASSERT_TRUE(SwappedTo("Layered"));
  engine::testing::RunFrames(2);
  const auto stack = MainCameraOf("Layered")->cameraStack();
  // One entry means the transition camera was removed again when its script was destroyed.
  ASSERT_EQ(stack.size(), 1u);
  EXPECT_EQ(stack.front()->object().name(), "UI");
}

TEST_F(GFSceneTransitionTest, LeavingScenesPreferAScreenDrawingBaseCameraOverOneDrawingIntoATexture) {
  struct Case {
    Strings leaving;
    std::string stackedOn;
  };
  // Texture comes first among the leaving scenes, so picking the first camera found would give the
  // wrong answer. On its own it is still used, because a camera that draws into a texture is
  // better than none.
  const Case cases[] = {{{"Texture", "Screen"}, "overlay on Screen"}, {{"Texture"}, "overlay on Texture"}};
  for (const auto& c : cases) {
    Replace(c.leaving.front());
    // The first scene was put in by Replace; the others join it as sub-scenes, so that several
    // scenes leave together.
    for (size_t i = 1; i < c.leaving.size(); ++i) {
      auto adding = Service().AddSubSceneAsync(std::make_shared<SceneData>(c.leaving[i]));
      Finish(adding);
    }
    StackingTransition::phases.clear();
    auto replacing = ReplaceThroughTransition("Layered");
    ASSERT_TRUE(SwappedTo("Layered"));
    ASSERT_FALSE(StackingTransition::phases.empty());
    EXPECT_EQ(StackingTransition::phases.front(), c.stackedOn);
  }
}

TEST_F(GFSceneTransitionTest, LeavingScenesWithoutAnyCameraFailTheTransitionWithNothingStacked) {
  Replace("Bare");
  auto replacing = ReplaceThroughTransition("Screen");
  // A fixed number of frames, as the swap never completes and there is no end state to wait for.
  engine::testing::RunFrames(20);
  EXPECT_EQ(unobserved, (Strings{"The scenes being left have no camera."}));
  // The failed transition stays loaded, so its camera can still be inspected; the old scene has
  // not been unloaded either.
  ASSERT_NE(Transition(), nullptr);
  EXPECT_EQ(Where(Transition()->TransitionCamera()), "base");
  EXPECT_TRUE(Loaded("Bare"));
  EXPECT_FALSE(Loaded("Screen"));
}

TEST_F(GFSceneTransitionTest, APendingUpdateCheckHoldsEveryTransitionThatStartsAfterIt) {
  Replace("Screen");
  // An unresolved answer keeps the check below pending until the test releases it.
  update->pending = std::make_shared<engine::TaskCompletionSource<bool>>();
  auto check = Updates().ShowAppUpdateDialogIfNeededAsync();
  engine::testing::RunFrames(3);
  ASSERT_EQ(update->calls, 1);  // no transition around: the update rule runs at once

  auto replacing = ReplaceThroughTransition("Layered");
  // Many more frames than the check needed to start, to show that the transition is held and not
  // merely slow.
  engine::testing::RunFrames(100);
  EXPECT_TRUE(Loaded("Screen"));
  EXPECT_FALSE(Loaded("Layered"));
  ASSERT_NE(Transition(), nullptr);
  EXPECT_TRUE(Transition()->IsWaitingForAppUpdate());
  EXPECT_EQ(Where(Transition()->TransitionCamera()), "base");  // nothing stacked yet
  EXPECT_TRUE(StackingTransition::phases.empty());

  // A newer check does not wait for the transition that waits for the older one.
  auto recheck = Updates().ShowAppUpdateDialogIfNeededAsync();
  engine::testing::RunFrames(3);
  // Both checks now wait on the same shared answer, and the single result set below completes them
  // together.
  EXPECT_EQ(update->calls, 2);

  update->pending->TrySetResult(false);  // no update after all
  ASSERT_TRUE(SwappedTo("Layered"));
  EXPECT_TRUE(check.IsCompleted());
  EXPECT_TRUE(recheck.IsCompleted());
  EXPECT_TRUE(unobserved.empty());
}

TEST_F(GFSceneTransitionTest, ACheckStartedBeforeALoadedTransitionReachesItsWaitEndsAndSoDoesTheTransition) {
  Replace("Screen");
  auto replacing = ReplaceThroughTransition("Layered");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return Loaded("GF"); }, 100));
  auto* transition = Transition();
  // Pins down the moment this test is about: the transition scene is loaded, but its script is
  // either not found yet or has neither begun its wait nor found the leaving camera.
  ASSERT_TRUE(transition == nullptr || (!transition->IsWaitingForAppUpdate() && !transition->OutSceneCamera()));

  auto check = Updates().ShowAppUpdateDialogIfNeededAsync();
  ASSERT_TRUE(SwappedTo("Layered"));
  // Neither side may wait for the other for ever: the swap finishes, and the check completes after
  // asking the update rule once.
  EXPECT_TRUE(engine::testing::RunUntil([&] { return check.IsCompleted(); }, 100));
  EXPECT_EQ(update->calls, 1);
  EXPECT_TRUE(unobserved.empty());
}

TEST_F(GFSceneTransitionTest, ACheckWaitsForATransitionUnderWayAndARequiredUpdateBlocksTheNextOne) {
  Replace("Screen");
  // Stops the transition past its own update wait but before any scene is unloaded or loaded.
  StackingTransition::hold = std::make_shared<engine::TaskCompletionSource<void>>();
  auto replacing = ReplaceThroughTransition("Layered");
  // The first phase is recorded just before the hold, so its presence shows that the start step is
  // over.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !StackingTransition::phases.empty(); }, 100));

  update->pending = std::make_shared<engine::TaskCompletionSource<bool>>();  // an update is required
  auto check = Updates().ShowAppUpdateDialogIfNeededAsync();
  engine::testing::RunFrames(50);
  EXPECT_EQ(update->calls, 0);  // the transition past its wait is under way

  StackingTransition::hold->TrySetResult();
  ASSERT_TRUE(SwappedTo("Layered"));
  // The check asks the rule once the transition is gone, and then stays pending on the unresolved
  // answer.
  EXPECT_TRUE(engine::testing::RunUntil([&] { return update->calls == 1; }, 10));

  // Drops the first swap's phases, so that a phase recorded by the next transition would be
  // noticed.
  StackingTransition::phases.clear();
  auto next = ReplaceThroughTransition("Screen");
  engine::testing::RunFrames(100);
  EXPECT_TRUE(Loaded("Layered"));
  EXPECT_FALSE(Loaded("Screen"));
  EXPECT_TRUE(StackingTransition::phases.empty());
  // Still waiting at the end of the test; TearDown supplies the answer that lets the check and the
  // blocked transition finish.
  EXPECT_FALSE(check.IsCompleted());
}

}  // namespace
}  // namespace hvtest
