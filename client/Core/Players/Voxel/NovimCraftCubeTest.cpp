// A cube's merged mesh: a whole list is held by the mesh alone, and a voxel streamed in
// afterwards joins it instead of replacing it.
#include "Core/Players/Voxel/NovimCraftCube.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

TEST(NovimCraftCubeTest, AVoxelAddedAfterTheWholeListJoinsTheMergedMesh) {
  engine::testing::TestLoop loop;
  auto* cube = engine::SceneObject::Create("Cube")->AddComponent<NovimCraftCube>();
  std::vector<VoxelData> voxels(2);
  for (std::size_t i = 0; i < voxels.size(); ++i) {
    voxels[i].position = {static_cast<float>(i), 0, 0};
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

}  // namespace
}  // namespace hv
