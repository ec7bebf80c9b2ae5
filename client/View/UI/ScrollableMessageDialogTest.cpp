/*
 * Checks the dialog together with its message area on a hand-wired template: how heights follow
 * the text, how the cap depends on the orientation, and how the scroll bar is switched. The
 * fixture registers two templates that differ only in having a scroll bar. Each test opens or
 * loads one by its dialog type and reads the sizes back from the rects.
 */
#include "View/UI/ScrollableMessageDialog.h"

#include "View/UI/DialogTestSupport.h"

#include "engine/UI/Screen.h"

namespace hv::testing {
namespace {

using engine::testing::RunFrames;

// A 500 x 200 message area in the 600 x 400 body; the label fits its height to its
// text inside the scroll view's content.
void WireScrollable(ScrollableMessageDialog& dialog, engine::SceneObject& body, bool withScrollbar) {
  auto* area = MakeRect("MessageArea", &body);
  Rect(area).SetSizeDelta({500, 200});
  auto* scroll = area->AddComponent<SingleTouchScrollRect>();
  auto* content = MakeRect("Content", area);
  // The content spans the area's width and is anchored and pivoted on the same horizontal edge, so
  // a change of height moves only the opposite edge.
  Rect(content).SetAnchors({0, 1}, {1, 1});
  Rect(content).SetPivot({0.5f, 1});
  Rect(content).SetSizeDelta({0, 0});
  scroll->SetContent(&Rect(content));
  auto* labelObject = MakeRect("Text", content);
  Stretch(labelObject);
  auto* label = labelObject->AddComponent<engine::Label>();
  labelObject->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::FitMode::PreferredSize);
  if (withScrollbar) {
    auto* barObject = MakeRect("Scrollbar", area);
    scroll->SetVerticalScrollbar(barObject->AddComponent<engine::Scrollbar>());
  }
  auto* message = area->AddComponent<ScrollableMessage>();
  message->SetMessage(label);
  message->SetScrollRect(scroll);
  // The area and the dialog must share one label: the dialog writes the text that the area
  // measures.
  dialog.SetScrollMessage(message);
  dialog.SetMessageText(label);
}

// Templates are registered and loaded by type, so each wiring needs a dialog class of its own.
class WithScrollbar : public ScrollableMessageDialog {};
class WithoutScrollbar : public ScrollableMessageDialog {};

class ScrollableMessageDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    RegisterTemplate<WithScrollbar>("WithScrollbar", [](WithScrollbar& d, engine::SceneObject& body) {
      WireScrollable(d, body, true);
    });
    RegisterTemplate<WithoutScrollbar>("WithoutScrollbar", [](WithoutScrollbar& d, engine::SceneObject& body) {
      WireScrollable(d, body, false);
    });
    RegisterMaster("Dialog/WidgetMaster");
    loader().SetMasterAddress("Dialog/WidgetMaster");
  }
  static float AreaHeight(ScrollableMessageDialog* d) { return Rect(d->ScrollMessage()->owner()).sizeDelta().y; }
  static float BodyHeight(ScrollableMessageDialog* d) { return Rect(d->Body()).sizeDelta().y; }
};

TEST_F(ScrollableMessageDialogTest, TheAreaAndBodyFollowTheTextUpToTheirCaps) {
  auto* dialog = Open<WithScrollbar>();
  ASSERT_NE(dialog, nullptr);
  auto* message = dialog->ScrollMessage();
  EXPECT_FLOAT_EQ(dialog->BodyMaxHeight(), 0.6f * 1920);
  // The area may grow by what the body may: 1152 - 400 = 752, and 200 + 752 = 952.
  EXPECT_FLOAT_EQ(message->MaxHeight(), 200 + 1152 - 400);

  dialog->SetRawMessage("Short");
  RunFrames(2);
  const float oneLine = message->Message()->preferredHeight();
  // Makes sure that the text is shorter than the initial 200, so that the checks below see the
  // area and body shrink, not just stay.
  ASSERT_LT(oneLine, 200);
  EXPECT_FLOAT_EQ(AreaHeight(dialog), oneLine);
  EXPECT_FLOAT_EQ(BodyHeight(dialog), 400 + oneLine - 200);
  EXPECT_EQ(message->Message()->alignment(), engine::Alignment::MiddleCenter);
  EXPECT_EQ(message->ScrollRect()->movementType(), engine::ScrollView::MovementType::Clamped);

  std::string text;
  // The text has to pass the cap of 952, which 80 lines do once a line is taller than 11.9 units.
  for (int i = 0; i < 80; ++i) text += "Line " + std::to_string(i) + "\n";
  dialog->SetRawMessage(text);
  RunFrames(2);
  EXPECT_FLOAT_EQ(AreaHeight(dialog), message->MaxHeight());
  // At the cap the area has grown by 752, and 400 + 752 is exactly the body's own limit, so both
  // stop together.
  EXPECT_FLOAT_EQ(BodyHeight(dialog), 1152);
  EXPECT_EQ(message->Message()->alignment(), engine::Alignment::UpperLeft);
  EXPECT_EQ(message->ScrollRect()->movementType(), engine::ScrollView::MovementType::Elastic);
  EXPECT_TRUE(failures.empty());
}

TEST_F(ScrollableMessageDialogTest, TheBodyCapFollowsTheOrientationAtWakeUp) {
  struct Case {
    engine::ScreenOrientation orientation;
    float ratio;
  };
  for (const Case& c : {Case{engine::ScreenOrientation::Portrait, 0.6f},
                        Case{engine::ScreenOrientation::LandscapeLeft, 0.9f},
                        Case{engine::ScreenOrientation::LandscapeRight, 1.f}}) {
    // The orientation is set before the load because OnCreate reads it once. The expected caps are
    // 1152, 1728 and 1920, as the screen height stays 1920 in each case.
    engine::Screen::SetOrientation(c.orientation);
    auto* dialog = Load<WithScrollbar>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(dialog->BodyMaxHeight(), c.ratio * 1920) << static_cast<int>(c.orientation);
    service().DestroyDialog(dialog);
    RunFrames(2);
  }
}

TEST_F(ScrollableMessageDialogTest, UseScrollbarHidesAndRestoresTheBarAndIsInertWithoutOne) {
  auto* dialog = Load<WithScrollbar>();
  ASSERT_NE(dialog, nullptr);
  auto* scroll = dialog->ScrollMessage()->ScrollRect();
  // The bar is fetched before it is switched off: afterwards the scroll view returns null, and the
  // test still needs the pointer to see it hidden and put back.
  auto* bar = scroll->verticalScrollbar();
  ASSERT_NE(bar, nullptr);
  dialog->SetUseScrollbar(false);
  EXPECT_EQ(scroll->verticalScrollbar(), nullptr);
  EXPECT_FALSE(bar->object().IsActiveSelf());
  dialog->SetUseScrollbar(true);
  EXPECT_EQ(scroll->verticalScrollbar(), bar);
  EXPECT_TRUE(bar->object().IsActiveSelf());

  auto* bare = Load<WithoutScrollbar>();
  ASSERT_NE(bare, nullptr);
  // Without a bar the flag still changes, while the scroll view goes on having none.
  bare->SetUseScrollbar(false);
  EXPECT_FALSE(bare->UseScrollbar());
  EXPECT_EQ(bare->ScrollMessage()->ScrollRect()->verticalScrollbar(), nullptr);
}

}  // namespace
}  // namespace hv::testing
