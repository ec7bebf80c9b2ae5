/*
 * Tests the crop dialog and the parts it is made of: picture fitting and loading, dragging,
 * zooming, and the hold of the picture over its window. The part tests create single components on
 * bare objects, while the last test opens the whole dialog from its template. Input is simulated
 * by changing the shared input state and then running frames, since the components take it up only
 * as frames pass. A change and the frame after it therefore belong together.
 */
#include "Core/UI/Input/Movable.h"
#include "Core/UI/Input/MouseScroll.h"
#include "Core/UI/Input/PinchInOut.h"
#include "Core/UI/Input/ZoomInOut.h"
#include "Core/UI/Profile/ProfileEditDialog.h"
#include "Core/Services/Widgets/ThumbnailView.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Exception.h"
#include "engine/Input/Input.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hv {
namespace {

using namespace hv::testing;

// Only the width and height matter to these tests, so no pixels are filled in.
std::shared_ptr<engine::Texture2D> Picture(int w, int h) { return engine::Texture2D::Create(w, h); }

// The crop dialog from the app's template, and its input parts on their own.
class ProfileEditDialogTest : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/ProfileEditDialog", ProfileEditDialog::BuildTemplate);
    masterEntries_.push_back({{"dialogName", "ProfileEditDialog"}, {"Asset", "Dialogs/ProfileEditDialog"}});
  }
  // Puts the component on an object of its own, so that it is tested without the dialog around it.
  template <class T>
  T* Part() {
    return engine::SceneObject::Create<engine::RectTransform>("Part")->AddComponent<T>();
  }
  engine::InputState& in = engine::Input::State();
};

// ShortSide keeps the longer side at 500 and shrinks the other: 1200 x 800 gives 500 * 800 / 1200
// = 333.333. LongSide keeps the shorter side and grows the other: 500 * 1200 / 800 = 750.
TEST_F(ProfileEditDialogTest, ThumbnailFramesTakeThePicturesAspectByTheFit) {
  struct Case {
    int w, h;
    ThumbnailView::Fit fit;
    engine::Vector2 frame;
  };
  const Case cases[] = {
      {1200, 800, ThumbnailView::Fit::ShortSide, {500, 333.333f}},
      {1200, 800, ThumbnailView::Fit::LongSide, {750, 500}},
      {800, 1200, ThumbnailView::Fit::ShortSide, {333.333f, 500}},
      {800, 1200, ThumbnailView::Fit::LongSide, {500, 750}},
      {640, 640, ThumbnailView::Fit::ShortSide, {500, 500}},
      {640, 640, ThumbnailView::Fit::LongSide, {500, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " fit " << static_cast<int>(c.fit));
    auto* view = Part<ThumbnailView>();
    auto* raw = MakeRect("Raw", &view->object())->AddComponent<engine::RawImage>();
    // The fit starts from a square frame, so its side of 500 is the base for every expected size.
    engine::RectTransform::Of(raw->owner())->SetSizeDelta({500, 500});
    view->SetRawImage(raw);
    view->fit = c.fit;
    view->SetThumbnail(Picture(c.w, c.h));
    EXPECT_NEAR(view->ThumbnailRectTransform()->size().x, c.frame.x, 0.01);
    EXPECT_NEAR(view->ThumbnailRectTransform()->size().y, c.frame.y, 0.01);
  }
}

TEST_F(ProfileEditDialogTest, AThumbnailFileIsShownAndTheShownTextureGoesWithTheView) {
  engine::apptest::TempDir dir;
  const auto png = Picture(30, 20)->EncodeToPNG();
  const auto file = dir.path() / "picked.png";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
  auto* view = Part<ThumbnailView>();
  view->SetRawImage(MakeRect("Raw", &view->object())->AddComponent<engine::RawImage>());
  auto load = view->SetThumbnail(file.string(), {});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return load.IsCompleted(); }));
  // Rethrows a failure of the load, which IsCompleted alone would not reveal.
  load.Result();
  ASSERT_NE(view->GetThumbnail(), nullptr);
  EXPECT_EQ(view->GetThumbnail()->width(), 30);
  EXPECT_EQ(view->ThumbnailFilepath(), file.string());

  auto missing = view->SetThumbnail((dir.path() / "gone.png").string(), {});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return missing.IsCompleted(); }));
  EXPECT_THROW(missing.Result(), engine::IOException);
  // A failed load leaves the path of the picture loaded before it.
  EXPECT_EQ(view->ThumbnailFilepath(), file.string());

  // The shared pointer keeps the object's memory, so it can still be asked whether the texture was
  // destroyed along with the view.
  auto shown = view->GetThumbnail();
  engine::Destroy(&view->object());
  engine::testing::RunFrames(1);
  EXPECT_FALSE(shown->IsAlive());
}

