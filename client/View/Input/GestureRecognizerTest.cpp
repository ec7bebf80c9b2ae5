/*
 * Tests which gesture reports the recogniser sends, in what order and with what data, for scripted
 * finger movements. The fixture keeps one PointerEventData per finger and calls the recogniser's
 * handlers itself, while Reports merges the four streams into one ordered list of lines to
 * compare. Start sets the mask, so it comes before the presses. Take empties the lines and the
 * data together, so a test reads the data before it calls Take. The last test sends engine touches
 * through a canvas and raycaster instead.
 */
#include "View/Input/GestureRecognizer.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using hv::GestureData;
using hv::GestureType;

// Takes single gestures: at throws std::out_of_range for a combined mask such as Tap | Drag.
std::string Name(GestureType g) {
  static const std::map<GestureType, std::string> names = {
      {GestureType::None, "None"},       {GestureType::Tap, "Tap"},
      {GestureType::DuoTap, "DuoTap"},   {GestureType::TrioTap, "TrioTap"},
      {GestureType::DoubleTap, "DoubleTap"}, {GestureType::DuoDoubleTap, "DuoDoubleTap"},
      {GestureType::TrioDoubleTap, "TrioDoubleTap"}, {GestureType::Drag, "Drag"},
      {GestureType::DuoDrag, "DuoDrag"}, {GestureType::Pinch, "Pinch"},
      {GestureType::Rotation, "Rotation"}};
  return names.at(g);
}

// Records every report as "<stream> <gesture>" and keeps the data.
struct Reports {
  std::vector<std::string> lines;
  std::vector<GestureData> data;
  // The callbacks keep this, so a Reports must stay at its address once attached. The stream names
  // are literals, which is why a bare const char* can be kept.
  void Attach(hv::GestureRecognizer& g) {
    auto add = [this](const char* stream) {
      return [this, stream](const GestureData& d) {
        lines.push_back(std::string(stream) + " " + Name(d.Gesture));
        data.push_back(d);
      };
    };
    g.OnGestureBeganAsObservable().Subscribe(add("began")).AddTo(&g);
    g.OnGestureMovedAsObservable().Subscribe(add("moved")).AddTo(&g);
    g.OnGestureEndAsObservable().Subscribe(add("end")).AddTo(&g);
    g.OnGestureCancelAsObservable().Subscribe(add("cancel")).AddTo(&g);
  }
  std::vector<std::string> Take() {
    auto out = std::move(lines);
    lines.clear();
    data.clear();
    return out;
  }
};

// Feeds pointer events straight to the recogniser, the way the event system does,
// so that each test controls every position and delta.
class GestureRecognizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* pad = engine::SceneObject::Create<engine::RectTransform>("Pad");
    g_ = pad->AddComponent<hv::GestureRecognizer>();
    reports_.Attach(*g_);
  }

  void Start(GestureType mask) {
    g_->SetRecognitionGestures(mask);
    engine::testing::RunFrames(1);
  }
  void Down(int id, Vector2 at) {
    // An entry left from a press without Up is reused and wiped, so a second Down of the same id
    // reaches the handler as a clean press.
    auto& p = pointers_[id];
    p = {};
    p.pointerId = id;
    p.position = p.pressPosition = at;
    g_->OnPointerDown(p);
  }
  void Move(int id, Vector2 to) {
    auto& p = pointers_.at(id);
    // The delta is the step since the last position, not since the press: from (100, 112) to (103,
    // 116) it is (3, 4).
    p.delta = to - p.position;
    p.position = to;
    // OnBeginDrag goes out once per press, before the first OnDrag and with the same event,
    // however short the move is.
    if (!p.dragging) {
      p.dragging = true;
      g_->OnBeginDrag(p);
    }
    g_->OnDrag(p);
  }
  void Up(int id) {
    auto& p = pointers_.at(id);
    p.delta = {};
    // The release comes before the end of the drag, and the entry erased below makes a later Move
    // without a new Down throw.
    g_->OnPointerUp(p);
    if (p.dragging) g_->OnEndDrag(p);
    pointers_.erase(id);
  }
  void Tap(int id, Vector2 at) {
    Down(id, at);
    Up(id);
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  hv::GestureRecognizer* g_ = nullptr;
  Reports reports_;
  std::map<int, engine::PointerEventData> pointers_;
};

using Lines = std::vector<std::string>;

