/*
 * Runs the item customizer inside a real OnlinePlayerCustomize, against the test catalog and its
 * model store. The fixture builds an avatar and puts a sample skin on it before each test, so the
 * tests start from a dressed avatar without items. Results are read from the scene itself:
 * parents, constraint sources, model poses and the store's instance count. Counting update events
 * shows which calls changed what is worn. The material test at the end needs no avatar and runs on
 * a loop of its own.
 */
#include "Core/Players/Avatar/Customize/ItemCustomizer.h"

#include "Core/World/Gimmick/Status/ParentConstraint.h"
#include "Core/Players/Avatar/AvatarModelStore.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Avatar/Customize/CustomizeTestSupport.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"

#include "engine/Core/Exception.h"
#include "engine/Model/GltfModel.h"
#include "engine/Render/Material.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hv {
namespace {

// Has an entry only in the rollback test, which writes one into the catalog.
const std::string kBroken = "common::item::Item::item-broken";

// Compares the squared distance, so 1e-8 allows the two points to be 0.0001 apart.
void ExpectNear(engine::Vector3 a, engine::Vector3 b) {
  EXPECT_LT((a - b).squaredLength(), 1e-8f) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << ","
                                           << b.z;
}

class ItemCustomizerTest : public testing::AvatarContentFixture {
 protected:
  void SetUp() override {
    AvatarContentFixture::SetUp();
    avatar_ = testing::MakeAvatarObjects("Online");
    customize_ = testing::MakeAvatar<OnlinePlayerCustomize>(avatar_);
    Await(customize_->RequestUpdateSkin(testing::kSampleVrm1, nullptr, false));
    // An ASSERT, because a skin that failed to load would make each later expectation about bones
    // and pivot children misleading.
    ASSERT_EQ(customize_->CurrentSkin().Address, testing::kSampleVrm1);
  }
  void TearDown() override {
    // The avatar goes first and the frames let pending work finish while what the fixture set up
    // still exists.
    engine::DestroyNow(avatar_.root);
    engine::testing::RunFrames(2);
    AvatarContentFixture::TearDown();
  }
  ItemCustomizer& Items() { return customize_->GetItemCustomizer(); }
  engine::Transform* Bone(engine::HumanoidBone bone) { return avatar_.animator->GetBoneTransform(bone); }

