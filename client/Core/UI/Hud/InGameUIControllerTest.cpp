/*
 * Puts the HUD controller and the base controller on one scene object and checks which of five
 * groups end up active. Three groups are registered with the HUD controller and two with the base
 * one, so a single list of flags shows the effect of a state on both levels. Every applied state
 * is also collected, which lets the tests tell an applied state from an ignored one. Defaults are
 * recorded in the first frame, so the tests run one frame before they set states, except the last,
 * which sets its state earlier on purpose.
 */
#include "Core/UI/Hud/BaseUIController.h"
#include "Core/UI/Hud/InGameUIController.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

using State = InGameUIController::State;
using View = InGameUIController::ViewType;
using BaseView = BaseUIController::ViewType;

class InGameUIControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* root = engine::SceneObject::Create("Hud");
    base = root->AddComponent<BaseUIController>();
    hud = root->AddComponent<InGameUIController>();
    hud->SetBaseUIController(base);
    controls = Group(root, "Controls", true);
    hud->AddView(View::CharacterController, controls);
    basePanel = Group(root, "BasePanel", true);
    hud->AddView(View::Base, basePanel);
    loading = Group(root, "Loading", false);  // hidden at the first frame: no state shows it
    hud->AddView(View::LoadingScreen, loading);
    emote = Group(root, "Emote", true);
    // Registered with the base controller, so the HUD controller reaches this group only by
    // passing a state on.
    base->AddView(BaseView::Emote, emote);
    areaMap = Group(root, "AreaMap", true);
    base->AddView(BaseView::AreaMap, areaMap);
    // The first frame publishes nothing here, because OnStart applies a state only when it is not
    // Default; the list therefore holds just what a test causes.
    hud->OnSetState().Subscribe([this](State s) { published.push_back(s); }).AddTo(hud);
  }
  // The active flag is set before any frame runs, so it is the value OnStart records as the
  // group's default.
  static engine::SceneObject* Group(engine::SceneObject* root, const char* name, bool active) {
    auto* group = engine::SceneObject::Create(name, root);
    group->SetActive(active);
    return group;
  }
  // Which of controls, base panel, loading, emote, area map are shown.
  std::vector<bool> Shown() const {
    return {controls->IsActiveSelf(), basePanel->IsActiveSelf(), loading->IsActiveSelf(), emote->IsActiveSelf(),
            areaMap->IsActiveSelf()};
  }

  // Declared first, so it exists before SetUp creates scene objects and is destroyed after the
  // other members.
  engine::testing::TestLoop loop;
  BaseUIController* base = nullptr;
  InGameUIController* hud = nullptr;
  engine::SceneObject *controls = nullptr, *basePanel = nullptr, *loading = nullptr, *emote = nullptr,
                      *areaMap = nullptr;
  std::vector<State> published;
};

TEST_F(InGameUIControllerTest, StatesHideTheirGroupsAndEveryOtherGroupKeepsItsFirstFrameVisibility) {
  engine::testing::RunFrames(1);
  struct Case {
    State state;
    std::vector<bool> shown;  // controls, base panel, loading, emote, area map
  };
  // The cases run in order on one controller. Default has to come last: it is already on top at
  // the start, so as the first case it would be ignored and nothing would be published.
  const Case cases[] = {
      {State::ScreenShot, {true, false, false, true, true}},
      {State::KunaiGameInGame, {true, true, false, true, false}},
      {State::RaidBoss, {true, true, false, false, true}},
      {State::Battle, {true, true, false, true, true}},
      {State::Default, {true, true, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    hud->SetState(c.state);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(published.back(), c.state);
  }
}

TEST_F(InGameUIControllerTest, TheScreenshotModeStepsBackOverTheBasePanelsState) {
  engine::testing::RunFrames(1);
  hud->SetState(State::RaidBoss);
  hud->SetState(State::ScreenShot);
  // Still hidden by RaidBoss, since ScreenShot is not passed on to the base controller.
  EXPECT_FALSE(emote->IsActiveSelf());
  EXPECT_EQ(base->currentState(), BaseUIController::State::RaidBoss) << "the screenshot leaves the base panel";
  hud->SetPreviousState();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, true}));
  EXPECT_EQ(published, (std::vector<State>{State::RaidBoss, State::ScreenShot, State::RaidBoss}));

  hud->SetState(State::RaidBoss);  // already on top: nothing
  EXPECT_EQ(published.size(), 3u);
  hud->SetPreviousState();
  hud->SetPreviousState();  // one state left: stays
  EXPECT_EQ(hud->StateHistory(), (std::deque<State>{State::Default}));
  // Only the first of the two steps back published: it popped RaidBoss and applied Default, and
  // the second returned early with one entry left.
  EXPECT_EQ(published.size(), 4u);
}

TEST_F(InGameUIControllerTest, EndingStatesWithDefaultKeepsTheHistoryBounded) {
  engine::testing::RunFrames(1);
  hud->SetState(State::KunaiGameInGame);
  hud->SetState(State::Default);
  EXPECT_EQ(hud->StateHistory(), (std::deque<State>{State::Default, State::KunaiGameInGame, State::Default}));

  // A long session: every game round pushes two states.
  for (int round = 0; round < 1000; ++round) {
    // The last round is 999, an odd number, so Battle is the last state pushed before the final
    // Default.
    hud->SetState(round % 2 ? State::Battle : State::KunaiGameInGame);
    hud->SetState(State::Default);
  }
  // Each push beyond 32 erases the entry at index 1, so the bottom is never the one dropped.
  ASSERT_EQ(hud->StateHistory().size(), InGameUIController::MaxStateHistory);
  EXPECT_EQ(hud->StateHistory().front(), State::Default) << "the bottom stays Default";
  EXPECT_EQ(hud->StateHistory().back(), State::Default);
  hud->SetPreviousState();
  EXPECT_EQ(hud->CurrentState(), State::Battle) << "the newest entries are the ones kept";
}

TEST_F(InGameUIControllerTest, AStateSetBeforeTheFirstFrameTakesEffectWithTheRightDefaults) {
  // Only enters the history for now. Applied at once, it would hide the base panel before OnStart
  // recorded it, and the panel would then stay hidden after stepping back.
  hud->SetState(State::ScreenShot);
  engine::testing::RunFrames(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true, true}));
  hud->SetPreviousState();
  EXPECT_TRUE(basePanel->IsActiveSelf()) << "recorded as shown, not as the state had it";
}

}  // namespace
}  // namespace hv