TEST_F(GestureRecognizerTest, TapsBecomeDoubleTapsOnlyAfterAnEndedTapWithinTheThreshold) {
  Start(GestureType::Tap | GestureType::DoubleTap);
  Down(0, {100, 100});
  EXPECT_EQ(reports_.Take(), (Lines{"began Tap"}));
  Up(0);
  EXPECT_EQ(reports_.Take(), (Lines{"end Tap"}));

  engine::testing::RunFrames(3);  // 0.1 s
  Tap(0, {105, 100});
  // The double tap is now the last gesture, so a third quick tap is single again.
  engine::testing::RunFrames(3);
  Tap(0, {100, 100});
  EXPECT_EQ(reports_.Take(), (Lines{"began DoubleTap", "end DoubleTap", "began Tap", "end Tap"}));

  // The tap just before was reported as single, so without this wait the next one would become its
  // double. 16 frames at 30 per second make 0.53 s.
  engine::testing::RunFrames(16);  // 0.53 s: too late for a double tap
  Tap(0, {100, 100});
  EXPECT_EQ(reports_.Take(), (Lines{"began Tap", "end Tap"}));
}

TEST_F(GestureRecognizerTest, DoubleTapIsNeverReportedWhenSingleTapIsNotRecognised) {
  // DoubleTap needs an ended Tap before it, and with Tap left out of the mask there is none, so
  // two quick taps stay unreported.
  Start(GestureType::DoubleTap);
  Tap(0, {100, 100});
  Tap(0, {100, 100});
  EXPECT_TRUE(reports_.Take().empty());
}

TEST_F(GestureRecognizerTest, MovingFingerCancelsTheTapAndDragsOncePastTheThreshold) {
  Start(GestureType::Tap | GestureType::Drag);  // threshold 1080 / 100 = 10.8
  Down(0, {100, 100});
  Move(0, {100, 106});
  EXPECT_EQ(reports_.Take(), (Lines{"began Tap", "moved Tap"}));
  // One event past the threshold yields three reports: the tap is cancelled before the drag
  // begins, and the same event is also the drag's first move.
  Move(0, {100, 112});  // 12 px in all
  EXPECT_EQ(reports_.Take(), (Lines{"cancel Tap", "began Drag", "moved Drag"}));
  Move(0, {103, 116});
  ASSERT_EQ(reports_.lines, (Lines{"moved Drag"}));
  EXPECT_EQ(reports_.data[0].DeltaVector2, Vector2(3, 4));
  reports_.Take();
  Up(0);
  EXPECT_EQ(reports_.Take(), (Lines{"end Drag"}));
}

TEST_F(GestureRecognizerTest, SecondFingerDuringADragCancelsIt) {
  Start(GestureType::Tap | GestureType::DuoTap | GestureType::Drag);
  Down(0, {0, 0});
  Move(0, {0, 20});
  reports_.Take();
  // The first finger is beyond the threshold from its press: no tap, the drag ends.
  Down(1, {100, 20});
  EXPECT_EQ(reports_.Take(), (Lines{"cancel Drag"}));
}

TEST_F(GestureRecognizerTest, TwoFingerMotionsSwitchAndEndWhenAFingerLifts) {
  Start(GestureType::Drag | GestureType::Pinch | GestureType::Rotation);
  Down(0, {0, 0});
  Down(1, {100, 0});
  Move(1, {130, 0});  // spread by 30 > 21.6, no turn
  ASSERT_EQ(reports_.lines, (Lines{"began Pinch", "moved Pinch"}));
  EXPECT_FLOAT_EQ(reports_.data[0].DeltaFloat, 30.f);
  reports_.Take();

  // Turn clockwise (y up) by 10 degrees around the first finger.
  Move(1, {128.025f, -22.574f});
  // 130 x cos 10 = 128.025 and 130 x sin 10 = 22.574, so the fingers stay 130 apart and the move
  // is a pure turn.
  ASSERT_EQ(reports_.lines, (Lines{"cancel Pinch", "began Rotation", "moved Rotation"}));
  EXPECT_NEAR(reports_.data[1].DeltaFloat, 10.f, 0.05f);
  reports_.Take();
  Move(1, {130, 0});  // and back: counter-clockwise is negative
  ASSERT_EQ(reports_.lines, (Lines{"moved Rotation"}));
  EXPECT_NEAR(reports_.data[0].DeltaFloat, -10.f, 0.05f);
  reports_.Take();

  Up(1);
  ASSERT_EQ(reports_.lines, (Lines{"end Rotation"}));
  ASSERT_EQ(reports_.data[0].Touches.size(), 2u);
  EXPECT_EQ(reports_.data[0].Touches[1]->PointerID, 1);
  reports_.Take();

  // Finger 0 has not moved since its press, and with one finger left its 12 px pass the drag
  // threshold of 10.8.
  Move(0, {0, 12});
  EXPECT_EQ(reports_.Take(), (Lines{"began Drag", "moved Drag"}));
}