  testing::TestAvatar avatar_;
  OnlinePlayerCustomize* customize_ = nullptr;
};

TEST_F(ItemCustomizerTest, AnItemWithTwoObjectsHangsEachOnItsBoneAndComesOffWhole) {
  int updates = 0;
  Items().OnUpdateCustomizeObservable().Subscribe([&](engine::Unit) { ++updates; }).AddTo(customize_);
  auto band = testing::EquipItem(testing::kSampleBand, {engine::HumanoidBone::LeftLowerArm, engine::HumanoidBone::RightLowerArm});
  EXPECT_TRUE(Await(Items().TryEquipItem(band, {})));
  const auto* objects = Items().ItemObjects(testing::kSampleBand);
  ASSERT_TRUE(objects && objects->size() == 2);
  for (size_t i = 0; i < 2; ++i) {
    engine::Transform* root = (*objects)[i].Transform.Get();
    EXPECT_EQ(root->parent(), &avatar_.pivot->transform());
    EXPECT_EQ(root->owner()->GetComponent<ParentConstraint>()->SourceTransform(), Bone(band->equipSettings[i].bone));
    EXPECT_EQ(root->owner()->GetComponent<ParentConstraint>()->GetUpdateType(),
              ParentConstraint::UpdateType::AfterFrame);
    // The model's own pose became the defaults.
    engine::Transform* model = root->GetChild(0);
    // No offsets were given, so the placed pose has to equal the defaults read from the model.
    ExpectNear(band->equipSettings[i].defaultPosition, model->localPosition());
    ExpectNear(band->equipSettings[i].defaultScale, model->localScale());
  }
  EXPECT_EQ(Items().GetItemTransform(testing::kSampleBand), (*objects)[0].Transform->GetChild(0));
  EXPECT_EQ(updates, 1);

  // Already worn: nothing loaded again, no event.
  const size_t instances = ServiceLocator::Get<AvatarModelStore>()->InstanceCount();
  // The request names another bone and still gives true, because being worn is judged by the
  // address. The unchanged instance count shows that nothing was loaded for it.
  EXPECT_TRUE(Await(Items().TryEquipItem(testing::EquipItem(testing::kSampleBand, {engine::HumanoidBone::Head}), {})));
  EXPECT_EQ(ServiceLocator::Get<AvatarModelStore>()->InstanceCount(), instances);
  EXPECT_EQ(updates, 1);

  EXPECT_TRUE(Await(Items().TryRemoveItem(testing::kSampleBand)));
  // The second removal finds no entry and gives false; the count of 2 below, one equip and one
  // removal, shows that it raised no event.
  EXPECT_FALSE(Await(Items().TryRemoveItem(testing::kSampleBand)));
  EXPECT_EQ(Items().ItemObjects(testing::kSampleBand), nullptr);
  EXPECT_EQ(Items().GetItemTransform(testing::kSampleBand), nullptr);
  EXPECT_EQ(Items().GetItemTransform(""), nullptr);
  EXPECT_EQ(updates, 2);
  // The store's count is read a frame later, when the two released arms' objects have left it.
  engine::testing::RunFrames(1);
  EXPECT_EQ(ServiceLocator::Get<AvatarModelStore>()->InstanceCount(), instances - 2);
  // With nothing worn the list of addresses is empty, so this has to finish without removing
  // anything.
  Await(Items().TryRemoveAllItems());
}

TEST_F(ItemCustomizerTest, OffsetsPlaceTheModelAndTheEditorsPoseReadsBackAsTheOffsets) {
  auto hat = testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head});
  hat->equipSettings[0].position = {0, 0.1f, 0};
  hat->equipSettings[0].rotation = {0, 90, 0};
  hat->equipSettings[0].scale = 2;
  ASSERT_TRUE(Await(Items().TryEquipItem(hat, {})));
  const auto& s = hat->equipSettings[0];
  engine::Transform* model = Items().GetItemTransform(testing::kSampleHat);
  ASSERT_NE(model, nullptr);
  ExpectNear(model->localPosition(), s.defaultPosition + engine::Vector3{0, 0.1f, 0});
  ExpectNear(model->localScale(), s.defaultScale * 2);
  // A quarter turn about the root's y axis after the model's own rotation.
  ExpectNear(model->localRotation() * engine::Vector3::Forward(),
             engine::Quaternion::Euler(0, 90, 0) * (s.defaultRotation * engine::Vector3::Forward()));

  // The editor's pose turned back into offsets: the same numbers.
  auto copy = std::make_shared<ItemEquipData>(*hat);
  // The offsets are blanked and the defaults kept, so the numbers checked below can only come from
  // the model's pose: for the position, the local position less the default gives back 0.1.
  copy->equipSettings[0].position = {};
  copy->equipSettings[0].rotation = {};
  copy->equipSettings[0].scale = 1;
  customize_->RequestChangeTransform(copy, *model, 0);
  ExpectNear(copy->equipSettings[0].position, {0, 0.1f, 0});
  ExpectNear(copy->equipSettings[0].rotation, {0, 90, 0});
  EXPECT_NEAR(copy->equipSettings[0].scale, 2, 1e-5f);

  // A received offset change is placed from the defaults the record carries.
  auto received = std::make_shared<ItemEquipData>(*hat);
  // These defaults differ from the model's own, which shows that the record's are used: (1, 2, 3)
  // plus (0, 0, 1) gives (1, 2, 4), and a scale of 1 times 3 gives 3.
  received->equipSettings[0].defaultPosition = {1, 2, 3};
  received->equipSettings[0].defaultRotation = engine::Quaternion::Identity();
  received->equipSettings[0].defaultScale = {1, 1, 1};
  received->equipSettings[0].position = {0, 0, 1};
  received->equipSettings[0].rotation = {0, 0, 0};
  received->equipSettings[0].scale = 3;
  customize_->RequestChangeTransform(*received, 0);
  ExpectNear(model->localPosition(), {1, 2, 4});
  ExpectNear(model->localScale(), {3, 3, 3});

  // A bone change re-attaches the object and records the bone.
  customize_->RequestChangeTargetBone(hat, engine::HumanoidBone::LeftHand, 0);
  EXPECT_EQ(hat->equipSettings[0].bone, engine::HumanoidBone::LeftHand);
  // The constraint sits on the root, which is the model's parent. The model pointer taken earlier
  // still holds, as a bone change loads nothing.
  EXPECT_EQ(model->parent()->owner()->GetComponent<ParentConstraint>()->SourceTransform(),
            Bone(engine::HumanoidBone::LeftHand));
}

TEST_F(ItemCustomizerTest, AnItemKnownByItsAddressGoesOnTheBonesOfItsMasterData) {
  Await(customize_->RequestEquipItem(testing::kSampleBand, engine::CancellationToken{}));
  const auto* objects = Items().ItemObjects(testing::kSampleBand);
  ASSERT_TRUE(objects && objects->size() == 2);
  EXPECT_EQ((*objects)[0].Transform->owner()->GetComponent<ParentConstraint>()->SourceTransform(),
            Bone(engine::HumanoidBone::LeftLowerArm));
  EXPECT_EQ((*objects)[1].Transform->owner()->GetComponent<ParentConstraint>()->SourceTransform(),
            Bone(engine::HumanoidBone::RightLowerArm));
  // The address is well formed, so the failure comes from the catalog lookup. The band put on
  // before must remain the only item.
  EXPECT_THROW(Await(customize_->RequestEquipItem("common::item::Item::item-missing", engine::CancellationToken{})),
               engine::NotFoundException);
  EXPECT_EQ(Items().CurrentEquipItems(), std::vector<std::string>{testing::kSampleBand});
}

