// A cube's merged mesh: a whole list is held by the mesh alone, a voxel streamed in
// afterwards joins it instead of replacing it, and faces between touching voxels are
// left out.
#include "Core/Players/Voxel/NovimCraftCube.h"
#include "Core/Players/Voxel/VoxelGeometry.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace hv {
namespace {

TEST(NovimCraftCubeTest, AVoxelAddedAfterTheWholeListJoinsTheMergedMesh) {
  engine::testing::TestLoop loop;
  auto* cube = engine::SceneObject::Create("Cube")->AddComponent<NovimCraftCube>();
  std::vector<VoxelData> voxels(2);
  for (std::size_t i = 0; i < voxels.size(); ++i) {
    voxels[i].position = {3.f * static_cast<float>(i), 0, 0};  // apart: every face drawn
    voxels[i].size = {1, 1, 1};
    voxels[i].color = {1, 0, 0, 1};
  }
  cube->Initialize(voxels, 5);
  const int perVoxel = cube->Mesh()->vertexCount() / 2;
  ASSERT_GT(perVoxel, 0);
  EXPECT_EQ(cube->Mesh()->colors().size(), static_cast<std::size_t>(2 * perVoxel));

  VoxelChunkData chunk;
  chunk.type = "cube";
  chunk.index = 2;
  chunk.data = {0, 2, 0, 1, 1, 1, 0, 0, 1, 1};
  cube->AddVoxel(chunk);
  cube->Apply();
  EXPECT_EQ(cube->Mesh()->vertexCount(), 3 * perVoxel);
  EXPECT_EQ(cube->Mesh()->GetTriangles(0).size() % 3, 0u);
  EXPECT_EQ(cube->Voxels().size(), 3u);
  EXPECT_NEAR(cube->Mesh()->bounds().max().y, 2.5f, 1e-3f);  // the streamed voxel on top
}

VoxelData Voxel(engine::Vector3 position, float size = 0.5f) {
  VoxelData v;
  v.position = position;
  v.size = {size, size, size};
  v.color = {1, 1, 1, 1};
  return v;
}

TEST(NovimCraftCubeTest, OnlyFacesBetweenTouchingOpaqueUnturnedVoxelsOfOneSizeAreLeftOut) {
  engine::testing::TestLoop loop;
  // A 2 × 2 × 2 block on half steps of its 0.5 m grid: three faces of each touch another.
  std::vector<VoxelData> block;
  for (int i = 0; i < 8; ++i) block.push_back(Voxel({0.25f + 0.5f * (i & 1), 0.25f + 0.5f * (i >> 1 & 1), 0.25f + 0.5f * (i >> 2)}));
  const std::vector<uint8_t> hidden = VoxelGeometry::HiddenFaces(block);
  for (uint8_t faces : hidden) EXPECT_EQ(std::popcount(faces), 3);
  EXPECT_EQ(hidden[0], 0b010101) << "+x, +y and +z of the corner at the origin";

  struct Case {
    const char* what;
    VoxelData second;
    bool touching;
  };
  VoxelData turned = Voxel({0.5f, 0, 0}), clear = Voxel({0.5f, 0, 0});
  turned.rotation = {0, 45, 0};
  clear.color.a = 0.5f;
  const Case cases[] = {
      {"next along x", Voxel({0.5f, 0, 0}), true},
      {"a gap between", Voxel({0.75f, 0, 0}), false},
      {"another size", Voxel({0.5f, 0, 0}, 0.4f), false},
      {"off the grid", Voxel({0.5f, 0.1f, 0}), false},
      {"turned", turned, false},
      {"see-through", clear, false},
  };
  for (const Case& c : cases) {
    const auto pair = VoxelGeometry::HiddenFaces({Voxel({0, 0, 0}), c.second});
    EXPECT_EQ(pair[0] == 0b000001, c.touching) << c.what;
    EXPECT_EQ(pair[1] == 0b000010, c.touching) << c.what;
  }

  auto* cube = engine::SceneObject::Create("Block")->AddComponent<NovimCraftCube>();
  cube->Initialize(block, -1);
  EXPECT_EQ(cube->Mesh()->vertexCount(), 8 * 3 * 4);
  EXPECT_EQ(cube->Voxels().size(), 8u) << "every voxel is kept for the burst and the store";
}

}  // namespace
}  // namespace hv
