#include "engine/Core/ChildProcess.h"
#include "engine/Model/DracoTestSupport.h"
#include "engine/Model/GltfModelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

using namespace engine::testing::gltf;

TEST_F(GltfModelTest, DracoCompressedGlbDecodesToTheSourceGrid) {
  const auto grid = testing::MakeDracoGridGlb(12, 9);
  GltfModel model;
  const Loaded r = LoadGlb(model, grid.glb);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& mesh = model.meshes().at(0);
  EXPECT_EQ(mesh->vertexCount(), 13 * 10);
  EXPECT_EQ(mesh->vertexCount(), grid.vertexCount);
  EXPECT_EQ(mesh->GetTriangles(0).size(), size_t(grid.triangleCount) * 3);
  const float q = 2e-3f;  // 14-bit quantisation of a 1.2 m range, with margin
  EXPECT_NEAR(mesh->bounds().min().x, -grid.max.x, q);
  EXPECT_NEAR(mesh->bounds().max().x, -grid.min.x, q);
  EXPECT_NEAR(mesh->bounds().max().y, grid.max.y, q);
  EXPECT_NEAR(mesh->bounds().max().z, grid.max.z, q);

  // The same GLB with its payload garbled fails with a clear error.
  Bytes broken = grid.glb;
  const size_t at = broken.size() - grid.payload.size() + 4;
  for (size_t i = at; i < broken.size(); ++i) broken[i] = static_cast<uint8_t>(i * 37);
  GltfModel bad;
  const Loaded b = LoadGlb(bad, broken);
  EXPECT_FALSE(b.ok);
  EXPECT_NE(b.error.find("Draco"), std::string::npos) << b.error;
}

// An independent encoder: gltf-transform (installed by scripts/setup into
// build/node-tools) compresses a public sample with Draco; the result must load
// like the original, within the quantisation of its positions.

TEST_F(GltfModelTest, SampleCompressedByAnIndependentToolLoadsLikeTheOriginal) {
  const std::filesystem::path tool = std::filesystem::path(HV_SOURCE_ROOT) / "build/node-tools/node_modules/.bin/gltf-transform";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "gltf-transform is not installed (scripts/setup installs it into build/node-tools)";
  const auto dir = std::filesystem::temp_directory_path() / ("hv-gltf-draco-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string in = std::string(HV_SOURCE_ROOT) + "/engine/Model/testdata/BoxTextured.gltf";
  const std::filesystem::path out = dir / "box-draco.glb";
  ChildProcess child;
  child.Start({tool.string(), "draco", in, out.string()}, {.outputFile = dir / "log.txt"});
  const int status = child.Wait();
  ASSERT_EQ(status, 0) << ReadFile(dir / "log.txt");
  const std::string written = ReadFile(out);
  const Bytes glb(written.begin(), written.end());
  std::filesystem::remove_all(dir);
  ASSERT_NE(AsText(glb).find("KHR_draco_mesh_compression"), std::string::npos);

  GltfModel original, compressed;
  ASSERT_TRUE(LoadJson(original, ReadTestFile("BoxTextured.gltf")).ok);
  const Loaded r = LoadGlb(compressed, glb);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& a = original.meshes().at(0);
  const auto& b = compressed.meshes().at(0);
  EXPECT_EQ(b->vertexCount(), a->vertexCount());
  EXPECT_EQ(b->GetTriangles(0).size(), a->GetTriangles(0).size());
  EXPECT_LT(Vector3::Distance(b->bounds().min(), a->bounds().min()), 1e-3f);
  EXPECT_LT(Vector3::Distance(b->bounds().max(), a->bounds().max()), 1e-3f);
  EXPECT_EQ(b->uv().size(), a->uv().size());
  ASSERT_EQ(compressed.textures().size(), 1u);
  EXPECT_TRUE(compressed.textures()[0]);  // the image, now in the GLB's binary chunk
}


// The models the tests build are valid glTF by the reference validator (when
// scripts/setup installed it), so that the tests above exercise real files.
TEST_F(GltfModelTest, ModelsBuiltByTheTestsPassTheValidator) {
  const std::filesystem::path root(HV_SOURCE_ROOT);
  if (!std::filesystem::exists(root / "build/node-tools/node_modules/gltf-validator"))
    GTEST_SKIP() << "gltf-validator is not installed (scripts/setup installs it into build/node-tools)";
  const auto dir = std::filesystem::temp_directory_path() / ("hv-gltf-valid-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<std::pair<std::string, Bytes>> models = {{"grid.glb", testing::MakeDracoGridGlb(4, 3).glb},
                                                             {"triangle.glb", testing::MakeTriangleGlb()}};
  std::vector<std::string> command = {"/bin/bash", (root / "scripts/validate-gltf").string()};
  for (const auto& [name, bytes] : models) {
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
    command.push_back((dir / name).string());
  }
  ChildProcess child;
  child.Start(command, {.outputFile = dir / "log.txt"});
  const int status = child.Wait();
  const std::string log = ReadFile(dir / "log.txt");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(status, 0) << log;
}

}  // namespace
}  // namespace engine
