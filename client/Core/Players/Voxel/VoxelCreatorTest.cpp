// The instanced voxel cells: which cell a voxel lands in, where the collider window
// stands and how it moves, what a voxel document builds, and what a cell keeps.
#include "Core/Players/Voxel/VoxelCreator.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

using Cell = VoxelCreator::Cell;

// A voxel document entry of one unit voxel centred at (x, y, z).
std::string Entry(float x, float y, float z) {
  return "[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ",1,1,1,0.5,0.2,0.1,1]";
}

class VoxelCreatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* root = engine::SceneObject::Create("Craft");
    auto* collider = engine::SceneObject::Create("Collider", root);
    collider->AddComponent<engine::BoxCollider>();
    collider->SetActive(false);
    material = std::make_shared<engine::Material>(nullptr);
    creator = root->AddComponent<VoxelCreator>();
    creator->SetParts({std::make_shared<engine::Mesh>(), material, nullptr, collider});
  }
  // One voxel at a world centre, at the root's origin and scale 1.
  void Add(engine::Vector3 at, int index = 0) {
    VoxelChunkData chunk;
    chunk.index = index;
    chunk.data = {at.x, at.y, at.z, 1, 1, 1, 1, 1, 1, 1};
    creator->CreateVoxelMesh(chunk, {0, 0, 0}, engine::Quaternion::Identity(), 1);
  }

  engine::testing::TestLoop loop;
  std::shared_ptr<engine::Material> material;
  VoxelCreator* creator = nullptr;
};

TEST_F(VoxelCreatorTest, CellsAndTheColliderWindowFollowTheFloorOfTheTenUnitGrid) {
  const struct {
    engine::Vector3 p;
    Cell cell;
  } cells[] = {{{10, 0, 0}, {1, 0, 0}}, {{-0.1f, 0, 0}, {-1, 0, 0}}, {{9.99f, 19.5f, -10}, {0, 1, -1}}};
  for (const auto& c : cells) EXPECT_EQ(VoxelCreator::CellOf(c.p), c.cell) << c.p.x;
  EXPECT_EQ(VoxelCreator::WindowOrigin({14, 3, -2}), (Cell{0, -1, -1}));
}

TEST_F(VoxelCreatorTest, ColliderSlotsFillWhenTheWindowReachesACellAndShiftByOneCellPerAxis) {
  Add({5, 5, 5});    // cell (0, 0, 0)
  Add({25, 5, 5});   // cell (2, 0, 0): outside the first window
  creator->UpdateColliders({10, 10, 10});  // window (0, 0, 0) to (1, 1, 1)
  EXPECT_EQ(creator->SlotColliderCount(0, 0, 0), 1);
  EXPECT_EQ(creator->SlotColliderCount(1, 0, 0), 0);
  Add({15, 5, 5});  // cell (1, 0, 0): inside, collider at once
  EXPECT_EQ(creator->SlotColliderCount(1, 0, 0), 1);

  creator->UpdateColliders({20, 10, 10});  // window (1, 0, 0) to (2, 1, 1)
  EXPECT_EQ(creator->PreviousAOI(), (Cell{1, 0, 0}));
  EXPECT_EQ(creator->SlotColliderCount(0, 0, 0), 1) << "cell 1 moved down a slot";
  EXPECT_EQ(creator->SlotColliderCount(1, 0, 0), 1) << "cell 2 got its collider";
  EXPECT_EQ(creator->PooledColliders(), 0) << "cell 0's collider went back and was taken again";
  creator->UpdateColliders({20, 10, 10});
  EXPECT_EQ(creator->SlotColliderCount(1, 0, 0), 1) << "no move, nothing changes";
}

TEST_F(VoxelCreatorTest, LaterVoxelsOfADocumentAreDrawnSlightlyLargerAndRelativeToTheirCellCentre) {
  Add({1, 1, 1}, 0);
  Add({1, 1, 1}, 3);
  const auto* matrices = creator->MatricesOf({0, 0, 0});
  ASSERT_NE(matrices, nullptr);
  ASSERT_EQ(matrices->size(), 2u);
  EXPECT_NEAR((*matrices)[0].GetColumn(0).x, 1.f, 1e-6f);
  EXPECT_NEAR((*matrices)[1].GetColumn(0).x, 1.0003f, 1e-6f);
  EXPECT_NEAR((*matrices)[1].GetPosition().x, -4.f, 1e-5f);
  engine::testing::RunFrames(1);
  EXPECT_EQ(creator->RendererOf({0, 0, 0})->instanceCount(), 2);
}

TEST_F(VoxelCreatorTest, ADocumentOfAnotherShapeBuildsNothingAndTextThatIsNotADocumentThrows) {
  creator->SetVoxelJson(R"({"voxels": "a house"})");
  EXPECT_NO_THROW(creator->CreateVoxel(true, {0, 0, 0}, engine::Quaternion::Identity()));
  EXPECT_EQ(creator->VoxelCount({0, 0, 0}), 0);
  creator->SetVoxelJson("not json");
  EXPECT_ANY_THROW(creator->CreateVoxel(true, {0, 0, 0}, engine::Quaternion::Identity()));
  creator->SetVoxelJson(R"({"name": "house"})");
  EXPECT_THROW(creator->CreateVoxel(true, {0, 0, 0}, engine::Quaternion::Identity()), engine::FormatException);

  // Of three entries the second cannot be read: the first is built, the third is not.
  creator->SetVoxelJson(R"({"voxels": [)" + Entry(1, 1, 1) + ",[1,2,3]," + Entry(2, 2, 2) + "]}");
  EXPECT_ANY_THROW(creator->CreateVoxel(true, {0, 0, 0}, engine::Quaternion::Identity()));
  EXPECT_EQ(creator->VoxelCount({0, 0, 0}), 1);
}

TEST_F(VoxelCreatorTest, ACellKeepsTheDitheringItStartedWithAndItsBuffersAreReleasedWithTheCreator) {
  creator->SetDitheringEnabled(true);
  Add({1, 1, 1});
  creator->SetDitheringEnabled(false);
  Add({11, 1, 1});
  EXPECT_TRUE(creator->MaterialOf({0, 0, 0})->IsKeywordEnabled("_DITHER"));
  EXPECT_FALSE(creator->MaterialOf({1, 0, 0})->IsKeywordEnabled("_DITHER"));
  creator->SetDitheringEnabled(true);
  EXPECT_FALSE(creator->MaterialOf({1, 0, 0})->IsKeywordEnabled("_DITHER")) << "a made cell is not touched";

  auto buffer = creator->RendererOf({0, 0, 0})->matrixBuffer();
  engine::DestroyNow(&creator->object());
  EXPECT_TRUE(buffer->released());
}

}  // namespace
}  // namespace hv
