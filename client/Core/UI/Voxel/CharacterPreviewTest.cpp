// Voxel characters shown on a preview avatar's bones: the thumbnail generator's figure
// (on a skeleton, not a clump), its skin loaded once, and the cube dialog's rotating
// preview turned, panned and zoomed within its limits.
#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Voxel/CubeThumbnailGenerator.h"
#include "Core/UI/Voxel/CubeRotateCharacterView.h"
#include "Core/UI/Voxel/VoxelUiParts.h"
#include "Core/Players/Avatar/Customize/CharacterMeshCreator.h"
#include "Core/Records/Voxel/VoxelChunkData.h"
#include "View/UI/DialogTemplates.h"
#include "devserver/api/creations/NovimCreations.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Renderer.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace hv::testing {
namespace {

VoxelData Voxel(engine::HumanoidBone bone, float r, float g, float b) {
  VoxelData v;
  v.bone = static_cast<int32_t>(bone);
  v.position = {0, 0, 0};
  v.size = {1, 1, 1};
  v.color = {r, g, b, 1};
  return v;
}

class CharacterPreviewTest : public AvatarContentFixture {
 protected:
  // Frames until the task is done.
  template <class T>
  int FramesFor(engine::Task<T> task) {
    int frames = 0;
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      ++frames;
      return task.IsCompleted();
    }));
    task.Result();
    return frames;
  }
};

TEST_F(CharacterPreviewTest, AThumbnailsCharacterStandsOnThePreviewSkeletonWhoseSkinLoadsOnce) {
  auto* generator = engine::SceneObject::Create("Thumbnails")->AddComponent<CubeThumbnailGenerator>();
  OnlinePlayerCustomize* avatar = generator->PreviewAvatar();
  ASSERT_NE(avatar, nullptr);
  const std::vector<VoxelData> figure = {Voxel(engine::HumanoidBone::Head, 1, 0, 0),
                                         Voxel(engine::HumanoidBone::Chest, 0, 1, 0),
                                         Voxel(engine::HumanoidBone::LeftFoot, 0, 0, 1),
                                         Voxel(engine::HumanoidBone::RightFoot, 0, 0, 1)};
  Await(generator->LayoutCharacter(figure));
  EXPECT_EQ(avatar->CurrentSkin().Address, kVoxelPreviewSkin);
  ASSERT_EQ(avatar->CubeObjects().size(), figure.size());
  // Each voxel on its own bone; in the stored form they all lie at 0, 0, 0.
  std::set<engine::Transform*> bones;
  for (const auto& cube : avatar->CubeObjects()) bones.insert(cube->transform().parent()->parent());
  EXPECT_EQ(bones.size(), figure.size());
  // Fitted into a unit box (the figure's height), the parts stand apart on their bones:
  // the head far from the feet and the chest, the feet on either side. (Where each part
  // sits along the bone is the bone table's; a clump would put them all at one point.)
  const engine::Vector3 head = avatar->CubeObjects()[0]->transform().position();
  const engine::Vector3 chest = avatar->CubeObjects()[1]->transform().position();
  const engine::Vector3 left = avatar->CubeObjects()[2]->transform().position();
  const engine::Vector3 right = avatar->CubeObjects()[3]->transform().position();
  EXPECT_GT((head - left).magnitude(), 0.5f);
  EXPECT_GT((head - chest).magnitude(), 0.05f);
  EXPECT_GT((left - right).magnitude(), 0.05f);
  avatar->ResetCubes();

  // Whole renders: the first found the skin on already; the second does without the
  // skin's load and its 6 settling frames, and leaves no voxels behind.
  const int first = FramesFor(generator->GenerateThumbnailAsync(figure, true));
  const int second = FramesFor(generator->GenerateThumbnailAsync(figure, true));
  EXPECT_LE(first, 4);
  EXPECT_LE(second, 4);
  EXPECT_TRUE(avatar->CubeObjects().empty());
  EXPECT_EQ(CountRequests("GET", "avatar/vandu-aas/dev/Android/skins/avatar-qk_0000"), 1);

  // A fresh generator must load the skin first.
  auto* fresh = engine::SceneObject::Create("Fresh")->AddComponent<CubeThumbnailGenerator>();
  EXPECT_GT(FramesFor(fresh->GenerateThumbnailAsync(figure, true)), 6);
  EXPECT_EQ(fresh->PreviewAvatar()->CurrentSkin().Address, kVoxelPreviewSkin);
}

