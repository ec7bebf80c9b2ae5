/*
 * Tests the fading and loading views by building small scenes, advancing time by hand and reading
 * back alpha, input flags, positions and tween counts. The base fixture holds the test loop, the
 * service scope and a canvas, and builds faders over a button with a known initial display. A
 * second fixture extends it with a loading screen wired to a ship, a progress bar and a percentage
 * label.
 */
#include "Core/Services/Widgets/DisplaySwitcher.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/Services/Widgets/FadeByScreenOrientationUIView.h"
#include "Core/Services/Widgets/LoadingImage.h"
#include "Core/Services/Widgets/LoadingScreen.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TweenManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Dereferences without a check, so it is meant for objects created with a RectTransform.
engine::RectTransform& Rt(engine::SceneObject* o) { return *engine::RectTransform::Of(o); }

class FadeViewsTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the service scope and the UI driver and destroyed
  // after them.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::UiTestDriver ui;
  engine::SceneObject* canvas = nullptr;

  void SetUp() override {
    canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
  }

  // A fader over a full-size button.
  EasyFadeUIView* MakeFader(const char* name, bool initDisplay) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>(name, canvas);
    Rt(o).SetSizeDelta({400, 200});
    // Added before the fader, which looks for the group when its initial display is applied.
    o->AddComponent<engine::CanvasGroup>();
    auto* fader = o->AddComponent<EasyFadeUIView>();
    fader->SetInitDisplay(initDisplay);
    auto* b = engine::SceneObject::Create<engine::RectTransform>("Button", o);
    Rt(b).SetSizeDelta({400, 200});
    b->AddComponent<engine::Button>()->SetTargetGraphic(b->AddComponent<engine::Image>());
    return fader;
  }
};

TEST_F(FadeViewsTest, FadesStartWhereTheyAreAndFadeInFirstJumpsToZero) {
  auto* fader = MakeFader("Panel", false);
  auto* group = fader->canvasGroup();
  EXPECT_FALSE(fader->IsDisplay());
  EXPECT_FALSE(group->blocksRaycasts());
  // A partial alpha set by hand shows that PlayFade starts from the current value instead of
  // jumping to 0.
  group->SetAlpha(0.4f);
  fader->PlayFade(true, 0.3f);
  engine::testing::RunFrames(1, 0.1);
  // One frame of 0.1 s is a third of the 0.3 s fade, so the eased share of the remaining 0.6 is
  // added to 0.4.
  EXPECT_NEAR(group->alpha(), 0.4f + 0.6f * engine::EvaluateEase(engine::TweenManager::Current().DefaultEase(), 1.f / 3),
              1e-3);
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 1);

  group->SetAlpha(0.4f);
  // Switched off by hand, so the check below proves that the fade itself turns input back on.
  group->SetInteractable(false);
  fader->PlayFadeIn(0.3f);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_TRUE(group->interactable());  // takes input at once
  EXPECT_TRUE(group->blocksRaycasts());
}

TEST_F(FadeViewsTest, AFadeOutIgnoresTouchesFromItsFirstMoment) {
  auto* fader = MakeFader("Panel", true);
  int clicks = 0;
  ui.FindByName("Button")->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  ui.Click("Canvas/Panel/Button");
  // This click proves the button can be reached, so an unchanged count later is due to the fade.
  EXPECT_EQ(clicks, 1);
  fader->PlayFadeOut(1.f);
  // No frame has run and the view is still opaque: the next click is refused because of the
  // group's input flags, not its alpha.
  EXPECT_FLOAT_EQ(fader->canvasGroup()->alpha(), 1);
  ui.Click("Canvas/Panel/Button");
  EXPECT_EQ(clicks, 1);
}

TEST_F(FadeViewsTest, FadeOutOfAHiddenViewDoesNothingAndCompletesAtOnce) {
  auto* fader = MakeFader("Panel", false);
  auto task = fader->PlayFadeOutAsync(1.f);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FLOAT_EQ(fader->canvasGroup()->alpha(), 0);
  // The fade-out returns before it creates a tween.
  EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), 0);
}

TEST_F(FadeViewsTest, ANewerFadeOrTheViewsEndCutsAFadeShortAndEndsItsWait) {
  auto* fader = MakeFader("Panel", false);
  auto first = fader->PlayFadeAsync(true, 1.f);
  engine::testing::AdvanceSeconds(0.5);
  const float reached = fader->canvasGroup()->alpha();
  EXPECT_GT(reached, 0.f);
  auto second = fader->PlayFadeAsync(false, 1.f);
  // A tiny frame lets the second fade begin while barely moving the alpha, so the value can still
  // be compared with where the first one stopped.
  engine::testing::RunFrames(1, 0.0001);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_FALSE(first.IsFaulted());
  EXPECT_NEAR(fader->canvasGroup()->alpha(), reached, 1e-3);  // stopped where it was
  EXPECT_FALSE(second.IsCompleted());
  // The tween is linked to the fader's object, so destroying that object must end the second wait
  // without an error.
  engine::Destroy(&fader->object());
  engine::testing::RunFrames(2);
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_FALSE(second.IsFaulted());
}

