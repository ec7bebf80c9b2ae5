/*
 * Runs the voxel builder on a three-bone skeleton and compares roots, materials, records and
 * animation with numbers worked out by hand. The fixture makes the avatar with either the local or
 * the online customize component, since that choice sets the layer and the voxel budget. Stored
 * characters are checked as soon as the call returns. Streamed ones need the test loop: a test
 * starts the task, runs frames, and looks at the voxel in mid-fall or after it has landed.
 */
#include "Core/Players/Avatar/Customize/CharacterMeshCreator.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Players/PlayerBindings.h"
#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/Players/Avatar/Customize/CustomizeTestSupport.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hv {
namespace {

using engine::HumanoidBone;

// Squared length below 1e-6 means that the points are less than 0.001 apart.
void ExpectNear(engine::Vector3 a, engine::Vector3 b) {
  EXPECT_LT((a - b).squaredLength(), 1e-6f) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << ","
                                           << b.z;
}

// Defaults to an opaque white unit cube, so a test names only what it is about.
VoxelData Voxel(HumanoidBone bone, engine::Vector3 position, engine::Vector3 size = {1, 1, 1},
                engine::Color color = {1, 1, 1, 1}) {
  VoxelData v;
  v.bone = static_cast<int32_t>(bone);
  v.position = position;
  v.size = size;
  v.color = color;
  return v;
}

// An avatar whose skin is a bare skeleton: Hips, Head and the left hand.
class CharacterMeshCreatorTest : public ::testing::Test {
 protected:
  template <class T>
  T* MakeCustomize() {
    avatar_ = testing::MakeAvatarObjects();
    auto* skin = avatar_.defaultSkin;
    auto map = std::make_shared<engine::HumanoidBoneMap>();
    for (auto [bone, name] : {std::pair{HumanoidBone::Hips, "HipsBone"}, std::pair{HumanoidBone::Head, "HeadBone"},
                              std::pair{HumanoidBone::LeftHand, "HandBone"}}) {
      // The map finds bones by object name, so the names here and in SetBone have to agree. Bones
      // left out, such as the right foot, are missing on purpose.
      engine::SceneObject::Create(name, skin);
      map->SetBone(bone, name);
    }
    avatar_.animator->SetBoneMap(map);
    return testing::MakeAvatar<T>(avatar_);
  }
  engine::Transform* Bone(HumanoidBone bone) { return avatar_.animator->GetBoneTransform(bone); }
  engine::Transform* RootOf(engine::SceneObject* vox) { return vox->transform().parent(); }
  template <class T>
  T Run(engine::Task<T> task) {
    // The bound keeps a task that does not finish from hanging the test.
    EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 200));
    return task.Result();
  }

  // Members go in reverse order: the avatar's handles first, then the services, and the loop last,
  // so it is still there while the others are torn down.
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_{hv::BindPlayerServices};
  testing::TestAvatar avatar_;
};