TEST_F(GestureRecognizerTest, TwoFingerDragReportsTheMidpointMovement) {
  Start(GestureType::DuoDrag);
  Down(0, {0, 0});
  Down(1, {100, 0});
  // The midpoint moves by the mean of both fingers' latest deltas: 5, then 10.
  Move(0, {0, 10});
  // The first move gave (10 + 0) / 2 = 5 and this one gives (10 + 10) / 2 = 10, so 15 in all,
  // still below 21.6.
  Move(1, {100, 10});
  EXPECT_TRUE(reports_.Take().empty());
  // Finger 1 rests, yet its last delta of 10 still counts: (10 + 10) / 2 = 10 again. The report
  // carries this last step, not the sum.
  Move(0, {0, 20});  // 25 in all > 2 x 10.8
  ASSERT_EQ(reports_.lines, (Lines{"began DuoDrag", "moved DuoDrag"}));
  EXPECT_EQ(reports_.data[0].DeltaVector2, Vector2(0, 10));
}

TEST_F(GestureRecognizerTest, FourFingersCancelAndReportNoTap) {
  // Each added finger cancels the tap of the smaller count before the next one begins; a fourth
  // has no tap of its own, so it just cancels.
  Start(GestureType::Tap | GestureType::DuoTap | GestureType::TrioTap);
  Down(0, {0, 0});
  Down(1, {50, 0});
  Down(2, {100, 0});
  EXPECT_EQ(reports_.Take(), (Lines{"began Tap", "cancel Tap", "began DuoTap", "cancel DuoTap", "began TrioTap"}));
  Down(3, {150, 0});
  EXPECT_EQ(reports_.Take(), (Lines{"cancel TrioTap"}));
}

TEST_F(GestureRecognizerTest, PressOfAFollowedPointerResetsTrackingSilently) {
  Start(GestureType::Tap | GestureType::DuoTap | GestureType::DoubleTap);
  Tap(0, {0, 0});
  Down(1, {50, 0});
  reports_.Take();
  // Finger 1's release was missed; its new press starts afresh: a single finger,
  // and no double tap because the history is gone too.
  Down(1, {60, 0});
  EXPECT_EQ(reports_.Take(), (Lines{"began Tap"}));
  Up(1);
  ASSERT_EQ(reports_.data.size(), 1u);
  EXPECT_EQ(reports_.data[0].Touches.size(), 1u);
}

TEST_F(GestureRecognizerTest, DisabledRecogniserForgetsItsFingersAndIgnoresPresses) {
  Start(GestureType::Tap);
  Down(0, {0, 0});
  reports_.Take();
  // The handlers are called directly, so the recogniser itself must ignore the new press and the
  // release of the finger it held; not even a cancel is reported.
  g_->SetEnabled(false);
  Down(1, {10, 0});
  Up(0);
  EXPECT_TRUE(reports_.Take().empty());
}

TEST_F(GestureRecognizerTest, ThresholdsDeriveFromTheShorterScreenSideUnlessSet) {
  engine::Screen::SetSize(1080, 2340);
  Start(GestureType::Tap);
  EXPECT_FLOAT_EQ(g_->DragThreshold(), 10.8f);
  EXPECT_FLOAT_EQ(g_->PinchThreshold(), 21.6f);

  auto* other = engine::SceneObject::Create<engine::RectTransform>("Other")->AddComponent<hv::GestureRecognizer>();
  other->SetDragThreshold(4);
  engine::Screen::SetSize(2400, 1000);
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(other->DragThreshold(), 4.f);
  // The pinch threshold is twice the drag threshold, also when that one is set: 2 x 4 = 8, where
  // the shorter side of 1000 would give 20.
  EXPECT_FLOAT_EQ(other->PinchThreshold(), 8.f);
}

// Through the real event system with scripted touches, as the debug menu opens.
TEST(GestureRecognizerInputTest, TwoFingerDoubleTapFromScriptedTouches) {
  engine::testing::TestLoop loop;
  auto* root = engine::SceneObject::Create<engine::RectTransform>("Canvas");
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::CanvasRaycaster>();
  auto* pad = engine::SceneObject::Create<engine::RectTransform>("Pad", root);
  auto& rt = *engine::RectTransform::Of(pad);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  pad->AddComponent<engine::Image>();
  auto* g = pad->AddComponent<hv::GestureRecognizer>();
  g->SetRecognitionGestures(GestureType::DuoTap | GestureType::DuoDoubleTap);
  Reports reports;
  reports.Attach(*g);
  engine::testing::RunFrames(1);

  auto& in = engine::Input::State();
  auto twoFingerTap = [&] {
    in.BeginTouch(0, {400, 900});
    in.BeginTouch(1, {600, 900});
    engine::testing::RunFrames(1);
    in.EndTouch(0);
    in.EndTouch(1);
    engine::testing::RunFrames(1);
  };
  twoFingerTap();
  EXPECT_EQ(reports.Take(), (Lines{"began DuoTap", "end DuoTap"}));
  // This tap starts one frame after the last release, well within the double tap time, so the same
  // touches now report the double.
  twoFingerTap();
  EXPECT_EQ(reports.Take(), (Lines{"began DuoDoubleTap", "end DuoDoubleTap"}));
}

}  // namespace