TEST_F(FadeViewsTest, DisplaySwitcherSwitchesAtOnceAndToggles) {
  auto* fader = MakeFader("Panel", true);
  auto* switcher = canvas->AddComponent<DisplaySwitcher>();
  switcher->SetTarget(fader);
  // The switcher reads its target's state at start. Without this frame it would still hold false,
  // and the first toggle would show the view instead of hiding it.
  engine::testing::RunFrames(1);
  EXPECT_TRUE(switcher->isDisplayed());
  switcher->ToggleDisplayed();
  engine::testing::RunFrames(1);
  EXPECT_FALSE(fader->IsDisplay());
  switcher->ToggleDisplayed();
  engine::testing::RunFrames(1);
  EXPECT_TRUE(fader->IsDisplay());
}

TEST_F(FadeViewsTest, OrientationFaderFollowsTheScreen) {
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  auto* o = engine::SceneObject::Create<engine::RectTransform>("Hint", canvas);
  o->AddComponent<engine::CanvasGroup>();
  auto* fader = o->AddComponent<FadeByScreenOrientationUIView>();
  fader->SetInitDisplay(false);
  fader->SetVisibleInPortrait(true);
  fader->SetVisibleInLandscape(false);
  fader->SetDuration(0.5f);
  engine::testing::AdvanceSeconds(0.7);
  EXPECT_FLOAT_EQ(fader->canvasGroup()->alpha(), 1);  // wanted visible: fades in on its first frame
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  // Half of the 0.5 s fade, so the alpha must lie strictly between 0 and 1; an instant switch
  // would fail here.
  engine::testing::AdvanceSeconds(0.25);
  EXPECT_GT(fader->canvasGroup()->alpha(), 0.f);
  EXPECT_LT(fader->canvasGroup()->alpha(), 1.f);
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(fader->canvasGroup()->alpha(), 0);
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  engine::testing::AdvanceSeconds(0.7);
  EXPECT_FLOAT_EQ(fader->canvasGroup()->alpha(), 1);
}

// A loading screen whose ship sits at (0, 50) and whose percentage starts at x = -200.
class LoadingScreenTest : public FadeViewsTest {
 protected:
  LoadingScreen* screen = nullptr;
  engine::RectTransform* ship = nullptr;
  engine::Image* bar = nullptr;
  engine::Label* text = nullptr;
  engine::SceneObject* progress = nullptr;

  void SetUp() override {
    FadeViewsTest::SetUp();
    auto* fader = MakeFader("Loading", false);
    auto* s = engine::SceneObject::Create<engine::RectTransform>("Ship", &fader->object());
    ship = &Rt(s);
    ship->SetAnchoredPosition({0, 50});
    progress = engine::SceneObject::Create<engine::RectTransform>("Progress", &fader->object());
    bar = progress->AddComponent<engine::Image>();
    auto* t = engine::SceneObject::Create<engine::RectTransform>("Percent", &fader->object());
    Rt(t).SetAnchoredPosition({-200, 10});
    text = t->AddComponent<engine::Label>();
    // Shares the fader's object, which lets a later test reach the fader through the screen.
    screen = fader->object().AddComponent<LoadingScreen>();
    screen->SetCanvas(fader);
    screen->SetShipImageTransform(ship);
    screen->SetShipMotion(8, 12, 5, 1.f);
    screen->SetLoadingProgressObject(progress);
    screen->SetLoadingProgressBar(bar);
    screen->SetLoadingProgressText(text);
    // Runs once the wiring is complete, so the first frame finds all the parts in place.
    engine::testing::RunFrames(1);
  }
};

TEST_F(LoadingScreenTest, ProgressShowsARoundedPercentageThatTravelsAlongTheBar) {
  struct Case {
    float progress;
    const char* shown;
    float fill;
    float x;
  };
  // The label moves 400 units per unit of progress from x = -200: 0.125 gives -150 and 1.2 gives
  // 280. The texts for 12.5 and 37.5 are 12 and 38, so halves go to the even number. Past 1 the
  // bar's fill stops while the text and position go on. The closing 0 shows that the values also
  // come back down.
  for (const Case c : {Case{0.125f, "12", 0.125f, -150}, Case{0.375f, "38", 0.375f, -50},
                       Case{1.2f, "120", 1.f, 280}, Case{0.f, "0", 0.f, -200}}) {
    screen->SetLoadingProgress(c.progress);
    EXPECT_EQ(text->text(), c.shown) << c.progress;
    EXPECT_FLOAT_EQ(bar->fillAmount(), c.fill) << c.progress;
    EXPECT_FLOAT_EQ(Rt(&text->object()).anchoredPosition().x, c.x) << c.progress;
    EXPECT_FLOAT_EQ(Rt(&text->object()).anchoredPosition().y, 10) << c.progress;
  }
}