TEST_F(CharacterMeshCreatorTest, AStoredCharacterHangsOnNamedRootsOfItsBones) {
  auto* customize = MakeCustomize<OnlinePlayerCustomize>();
  auto& creator = *avatar_.creator;
  // Four records go in, two of them for the head, to show both the sharing of a root and the
  // skipping of a bone.
  const auto made = creator.CreateFromVoxelDataList(
      {Voxel(HumanoidBone::Hips, {0, 1, 0}), Voxel(HumanoidBone::Head, {1, 0, 0}, {1, 2, 3}, {0.2f, 0.5f, 0.1f, 0.5f}),
       Voxel(HumanoidBone::Head, {0, 0, 0}), Voxel(HumanoidBone::RightFoot, {0, 0, 0})},
      *customize);
  // The right foot is not on this skeleton.
  ASSERT_EQ(made.size(), 3u);
  engine::Transform* hips = RootOf(made[0].Get());
  EXPECT_EQ(hips->owner()->name(), "CubeRoot_Hips");
  EXPECT_EQ(hips->parent(), Bone(HumanoidBone::Hips));
  ExpectNear(hips->localPosition(), {0, 0, 0});
  // 12.5 bone-space units of a centimetre, on a skeleton in metres.
  ExpectNear(hips->localScale(), {0.125f, 0.125f, 0.125f});
  engine::Transform* head = RootOf(made[1].Get());
  EXPECT_EQ(head->owner()->name(), "CubeRoot_Head");
  ExpectNear(head->localPosition(), {0, -0.034f, 0});
  EXPECT_EQ(RootOf(made[2].Get()), head);  // roots are reused by name
  ExpectNear(made[1]->transform().localScale(), {1, 2, 3});
  EXPECT_EQ(made[1]->layer(), AvatarLayers::kOnlineCubeLayer);
  auto* renderer = made[1]->GetComponent<engine::Renderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->baseMaterial()->name(), avatar_.transparent->name());
  EXPECT_EQ(renderer->baseMaterial()->color(), (engine::Color{0.2f, 0.5f, 0.1f, 0.5f}.gamma()));
  // Same name but another object: the voxel wears a copy, so its colour cannot leak into the
  // shared material.
  EXPECT_NE(renderer->baseMaterial(), avatar_.transparent);
  EXPECT_EQ(made[0]->GetComponent<engine::Renderer>()->baseMaterial()->name(), avatar_.opaque->name());
}

TEST_F(CharacterMeshCreatorTest, CubeTextsBuildFromTheirDataListOnly) {
  auto* customize = MakeCustomize<OnlinePlayerCustomize>();
  auto& creator = *avatar_.creator;
  google::protobuf::Struct none;
  // A missing list and an empty one both give an empty character without an exception.
  EXPECT_TRUE(creator.CreateFromStruct(none, *customize).empty());
  google::protobuf::Struct empty;
  (*empty.mutable_fields())["data"].mutable_list_value();
  EXPECT_TRUE(creator.CreateFromStruct(empty, *customize).empty());

  google::protobuf::Struct good;
  auto* list = (*good.mutable_fields())["data"].mutable_list_value();
  *list->add_values() = Voxel(HumanoidBone::Head, {1, 2, 3}).ToValue();
  EXPECT_EQ(creator.CreateFromStruct(good, *customize).size(), 1u);

  // A bad element fails the build before any voxel is made.
  const int before = Bone(HumanoidBone::Head)->GetChild(0)->childCount();
  // The list now holds one good entry followed by a bad one. The good one must not be built
  // either, so the head root keeps its child count.
  list->add_values()->set_string_value("not a voxel");
  EXPECT_THROW(creator.CreateFromStruct(good, *customize), engine::ArgumentException);
  google::protobuf::Struct notAList;
  (*notAList.mutable_fields())["data"].set_number_value(1);
  EXPECT_THROW(creator.CreateFromStruct(notAList, *customize), engine::ArgumentException);
  EXPECT_EQ(Bone(HumanoidBone::Head)->GetChild(0)->childCount(), before);
}

TEST_F(CharacterMeshCreatorTest, AnotherPlayersCharacterIsBuiltWithinTheVoxelBudget) {
  auto* customize = MakeCustomize<OnlinePlayerCustomize>();
  auto& creator = *avatar_.creator;
  google::protobuf::Struct big;
  auto* list = (*big.mutable_fields())["data"].mutable_list_value();
  // 3000 + 500 = 3500 good entries, with one broken entry after them.
  const std::size_t sent = CharacterMeshCreator::kMaxWornVoxels + 500;
  // The position encodes the index, which lets the last voxel show that the first 3000 were kept,
  // in order.
  for (std::size_t i = 0; i < sent; ++i) {
    *list->add_values() = Voxel(HumanoidBone::Head, {static_cast<float>(i % 50), static_cast<float>(i / 50), 0}).ToValue();
  }
  // Past the budget nothing is even read: a broken tail does not fail the build.
  list->add_values()->set_string_value("not a voxel");
  const auto made = creator.CreateFromStruct(big, *customize);
  ASSERT_EQ(made.size(), CharacterMeshCreator::kMaxWornVoxels);
  // Index 2999 sits at (2999 % 50, 2999 / 50) = (49, 59).
  const std::size_t last = CharacterMeshCreator::kMaxWornVoxels - 1;
  ExpectNear(made.back()->transform().localPosition(), {static_cast<float>(last % 50), static_cast<float>(last / 50), 0});
}