// DeltaValue is the movement of the last frame and Value the sum of the drag: moving from 100 to
// 140 gives a delta of 40, and a still frame then gives 0 while Value stays at 40.
TEST_F(ProfileEditDialogTest, DragsGiveFrameDeltasAndASecondFingerRestartsThemWithoutAJump) {
  auto* movable = Part<Movable>();
  in.BeginTouch(0, {100, 100});
  engine::testing::RunFrames(1);
  in.MoveTouch(0, {140, 100});
  engine::testing::RunFrames(1);
  EXPECT_EQ(movable->DeltaValue(), engine::Vector2(40, 0));
  engine::testing::RunFrames(1);
  EXPECT_EQ(movable->DeltaValue(), engine::Vector2(0, 0));
  EXPECT_EQ(movable->Value(), engine::Vector2(40, 0));
  in.MoveTouch(0, {130, 100});
  engine::testing::RunFrames(1);
  EXPECT_EQ(movable->DeltaValue(), engine::Vector2(-10, 0));

  // A second finger stops the drag; after it lifts the first finger drags on from where it is.
  in.BeginTouch(1, {300, 300});
  engine::testing::RunFrames(1);
  EXPECT_EQ(movable->Value(), Movable::PinchMarker);
  // The first finger moves far in the same step in which the second lifts. That distance must not
  // count; only the later move from 200 to 205 gives a delta, of 5.
  in.MoveTouch(0, {200, 180});
  in.EndTouch(1);
  engine::testing::RunFrames(2);
  EXPECT_EQ(movable->DeltaValue(), engine::Vector2(0, 0));
  in.MoveTouch(0, {205, 180});
  engine::testing::RunFrames(1);
  EXPECT_EQ(movable->DeltaValue(), engine::Vector2(5, 0));
}

TEST_F(ProfileEditDialogTest, PinchAndWheelMoveTheZoomWithinItsRangeAndTheSliderFollowsSilently) {
  auto* slider = Part<engine::Slider>();
  slider->SetRange(0, 1);
  int notified = 0;
  slider->onValueChanged.AddListener([&](float) { ++notified; });
  auto* scroll = Part<MouseScroll>();
  auto* pinch = Part<PinchInOut>();
  auto* zoom = Part<ZoomInOut>();
  zoom->SetParts(slider, scroll, pinch);
  engine::testing::RunFrames(1);

  // 200 to 300 pixels of spread adds half of the range, spread over the frames.
  in.BeginTouch(0, {100, 500});
  in.BeginTouch(1, {300, 500});
  engine::testing::RunFrames(1);
  // Five moves of 20 widen the spread from 200 to 300, a ratio of 1.5, and the 0.5 above 1 is what
  // the zoom gains.
  for (int x = 320; x <= 400; x += 20) {
    in.MoveTouch(1, {static_cast<float>(x), 500});
    engine::testing::RunFrames(1);
  }
  engine::testing::RunFrames(2);
  EXPECT_NEAR(zoom->Value(), 0.5f, 1e-4f);
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
  in.EndTouch(0);
  in.EndTouch(1);
  engine::testing::RunFrames(2);
  // With the fingers lifted the pinch returns to 1, its neutral value.
  EXPECT_FLOAT_EQ(pinch->Value(), 1.f);

  // A new pinch starts again from a spread of 1: no jump.
  in.BeginTouch(2, {100, 500});
  in.BeginTouch(3, {200, 500});
  engine::testing::RunFrames(2);
  EXPECT_NEAR(zoom->Value(), 0.5f, 1e-4f);
  // The spread grows from 100 to 900, and the zoom stops at 1.
  in.MoveTouch(3, {1000, 500});  // far past the end of the range
  engine::testing::RunFrames(2);
  EXPECT_FLOAT_EQ(zoom->Value(), 1.f);
  in.EndTouch(2);
  in.EndTouch(3);
  engine::testing::RunFrames(2);

  struct Wheel {
    float axis;
    float change;
  };
  // The frame time is fixed at 0.02 s because it enters the result: -0.1 * 0.02 = -0.002 over the
  // two frames together. An axis of 0.005 is expected to change nothing.
  for (const Wheel w : {Wheel{0.005f, 0.f}, Wheel{-0.1f, -0.002f}}) {
    SCOPED_TRACE(w.axis);
    const float before = zoom->Value();
    in.ScrollMouse({0, w.axis});
    engine::testing::RunFrames(1, 0.02);
    engine::testing::RunFrames(1, 0.02);
    EXPECT_NEAR(zoom->Value() - before, w.change, 1e-5f);
  }
  in.ScrollMouse({0, -1000});
  engine::testing::RunFrames(2);
  EXPECT_FLOAT_EQ(zoom->Value(), 0.f);
  // Checked before the slider is set by hand below, since that move does notify. Up to here the
  // slider only followed the pinch and the wheel.
  EXPECT_EQ(notified, 0);

  // The user's own slider moves set the value, clamped.
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(zoom->Value(), 0.25f);
}

