// The drawing statistics of the customise window: the skin's and the item's figures,
// taken once the change has been drawn, and the update wired to the equipment events.
#include "Core/UI/Customize/CustomizeWindowTestSupport.h"

#include "Core/UI/Customize/CustomizeDrawingStatisticsPresenter.h"
#include "Core/UI/Customize/CustomizeDrawingStatisticsView.h"

#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace hv::testing {
namespace {

// Checks the statistics figures on a hand-built avatar with known mesh sizes, then through the
// real customise window. The first two tests start an update, add a small mesh so that the drawing
// changes, run a few frames and look at the task and the label. The label is preset to a known
// text, so both a written figure and an untouched label can be told apart. The last test changes
// the skin of the local avatar and compares the label with the view's own counting functions.
std::shared_ptr<engine::Mesh> MeshOf(int triangles, int vertices) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(std::vector<engine::Vector3>(vertices));
  std::vector<int> indices(static_cast<size_t>(triangles) * 3);
  // Indices wrap round the vertex list: 60 triangles over 50 vertices give 180 indices running 0
  // to 49 again and again. The vertex count must be above zero.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i % vertices);
  mesh->SetTriangles(indices, 0);
  return mesh;
}

engine::SceneObject* MeshPart(const char* name, engine::SceneObject* parent, int triangles, int vertices,
                          bool skinned = false) {
  auto* o = engine::SceneObject::Create(name, parent);
  auto* r = skinned ? o->AddComponent<engine::SkinnedModelRenderer>() : o->AddComponent<engine::ModelRenderer>();
  r->SetMesh(MeshOf(triangles, vertices));
  return o;
}

struct StatisticsScene {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* item = nullptr;
  engine::Label* label = nullptr;
  CustomizeDrawingStatisticsView* view = nullptr;

  // 1,000 triangles and 600 vertices in all, of which the item holds 100 and 80.
  explicit StatisticsScene(bool itemActive = true) {
    root = engine::SceneObject::Create("AvatarRoot");
    // Child order matters: the holder is the root's first child and the skin its second, and the
    // second test reaches both by index.
    auto* holder = engine::SceneObject::Create("ItemHolder", root);
    item = MeshPart("Item", holder, 60, 50);
    MeshPart("ItemPart", item, 40, 30, true);
    item->SetActive(itemActive);
    auto* skin = MeshPart("Skin", root, 500, 300, true);
    MeshPart("Hair", skin, 400, 220);
    auto* ui = engine::SceneObject::Create("Statistics");
    label = ui->AddComponent<engine::Label>();
    label->SetText("unchanged");
    view = ui->AddComponent<CustomizeDrawingStatisticsView>();
    view->SetParts(label, &root->transform());
    engine::testing::RunFrames(1);
  }
  ~StatisticsScene() {
    // The view sits on an object outside the avatar root, so both are destroyed here, the view
    // first because it refers to the root.
    engine::DestroyNow(&view->object());
    engine::DestroyNow(root);
  }
};

TEST(CustomizeDrawingStatisticsTest, SkinAndItemFiguresAreTakenOnceTheChangeIsDrawn) {
  engine::testing::TestLoop loop;
  // An inactive item has to give the same figures as an active one.
  for (bool itemActive : {true, false}) {
    SCOPED_TRACE(itemActive);
    StatisticsScene scene(itemActive);
    // The tri figure is three times the triangle count: the skin's 500 + 400 gives 2700 and the
    // item's 60 + 40 gives 300. Vertices are plain sums, 300 + 220 = 520 and 50 + 30 = 80.
    for (auto [type, expected] : {std::pair{AvatarType::Skin, "tri: 2700, ver: 520"},
                                  std::pair{AvatarType::Item, "tri: 300, ver: 80"}}) {
      auto updating = scene.view->UpdateStatisticsCount(type);
      engine::testing::RunFrames(3);
      EXPECT_EQ(scene.label->text(), "unchanged");  // nothing new drawn yet
      // A change reaches the screen: the figures follow.
      auto* extra = MeshPart("Drawn", nullptr, 1, 3);
      engine::testing::RunFrames(2);
      EXPECT_TRUE(updating.IsCompleted());
      EXPECT_EQ(scene.label->text(), expected);
      // Removing the extra mesh and running a frame puts the scene back before the next update
      // starts, so that update again waits for a change of its own.
      engine::DestroyNow(extra);
      scene.label->SetText("unchanged");
      engine::testing::RunFrames(1);
    }
  }
}