TEST_F(CharacterMeshCreatorTest, StreamedVoxelsCentreTheirRootAndFinishIntoTheStoredForm) {
  auto* customize = MakeCustomize<LocalPlayerCustomize>();
  auto& creator = *avatar_.creator;
  // The voxels arrive as head, hand, head, so that the export has something to regroup.
  engine::SceneObject* a = Run(creator.AddVoxel("s", *customize, Voxel(HumanoidBone::Head, {0, 0, 0})));
  // A width of 0 gives a volume of 0 * 1 * 1 = 0, the case without a centre. The rotation is there
  // to be dropped.
  VoxelData turned = Voxel(HumanoidBone::LeftHand, {0, 1, 0}, {0, 1, 1});
  turned.rotation = {10, 20, 30};
  engine::SceneObject* flat = Run(creator.AddVoxel("s", *customize, turned));
  engine::SceneObject* b = Run(creator.AddVoxel("s", *customize, Voxel(HumanoidBone::Head, {2, 0, 0})));
  ASSERT_TRUE(a && b && flat);
  EXPECT_EQ(a->layer(), AvatarLayers::kLocalCubeLayer);
  engine::Transform* head = RootOf(a);
  EXPECT_EQ(RootOf(b), head);
  // Centre (1, 0, 0) at the bone table's place.
  ExpectNear(head->localPosition(), {-0.125f, -0.034f, 0});
  // Recentring moves the root, not the voxel's own position in it.
  ExpectNear(b->transform().localPosition(), {2, 0, 0});
  // Zero volume: no centre, the root sits at the table's position.
  ExpectNear(RootOf(flat)->localPosition(), {0.004f, 0.0534f, -0.0055f});

  // Export: bone by bone in first-arrival order, rotations dropped.
  auto data = creator.GetStructureData("s");
  ASSERT_TRUE(data);
  const auto& values = data->fields().at("data").list_value().values();
  ASSERT_EQ(values.size(), 3);
  // The second head voxel arrived last but comes before the hand, because the head was the first
  // bone of the stream.
  EXPECT_EQ(VoxelData::FromValue(values[0]).position, engine::Vector3(0, 0, 0));
  EXPECT_EQ(VoxelData::FromValue(values[1]).position, engine::Vector3(2, 0, 0));
  EXPECT_EQ(VoxelData::FromValue(values[2]).bone, static_cast<int32_t>(HumanoidBone::LeftHand));
  EXPECT_EQ(VoxelData::FromValue(values[2]).rotation, engine::Vector3(0, 0, 0));

  // Finishing moves the root's offset into the voxels, in the root's scaled space.
  creator.AdjustCubes("s");
  // The offset (-0.125, -0.034, 0) leaves the root and is added to both voxels as it is: x goes
  // from 0 to -0.125 and from 2 to 1.875. Dividing by the root's scale would have given 1 and not
  // 1.875 for the second.
  ExpectNear(head->localPosition(), {0, 0, 0});
  ExpectNear(a->transform().localPosition(), {-0.125f, -0.034f, 0});
  ExpectNear(b->transform().localPosition(), {1.875f, -0.034f, 0});
  const auto adjusted = creator.GetStructureData("s")->fields().at("data").list_value().values();
  // The object keeps 1.875 and -0.034; the rounding happens when the record is written out.
  EXPECT_EQ(VoxelData::FromValue(adjusted[1]).position, engine::Vector3(1.88f, -0.03f, 0));  // 2 decimals

  creator.ResetData("s");
  // Reset forgets the records only. The voxel objects stay in the scene, as the last check shows.
  EXPECT_FALSE(creator.GetStructureData("s"));
  creator.AdjustCubes("s");  // nothing to do
  EXPECT_TRUE(b->IsActiveSelf());
}