// The cases run on one dialog and each starts from the offset the one before it left. The last one
// depends on this: without a drag, zooming out brings the offset from -550 to -150.
TEST_F(ProfileEditDialogTest, TheCropDialogZoomsAndHoldsThePictureOverItsWindow) {
  auto* dialog = Open<ProfileEditDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsOutsideTouchCloseEnabled);
  engine::testing::RunFrames(2);
  EXPECT_FLOAT_EQ(dialog->Scale, 1.f);  // no picture yet: nothing moves
  EXPECT_EQ(dialog->Position, engine::Vector2(0, 0));

  dialog->ThumbnailView()->SetThumbnail(Picture(800, 500));
  EXPECT_EQ(dialog->Size(), engine::Vector2(800, 500));
  struct Case {
    float zoom;
    engine::Vector2 drag;
    float scale;
    engine::Vector2 position;
  };
  const Case cases[] = {
      {0, {400, 400}, 1, {150, 0}},      // zoom 0: ±150 across, held at 0 up and down
      {0, {-900, -50}, 1, {-150, 0}},
      {1, {2000, 900}, 2, {550, 250}},   // scale 2: ±550 and ±250
      {1, {-3000, -900}, 2, {-550, -250}},
      {0, {0, 0}, 1, {-150, 0}},         // zooming out pulls the picture back over the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zoom << " " << c.drag.x << "," << c.drag.y);
    dialog->ZoomInOutSlider()->SetValue(c.zoom);
    // The button is held for one frame at the starting point first, so that the following jump
    // counts as a drag of exactly c.drag.
    in.SetMousePosition({10, 10});
    in.PressMouseButton(engine::MouseButton::Left);
    engine::testing::RunFrames(1);
    in.SetMousePosition(engine::Vector2(10, 10) + c.drag);
    // The first frame applies the drag; the second, with the pointer still, must leave the offset
    // where it is.
    engine::testing::RunFrames(2);
    in.ReleaseMouseButton(engine::MouseButton::Left);
    engine::testing::RunFrames(1);
    EXPECT_FLOAT_EQ(dialog->Scale, c.scale);
    EXPECT_EQ(dialog->Position, c.position);
    engine::Vector2 min, max;
    dialog->CalcMinMaxAnchoredPosition(min, max);
    // Half of what the scaled picture has beyond the window: (800 * 2 - 500) / 2 = 550 across and
    // (500 * 2 - 500) / 2 = 250 down.
    EXPECT_EQ(max, (engine::Vector2(800, 500) * c.scale - engine::Vector2(500, 500)) * 0.5f);
    EXPECT_EQ(min, -max);
  }

  // The dialog is destroyed after closing, so a Ref is used to see it go; the raw pointer must not
  // be used after the wait.
  engine::Ref<ProfileEditDialog> ref(dialog);
  ui.Click(dialog->CloseButton()->owner());
  engine::testing::AdvanceSeconds(1);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace hv