// How far the figure of an avatar's voxels reaches, in the avatar's own units (its
// root may be scaled by a fit): its largest side, and the farthest a voxel lies from
// the bone that carries it.
struct Spread {
  float side = 0;
  float offBone = 0;
};
Spread SpreadOf(const PlayerCustomize& avatar, const engine::Transform& root) {
  const float unit = root.worldScale().x;
  Spread spread;
  engine::Bounds all;
  bool any = false;
  for (const auto& cube : avatar.CubeObjects()) {
    if (!cube.Get()) continue;
    const engine::Bounds b = cube->GetComponentInChildren<engine::Renderer>(true)->bounds();
    if (!any) all = b;
    else all.Encapsulate(b);
    any = true;
    const engine::Transform* bone = cube->transform().parent()->parent();
    spread.offBone = std::max(spread.offBone, (b.center - bone->position()).magnitude() / unit);
  }
  const engine::Vector3 size = all.size() / unit;
  spread.side = std::max({size.x, size.y, size.z});
  return spread;
}

// The development server's character, streamed on one preview avatar as the creative
// world streams it, finished into its stored form and built again by the thumbnail
// generator: both figures are of a person's size, each part near its own bone.
TEST_F(CharacterPreviewTest, ACharacterStreamedAndStoredAsTheAppMakesItHasAPersonsSize) {
  OnlinePlayerAvatar* maker = BuildPreviewAvatar(nullptr, "Maker");
  OnlinePlayerCustomize* streamer = maker->Customize();
  ASSERT_NE(streamer, nullptr);
  Await(streamer->RequestUpdateSkin(kVoxelPreviewSkin, nullptr, true));
  std::vector<engine::Task<engine::SceneObject*>> drops;
  for (const devserver::Json& chunk : devserver::NovimCreations::Chunks("!novim-character-create", "knight", 1)) {
    if (chunk["type"] != "character") continue;
    auto read = engine::RecordJson::FromJson<VoxelChunkData>(chunk.dump());
    drops.push_back(streamer->AddCube("s", read.GetVoxelData()));
  }
  ASSERT_GE(drops.size(), 10u);
  for (auto& drop : drops) EXPECT_NE(Await(std::move(drop)), nullptr);
  const Spread streamed = SpreadOf(*streamer, maker->transform());
  EXPECT_GT(streamed.side, 1.f);
  EXPECT_LT(streamed.side, 2.2f);
  EXPECT_LT(streamed.offBone, 0.3f);

  CharacterMeshCreator* creator = streamer->GetCharacterMeshCreator();
  creator->AdjustCubes("s");
  const std::optional<google::protobuf::Struct> structure = creator->GetStructureData("s");
  ASSERT_TRUE(structure);
  std::vector<VoxelData> stored;
  for (const auto& value : structure->fields().at("data").list_value().values()) {
    stored.push_back(VoxelData::FromValue(value));
  }
  auto* generator = engine::SceneObject::Create("Thumbnails")->AddComponent<CubeThumbnailGenerator>();
  Await(generator->LayoutCharacter(stored));
  OnlinePlayerCustomize* preview = generator->PreviewAvatar();
  ASSERT_EQ(preview->CubeObjects().size(), drops.size());
  const Spread built = SpreadOf(*preview, preview->transform());
  EXPECT_GT(built.side, 1.f);
  EXPECT_LT(built.side, 2.2f);
  EXPECT_LT(built.offBone, 0.3f);
}

class RotatePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_templates::BuildUIRoot();
    auto* canvas = ui_.FindByName("Canvas");
    picture_ = dialog_templates::MakeRect("Preview", canvas);
    dialog_templates::Rect(picture_).SetSizeDelta({400, 400});
    parent_ = engine::SceneObject::Create("Window");
    player_ = engine::SceneObject::Create("Player", parent_);
    auto* pivot = engine::SceneObject::Create("PreviewCameraPivot", picture_);
    auto* cameraObject = engine::SceneObject::Create("PreviewCamera", pivot);
    cameraObject->transform().SetLocalPosition({0, 0, 3.8f});
    camera_ = cameraObject->AddComponent<engine::Camera>();
    picture_->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    view_ = picture_->AddComponent<CubeRotateCharacterView>();
    view_->SetParts({&pivot->transform(), camera_, engine::RectTransform::Of(picture_), nullptr});
    view_->SetPlayer(&player_->transform(), nullptr);
    engine::testing::RunFrames(2);
  }

  engine::testing::TestLoop loop_;
  engine::UiTestDriver ui_;
  engine::SceneObject* picture_ = nullptr;
  engine::SceneObject* parent_ = nullptr;
  engine::SceneObject* player_ = nullptr;
  engine::Camera* camera_ = nullptr;
  CubeRotateCharacterView* view_ = nullptr;
};

TEST_F(RotatePreviewTest, AOneFingerDragOrbitsTheCubePointWithTheVerticalTurnClamped) {
  engine::Transform* pivot = player_->transform().Find("PreviewCameraPivot");
  ASSERT_NE(pivot, nullptr);  // put on the player at start
  EXPECT_EQ(player_->transform().position(), view_->playerPosition);
  EXPECT_EQ(pivot->localPosition(), CubeRotateCharacterView::kCubePivot);
  ui_.Drag(picture_, {0, 1000}, 10);
  EXPECT_FLOAT_EQ(view_->longitude(), 90.f);
  ui_.Drag(picture_, {-400, 0}, 10);
  EXPECT_LT(view_->latitude(), -150.f);
  // The camera orbits: it keeps its distance from the pivot.
  EXPECT_NEAR((camera_->object().transform().position() - pivot->position()).magnitude(), 3.8f, 1e-3f);
}

TEST_F(RotatePreviewTest, TwoFingersPanAndAPinchZoomsWithinItsLimits) {
  auto& input = engine::Input::State();
  const engine::Vector2 centre = ui_.ScreenCenter(picture_);
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  const float diagonal = std::sqrt(w * w + h * h);
  const engine::Vector3 cameraBefore = camera_->object().transform().position();

  // Both fingers down and moved together: a pan, no zoom.
  input.BeginTouch(1, centre);
  input.BeginTouch(2, centre + engine::Vector2{20, 0});
  engine::testing::RunFrames(2);
  for (int i = 1; i <= 5; ++i) {
    input.MoveTouch(1, centre + engine::Vector2{0, 20.f * i});
    input.MoveTouch(2, centre + engine::Vector2{20, 20.f * i});
    engine::testing::RunFrames(1);
  }
  EXPECT_FLOAT_EQ(view_->zoomIntensity(), 1.f);
  EXPECT_GT((camera_->object().transform().position() - cameraBefore).magnitude(), 0.01f);
  EXPECT_FLOAT_EQ(view_->longitude(), 0.f);  // a pan does not turn

  // Apart, clamped at 5; together again, clamped at 0.5.
  // (Kept over the picture: a finger that leaves it ends the selection.)
  view_->zoomSensitivityMobile = 100.f * diagonal / 150.f;
  input.MoveTouch(1, centre - engine::Vector2{80, 0});
  input.MoveTouch(2, centre + engine::Vector2{80, 0});
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(view_->zoomIntensity(), 5.f);
  EXPECT_NEAR(camera_->object().transform().localPosition().z, 3.8f / 5.f, 1e-4f);
  input.MoveTouch(1, centre);
  input.MoveTouch(2, centre + engine::Vector2{10, 0});
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(view_->zoomIntensity(), 0.5f);
  input.EndTouch(1);
  input.EndTouch(2);
  engine::testing::RunFrames(2);
}

TEST_F(RotatePreviewTest, ThePlayerKeepsAWorldScaleOfOneWhileTheViewUpdates) {
  parent_->transform().SetLocalScale({2, 2, 2});
  engine::testing::RunFrames(1);
  EXPECT_EQ(player_->transform().localScale(), engine::Vector3(0.5f, 0.5f, 0.5f));
  view_->CanUpdate = false;
  parent_->transform().SetLocalScale({4, 4, 4});
  engine::testing::RunFrames(1);
  EXPECT_EQ(player_->transform().localScale(), engine::Vector3(0.5f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace hv::testing
