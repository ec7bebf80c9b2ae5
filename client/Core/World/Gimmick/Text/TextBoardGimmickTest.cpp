/*
 * Checks when SetupTween scrolls and with what timing, on a board and label built by hand. Init is
 * not called: the fixture hands over the parts and each test sets the label's width itself, so no
 * font sizing is involved. Time moves through the test loop.
 */
#include "Core/World/Gimmick/Text/TextBoardGimmick.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;

class TextBoardGimmickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* canvas = SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* boardObj = SceneObject::Create<engine::RectTransform>("Board", canvas);
    auto* labelObj = SceneObject::Create<engine::RectTransform>("Label", boardObj);
    label_ = labelObj->AddComponent<engine::Label>();
    board_ = boardObj->AddComponent<hv::TextBoardGimmick>();
    board_->SetBoardRect(engine::RectTransform::Of(boardObj));
    board_->SetLabel(label_);
    labelRect_ = engine::RectTransform::Of(labelObj);
  }
  // Lets a test choose the label's width without any text; the height of 40 plays no part in the
  // scroll.
  void SetLabelWidth(float width) { labelRect_->SetSizeDelta({width, 40}); }

  engine::testing::TestLoop loop_;
  hv::TextBoardGimmick* board_ = nullptr;
  engine::Label* label_ = nullptr;
  engine::RectTransform* labelRect_ = nullptr;
};

TEST_F(TextBoardGimmickTest, TextThatFitsOrNoSpeedDoesNotScroll) {
  board_->SetWidth(400);
  SetLabelWidth(300);
  auto fits = board_->SetupTween(100);
  // A label of 300 on a board of 400 returns before the delay, so the task is already complete.
  EXPECT_TRUE(fits.IsCompleted());
  EXPECT_EQ(board_->ScrollTween(), nullptr);
  SetLabelWidth(500);
  // The label is now wider than the board, so the zero speed alone must stop the scroll.
  auto still = board_->SetupTween(0);
  EXPECT_EQ(board_->ScrollTween(), nullptr);
  EXPECT_FLOAT_EQ(labelRect_->anchoredPosition().x, 0.f);
}

TEST_F(TextBoardGimmickTest, WideTextScrollsAfterTheDelayInCyclesOfBoardPlusLabelOverSpeed) {
  board_->SetWidth(400);
  board_->SetDelay(1);
  SetLabelWidth(500);
  auto scroll = board_->SetupTween(100);
  EXPECT_FLOAT_EQ(labelRect_->anchoredPosition().x, 400.f) << "starts past the board's right edge";
  // Still inside the delay of 1 second, so no tween may exist yet.
  engine::testing::AdvanceSeconds(0.9);
  EXPECT_EQ(board_->ScrollTween(), nullptr);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return board_->ScrollTween() != nullptr; }));
  const auto& tween = board_->ScrollTween();
  // (400 + 500) / 100 = 9 seconds.
  EXPECT_FLOAT_EQ(tween->Duration(false), 9.f);
  EXPECT_EQ(tween->Loops(), -1);
  // Stops just short of the end, where the loop would restart; at 100 units a second, 0.0001 s is
  // 0.01 units from -900.
  tween->Goto(9.f - 1e-4f, /*andPlay=*/true);
  EXPECT_NEAR(labelRect_->anchoredPosition().x, -900.f, 0.1f);
  // Longer than two full cycles of 9 seconds.
  engine::testing::AdvanceSeconds(20);
  EXPECT_TRUE(tween->IsPlaying()) << "scrolls forever";
}

}  // namespace