TEST(CustomizeDrawingStatisticsTest, AnAvatarWithoutItemObjectOrAMeshlessRendererLeavesTheLabel) {
  engine::testing::TestLoop loop;
  StatisticsScene scene;
  // The item holder goes, and the skin that comes first then has no child either.
  engine::DestroyNow(scene.root->transform().GetChild(0)->owner());
  // With the holder gone the skin has moved to index 0, so this removes its hair and leaves no
  // grandchild under the root.
  engine::DestroyNow(scene.root->transform().GetChild(0)->GetChild(0)->owner());
  auto noItem = scene.view->UpdateStatisticsCount(AvatarType::Item);
  auto* drawn = MeshPart("Drawn", nullptr, 1, 3);
  engine::testing::RunFrames(2);
  // The missing item shows up as a failed task, not as a figure of zero.
  EXPECT_TRUE(noItem.IsFaulted());
  engine::DestroyNow(drawn);
  engine::testing::RunFrames(1);

  auto* holder = engine::SceneObject::Create("ItemHolder", scene.root);
  // The new holder is created after the skin, so it has to be moved back to the first place.
  holder->transform().SetSiblingIndex(0);
  auto* item = engine::SceneObject::Create("Item", holder);
  item->AddComponent<engine::ModelRenderer>();
  auto meshless = scene.view->UpdateStatisticsCount(AvatarType::Item);
  auto* extra = MeshPart("Drawn", nullptr, 1, 3);
  engine::testing::RunFrames(2);
  EXPECT_TRUE(meshless.IsFaulted());
  EXPECT_EQ(scene.label->text(), "unchanged");
  engine::DestroyNow(extra);
}

TEST_F(CustomizeWindowFixture, TheWindowShowsTheWornSkinsFiguresAfterASkinChange) {
  for (const std::string& skin : {kSkinVrm0, kSkinVrm1}) Repo().SetUsableAvatar(AvatarType::Skin, skin, {});
  Repo().SetSkin(kSkinVrm0);
  StartLocalAvatar();
  ASSERT_NE(Open(AvatarType::Skin), nullptr);
  auto* label = Part("DrawingStatistics")->GetComponent<engine::Label>();
  // Emptied before the change, so any text found later was written after this point.
  label->SetText("");
  auto changing = local_->RequestUpdateSkin(kSkinVrm1, nullptr);
  Await(changing);
  Settle();
  ASSERT_EQ(local_->CurrentSkin().Address, kSkinVrm1);
  // The figures arrive some frames after the skin change itself, hence the wait, with five frames
  // to spare over the view's own limit.
  EXPECT_TRUE(engine::testing::RunUntil([&] { return !label->text().empty(); },
                                        CustomizeDrawingStatisticsView::kMaxWaitFrames + 5));
  engine::SceneObject* skin = local_->CurrentSkin().SkinObject.Get();
  const int32_t tri = CustomizeDrawingStatisticsView::ReturnTriValue(*skin);
  const int32_t ver = CustomizeDrawingStatisticsView::ReturnVerValue(*skin);
  // Keeps the comparison below from passing on an empty skin, where both sides would read zero.
  EXPECT_GT(tri, 0);
  EXPECT_EQ(label->text(), "tri: " + std::to_string(tri) + ", ver: " + std::to_string(ver));
}

}  // namespace
}  // namespace hv::testing