TEST_F(ItemCustomizerTest, OfOverlappingEquipsOnlyTheNewestGoesOn) {
  // Neither request is awaited here, so the second stores its id while the first is still in its
  // wait. When the first resumes it finds another id and gives false.
  auto first = Items().TryEquipItem(testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head}), {});
  auto second = Items().TryEquipItem(testing::EquipItem(testing::kSampleBand, {engine::HumanoidBone::LeftHand, engine::HumanoidBone::RightHand}), {});
  // A skin address is refused before a request id is stored, so it is complete at once and does
  // not supersede the second request.
  auto skin = Items().TryEquipItem(testing::EquipItem(testing::kSampleVrm1, {engine::HumanoidBone::Head}), {});
  EXPECT_TRUE(skin.IsCompleted());
  EXPECT_FALSE(skin.Result());
  EXPECT_TRUE(Await(std::move(second)));
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_FALSE(first.Result());
  EXPECT_EQ(Items().CurrentEquipItems(), std::vector<std::string>{testing::kSampleBand});
}

TEST_F(ItemCustomizerTest, AnItemThatFailsToLoadPartWayIsRolledBack) {
  // An item whose second object the catalog does not know.
  std::string master;
  {
    std::ifstream in(ContentDir() / "avatar/master/item.json");
    master.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The entry's first object is the sample hat's model, which loads, and its second names a file
  // that is not there. The failure therefore comes when one object already exists and has to be
  // given back. The closing comma joins the entry to those that follow it.
  const std::string broken = R"({"id": "item-broken", "type": 2, "name": "b", "title": "b", "disc": "b",
      "thum_path": "", "secret": false, "emote_ids": [], "gimmicks": [], "animation": "", "attack_animation": "",
      "attach_settings": [{"bone": "Head", "file_path": "avatar/common/item/item-sample_hat"},
                          {"bone": "LeftHand", "file_path": "avatar/common/item/item-missing"}]},)";
  // Inserted right behind the opening bracket, so the catalog's own entries stay in place and the
  // hat can still be equipped at the end.
  master.insert(master.find('[') + 1, broken);
  WriteContent("avatar/master/item.json", master);
  // Taken before the attempt, so that an object left behind by the rollback would show as a higher
  // count.
  const size_t instances = ServiceLocator::Get<AvatarModelStore>()->InstanceCount();
  int updates = 0;
  Items().OnUpdateCustomizeObservable().Subscribe([&](engine::Unit) { ++updates; }).AddTo(customize_);

  EXPECT_FALSE(Await(Items().TryEquipItem(testing::EquipItem(kBroken, {engine::HumanoidBone::Head, engine::HumanoidBone::LeftHand}), {})));
  EXPECT_TRUE(Items().CurrentEquipItems().empty());
  EXPECT_EQ(Items().ItemObjects(kBroken), nullptr);
  // Observers hear only of completed changes, so a rollback stays silent.
  EXPECT_EQ(updates, 0);
  engine::testing::RunFrames(1);
  EXPECT_EQ(ServiceLocator::Get<AvatarModelStore>()->InstanceCount(), instances);
  EXPECT_EQ(avatar_.pivot->transform().childCount(), 1);  // the skin alone
  // Nothing is held back: the next item goes on.
  EXPECT_TRUE(Await(Items().TryEquipItem(testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head}), {})));
}

TEST(ItemMaterialApplyerTest, OnlyOpaqueAlphaClippedLitMaterialsTakeTheItemShader) {
  engine::testing::TestLoop loop;
  struct Case {
    const char* shader;
    float surface, alphaClip;
    bool itemShader;
  };
  // The first row meets all three conditions and each of the others breaks just one: alpha
  // clipping off, a surface that is not 0, another shader.
  const Case cases[] = {
      {engine::GltfShaders::kLit, 0, 1, true},
      {engine::GltfShaders::kLit, 0, 0, false},
      {engine::GltfShaders::kLit, 1, 1, false},
      {engine::GltfShaders::kUnlit, 0, 1, false},
  };
  // Has to come before the loop, which finds the shaders by name.
  engine::GltfShaders::EnsureRegistered();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shader) + " " + std::to_string(c.surface) + " " + std::to_string(c.alphaClip));
    auto* item = engine::SceneObject::Create("Item");
    // The renderer sits on a child, so the call on the root has to look below it.
    auto* model = engine::SceneObject::Create("Model", item);
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(c.shader));
    material->SetFloat("_Surface", c.surface);
    material->SetFloat("_AlphaClip", c.alphaClip);
    // Set explicitly, so that a queue lost while the shader is bound again would show in the check
    // below.
    material->SetRenderQueue(2450);
    model->AddComponent<engine::ModelRenderer>()->SetBaseMaterial(material);
    ItemMaterialApplyer::ReAcceptShader(&item->transform());
    EXPECT_EQ(material->shader()->name(), c.itemShader ? ItemMaterialApplyer::HVSimpleLitShaderName : c.shader);
    if (!c.itemShader) {
      EXPECT_EQ(material->renderQueue(), 2450);
    }
    engine::DestroyNow(item);
  }
}

}  // namespace
}  // namespace hv