TEST_F(CharacterMeshCreatorTest, AVoxelDropsAtHalfAlphaAndFlashesIntoItsFinalMaterial) {
  auto* customize = MakeCustomize<OnlinePlayerCustomize>();
  auto& creator = *avatar_.creator;
  const engine::Color linear{0.2f, 0.5f, 0.1f, 0.5f};
  const engine::Color gamma = linear.gamma();
  auto landing = creator.AddVoxel("s", *customize, Voxel(HumanoidBone::Head, {0, 0, 0}, {1, 1, 1}, linear));
  // One frame gets the fall going without ending it, so the voxel can be seen above its place.
  engine::testing::RunFrames(1);
  ASSERT_FALSE(landing.IsCompleted());
  // First child of the bone is the cube root, and its first child is the falling voxel.
  engine::SceneObject* vox = Bone(HumanoidBone::Head)->GetChild(0)->GetChild(0)->owner();
  auto* renderer = vox->GetComponent<engine::Renderer>();
  // Half of the voxel's alpha: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(renderer->material()->color().a, 0.25f, 1e-6f);
  EXPECT_GT(vox->transform().localPosition().y, 0);
  vox = Run(std::move(landing));
  ASSERT_NE(vox, nullptr);
  ExpectNear(vox->transform().localPosition(), {0, 0, 0});

  auto flashing = creator.Flash(engine::Ref<engine::SceneObject>(vox));
  // Read before another frame runs, so this relies on Flash doing its work up to the co_await
  // within the call.
  const engine::Color start = renderer->material()->color();
  const float top = std::max({gamma.r, gamma.g, gamma.b});
  // The brightest channel starts at 1.5 and the others are raised by the same amount, which the
  // red channel shows.
  EXPECT_NEAR(std::max({start.r, start.g, start.b}), 1.5f, 1e-5f);
  EXPECT_NEAR(start.r - gamma.r, 1.5f - top, 1e-5f);
  // From the falling alpha: 2 * 0.25 + 1 = 1.5. The flash ends at 2 * 0.25 = 0.5, the alpha the
  // voxel was sent with.
  EXPECT_NEAR(start.a, 1.5f, 1e-5f);
  Run(std::move(flashing));
  // An alpha below 1 ends on the transparent material.
  EXPECT_EQ(renderer->baseMaterial()->name(), avatar_.transparent->name());
  EXPECT_NEAR(renderer->material()->color().a, 0.5f, 1e-5f);
  EXPECT_NEAR(renderer->material()->color().g, gamma.g, 1e-5f);

  // A voxel destroyed while it drops lands as none; a flash of it does nothing.
  auto lost = creator.AddVoxel("s", *customize, Voxel(HumanoidBone::Head, {1, 0, 0}));
  engine::testing::RunFrames(1);
  engine::Transform* root = Bone(HumanoidBone::Head)->GetChild(0);
  // New voxels are added at the end, so the last child is the one that is falling; the first voxel
  // still hangs on the same root.
  engine::SceneObject* dropping = root->GetChild(root->childCount() - 1)->owner();
  // Taken while the object lives, so that Flash later gets a Ref whose object is gone.
  engine::Ref<engine::SceneObject> handle(dropping);
  engine::DestroyNow(dropping);
  // The task must still complete after the destruction. If it kept waiting for the fall, Run would
  // hit its bound.
  EXPECT_EQ(Run(std::move(lost)), nullptr);
  Run(creator.Flash(handle));
}

}  // namespace
}  // namespace hv
