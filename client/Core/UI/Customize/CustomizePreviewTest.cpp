// The customise window's avatar preview: turning by one-finger drags, pinch zoom,
// the loading state around a skin change, and the pivot placed by the avatar's height.
#include "Core/UI/Customize/CustomizeWindowTestSupport.h"

#include "Core/UI/Customize/CustomizeRotateCharacterView.h"

#include "engine/Input/Input.h"
#include "engine/Math/Quaternion.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Screen.h"

#include <cmath>

namespace hv::testing {
namespace {

class CustomizePreviewTest : public CustomizeWindowFixture {
 protected:
  // The local avatar in a real skin, so the pivot has a height.
  CustomizeRotateCharacterView* OpenPreview() {
    Repo().SetUsableAvatar(AvatarType::Skin, kSkinVrm1, {});
    Repo().SetUsableAvatar(AvatarType::Skin, kSkinVrm0, {});
    Repo().SetSkin(kSkinVrm0);
    StartLocalAvatar();
    if (!Open(AvatarType::Skin)) return nullptr;
    engine::testing::RunFrames(2);
    return Part("Preview")->GetComponent<CustomizeRotateCharacterView>();
  }
};

TEST_F(CustomizePreviewTest, OneFingerDragsTurnTheViewWithTheVerticalTurnClamped) {
  auto* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  engine::Transform* pivot = avatar_.root->transform().Find("PreviewCameraPivot");
  ASSERT_NE(pivot, nullptr);  // moved under the avatar when the preview started

  // 1000 pixels at 0.5 degrees a pixel: 500 degrees, of which the vertical turn keeps 90.
  ui_.Drag(Part("Preview"), {0, 1000}, 10);
  EXPECT_FLOAT_EQ(preview->longitude(), 90.f);
  EXPECT_FLOAT_EQ(preview->latitude(), 0.f);
  ui_.Drag(Part("Preview"), {400, 0}, 10);
  // The drag threshold keeps the first few pixels; the rest turns unbounded.
  EXPECT_GT(preview->latitude(), 180.f);
  EXPECT_LE(preview->latitude(), 200.f);
  const engine::Quaternion expected =
      engine::Quaternion::AngleAxis(preview->latitude(), engine::Vector3::Up()) *
      engine::Quaternion::AngleAxis(90.f, engine::Vector3::Right());
  EXPECT_GT(std::abs(engine::Quaternion::Dot(pivot->localRotation(), expected)), 0.9999f);
}

TEST_F(CustomizePreviewTest, APinchOverThePreviewZoomsWithinItsLimits) {
  auto* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  auto* camera = preview->ViewCamera();
  const float defaultZ = camera->object().transform().localPosition().z;
  auto& input = engine::Input::State();
  const engine::Vector2 centre = ui_.ScreenCenter(Part("Preview"));
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  const float diagonal = std::sqrt(w * w + h * h);

  // Over the tab below the preview: no zoom.
  const engine::Vector2 tab = ui_.ScreenCenter(Part("SkinTab"));
  input.BeginTouch(1, tab);
  input.BeginTouch(2, tab + engine::Vector2{10, 0});
  engine::testing::RunFrames(1);
  input.MoveTouch(2, tab + engine::Vector2{10 + diagonal / 10, 0});
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(preview->zoomIntensity(), 1.f);
  input.EndTouch(1);
  input.EndTouch(2);
  engine::testing::RunFrames(2);

  // Apart by a tenth of the diagonal in one frame: +1.
  input.BeginTouch(1, centre);
  input.BeginTouch(2, centre + engine::Vector2{10, 0});
  engine::testing::RunFrames(2);
  ASSERT_TRUE(preview->isSelected());
  input.MoveTouch(2, centre + engine::Vector2{10 + diagonal / 10, 0});
  engine::testing::RunFrames(1);
  EXPECT_NEAR(preview->zoomIntensity(), 2.f, 1e-3f);
  EXPECT_NEAR(camera->object().transform().localPosition().z, defaultZ / 2.f, 1e-4f);
  // Within the preview, a keener pinch shows the limits: apart, clamped at 5; together
  // again by as much, clamped at 0.5.
  preview->zoomSensitivityMobile = 100.f;
  input.MoveTouch(1, centre - engine::Vector2{280, 0});
  input.MoveTouch(2, centre + engine::Vector2{290, 0});
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(preview->zoomIntensity(), 5.f);
  EXPECT_NEAR(camera->object().transform().localPosition().z, defaultZ / 5.f, 1e-4f);
  input.MoveTouch(1, centre);
  input.MoveTouch(2, centre + engine::Vector2{10, 0});
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(preview->zoomIntensity(), 0.5f);
  EXPECT_NEAR(camera->object().transform().localPosition().z, defaultZ * 2.f, 1e-4f);
  input.EndTouch(1);
  input.EndTouch(2);
  engine::testing::RunFrames(2);
}

TEST_F(CustomizePreviewTest, ASkinChangeDarkensThePreviewThenReturnsToTheFrontView) {
  auto* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  ui_.Drag(Part("Preview"), {300, 300}, 10);
  ASSERT_NE(preview->latitude(), 0.f);
  auto changing = local_->RequestUpdateSkin(kSkinVrm1, nullptr);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(preview->ViewCamera()->enabled());
  Await(changing);
  Settle();
  EXPECT_TRUE(preview->ViewCamera()->enabled());
  EXPECT_EQ(preview->latitude(), 0.f);
  EXPECT_EQ(preview->longitude(), 0.f);
  EXPECT_EQ(preview->zoomIntensity(), 1.f);
  // The pivot sits at 0.57 of the new skin's height.
  engine::Transform* pivot = avatar_.root->transform().Find("PreviewCameraPivot");
  const float height = preview->PlayerHeight();
  EXPECT_GT(height, 0.5f);
  EXPECT_NEAR(pivot->localPosition().y, 0.57f * height, 1e-4f);
  EXPECT_NEAR(pivot->localScale().x, 0.3f * height, 1e-4f);
}

}  // namespace
}  // namespace hv::testing