TEST_F(LoadingScreenTest, HoldsKeepSetupIncompleteAndNeverGoBelowZero) {
  screen->AddSetupNotCompletedFilter();
  screen->AddSetupNotCompletedFilter();
  screen->RemoveSetupNotCompletedFilter();
  EXPECT_FALSE(screen->IsSetupCompleted());
  screen->RemoveSetupNotCompletedFilter();
  // Both holds are already released, so this third release must leave the count at 0, not -1.
  screen->RemoveSetupNotCompletedFilter();
  EXPECT_TRUE(screen->IsSetupCompleted());
  screen->AddSetupNotCompletedFilter();
  EXPECT_FALSE(screen->IsSetupCompleted());  // the extra release was not banked
}

TEST_F(LoadingScreenTest, ShowingTwiceKeepsTheShipGoingAndHidingResetsEverything) {
  screen->SetLoadingScreen(true, 0.3f);
  EXPECT_TRUE(ship->object().IsActiveSelf());
  EXPECT_TRUE(progress->IsActiveSelf());
  engine::testing::AdvanceSeconds(0.4);
  const engine::Vector2 moving = ship->anchoredPosition();
  EXPECT_NE(moving, (engine::Vector2{0, 50}));
  // A restart would send the ship back to its rest height, below the one just recorded.
  screen->SetLoadingScreen(true, 0.3f);
  engine::testing::RunFrames(1);
  EXPECT_GT(ship->anchoredPosition().y, moving.y);  // still on its way up, not restarted
  screen->SetLoadingProgress(0.5f);

  screen->SetLoadingScreen(false, 0.3f);
  // No frame has run since the hide call, so the ship, bar and text must be reset within the call
  // itself, while the 0.3 s fade is still ahead.
  EXPECT_EQ(ship->anchoredPosition(), (engine::Vector2{0, 50}));
  EXPECT_NEAR(ship->localEulerDegrees().z, 0, 1e-3);
  EXPECT_FALSE(ship->object().IsActiveSelf());
  EXPECT_FALSE(progress->IsActiveSelf());
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
  EXPECT_EQ(text->text(), "0");
  EXPECT_FLOAT_EQ(Rt(&text->object()).anchoredPosition().x, -200);
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_FALSE(screen->object().GetComponent<EasyFadeUIView>()->IsDisplay());
  // Checked again after the fade, to catch a leftover tween that would still move the ship.
  EXPECT_EQ(ship->anchoredPosition(), (engine::Vector2{0, 50}));
}

TEST_F(LoadingScreenTest, TheAwaitedFormStartsTheShipOnlyAfterTheFade) {
  auto& tweens = engine::TweenManager::Current();
  auto task = screen->SetLoadingScreenAsync(true, 0.3f);
  engine::testing::RunFrames(1);
  EXPECT_EQ(tweens.ActiveCount(), 1);  // only the fade
  EXPECT_FALSE(tweens.IsTweening(ship));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 30));
  // The ship is already moving when the task completes, so code awaiting it can rely on that.
  EXPECT_TRUE(tweens.IsTweening(ship));
}

TEST_F(FadeViewsTest, ALoadingImageIsHiddenUntilSomebodyShowsIt) {
  auto* hidden = engine::SceneObject::Create<engine::RectTransform>("Spinner", canvas);
  hidden->AddComponent<LoadingImage>();
  // Adding the component is enough to hide its object, with no frame run in between.
  EXPECT_FALSE(hidden->IsActiveSelf());

  auto* early = engine::SceneObject::Create<engine::RectTransform>("Early", canvas);
  // The object is inactive when the component is added and told to show, so the request must
  // survive the first activation.
  early->SetActive(false);
  auto* icon = engine::SceneObject::Create<engine::RectTransform>("Icon", early);
  auto* image = early->AddComponent<LoadingImage>();
  image->SetLoadingImage(&icon->transform());
  image->SetActiveLoadingImage(true);
  EXPECT_TRUE(early->IsActiveSelf());
  engine::testing::RunFrames(1);
  engine::testing::AdvanceSeconds(0.25);
  // 270 degrees is the same as -90, a quarter turn clockwise after about a quarter of a second;
  // the tolerance of 25 absorbs frame timing.
  EXPECT_NEAR(icon->transform().localEulerDegrees().z, 270, 25);  // spinning clockwise
  // Hiding has to end the running spin, or showing again would leave two tweens in the count.
  image->SetActiveLoadingImage(false);
  image->SetActiveLoadingImage(true);
  EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), 1);  // one spin, not two
  engine::DestroyNow(early);
  // The component went with its object, so the pointer no longer refers to anything.
  image = nullptr;
}

}  // namespace
}  // namespace hv
