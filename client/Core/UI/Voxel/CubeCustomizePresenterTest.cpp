// The cube customisation in the customise window: when its transform handle shows,
// which voxel it holds, and which tool it takes.
#include "Core/UI/Voxel/CubeCustomizePresenter.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Runs a presenter made by hand, without a lifetime scope, so the fixture itself has to call Start
// and Dispose.
class CubeCustomizePresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* root = engine::SceneObject::Create("Window");
    switcher = root->AddComponent<SwitchAvatarType>();
    // The view gets empty parts; the tests call OnToggleChanged directly instead of pressing a
    // toggle.
    view = root->AddComponent<ItemCustomizeView>(ItemCustomizeView::Parts{});
    handle = engine::SceneObject::Create("Handle", root)->AddComponent<ItemTransformHandle>();
    observer = root->AddComponent<CharacterCubeClickObserver>();
    cube = &engine::SceneObject::Create("Voxel", root)->transform();
    cube->SetLocalScale({0.2f, 0.3f, 0.4f});
    presenter = std::make_unique<CubeCustomizePresenter>(&model, switcher, view, handle, observer);
    presenter->Start();
  }
  void TearDown() override { presenter->Dispose(); }
  // Reads the handle object's own switch, the one the presenter sets, whatever the state of its
  // parents.
  bool HandleShown() const { return handle->owner()->IsActiveSelf(); }

  // Declared first, so it is constructed before the other members and destroyed after them.
  engine::testing::TestLoop loop;
  CubeCustomizeModel model;
  SwitchAvatarType* switcher = nullptr;
  ItemCustomizeView* view = nullptr;
  ItemTransformHandle* handle = nullptr;
  CharacterCubeClickObserver* observer = nullptr;
  engine::Transform* cube = nullptr;
  std::unique_ptr<CubeCustomizePresenter> presenter;
};

TEST_F(CubeCustomizePresenterTest, TheHandleShowsOnAChosenVoxelOnlyWhileTheSkinTabIsShownAndKeepsItsTarget) {
  EXPECT_FALSE(HandleShown()) << "nothing chosen yet";
  // No tab is chosen beforehand: the handle can show here only because IsItemTab is already set
  // once Start has run.
  presenter->OnSelectCube(cube);
  EXPECT_TRUE(HandleShown());
  EXPECT_EQ(handle->Target(), cube);

  // Leaving the tab clears IsItemTab but not IsEquip, so coming back shows the handle without a
  // new pick.
  switcher->SetAvatarType(AvatarType::Item);
  EXPECT_FALSE(HandleShown());
  EXPECT_EQ(handle->Target(), cube) << "the target stays while hidden";
  switcher->SetAvatarType(AvatarType::Skin);
  EXPECT_TRUE(HandleShown());
  EXPECT_EQ(handle->Target(), cube);

  presenter->OnSelectCube(nullptr);
  EXPECT_FALSE(HandleShown());
  EXPECT_EQ(handle->Target(), nullptr);
  // Deselecting clears IsEquip alone; the tab's bit has to survive it.
  EXPECT_EQ(static_cast<int>(model.ItemTransformHandleActivateFlag().Value()),
            static_cast<int>(ItemTransformHandleActivateFlag::IsItemTab));
}

TEST_F(CubeCustomizePresenterTest, ToolsSetTheHandleTypeAndTheBoneToolLeavesIt) {
  using Toggle = ItemCustomizeView::ToggleType;
  using Type = ItemTransformHandle::HandleType;
  // The rows run in order on one handle, and each Bone row expects the type set by the row before
  // it: Position, then Bone, stays Position. Moving a row can change what its neighbour must
  // expect.
  const struct {
    Toggle toggle;
    Type expected;
  } cases[] = {{Toggle::Position, Type::Position}, {Toggle::Bone, Type::Position}, {Toggle::Rotation, Type::Rotation},
               {Toggle::Scale, Type::Scale},       {Toggle::Bone, Type::Scale},     {Toggle::None, Type::None}};
  for (const auto& c : cases) {
    presenter->OnToggleChanged(c.toggle);
    EXPECT_EQ(handle->GetHandleType(), c.expected) << static_cast<int>(c.toggle);
  }
}

}  // namespace
}  // namespace hv
