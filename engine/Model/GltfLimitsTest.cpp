// Hostile model files: what they declare is checked before the import allocates for it,
// and hierarchies are walked without recursion.

#include "engine/Model/GltfModel.h"
#include "engine/Model/GltfModelTestSupport.h"
#include "engine/Model/GltfTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace engine {
namespace {

using namespace engine::testing::gltf;

Loaded LoadWith(GltfModel& model, std::string json, GltfLimits limits) {
  GltfImportSettings settings;
  settings.limits = limits;
  auto task = model.LoadJsonAsync(std::move(json), "https://cdn.test/models/m.gltf", settings, {}, {});
  EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
  return {task.Result(), model.error()};
}

TEST_F(GltfModelTest, DeclaredSizesTheFileDoesNotHoldAreRefusedBeforeAllocating) {
  struct Case {
    const char* what;
    std::string json;
    Bytes glb;  // instead of json when given
    const char* error;
  };
  const std::string tri = FloatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});
  const std::string data = "data:application/octet-stream;base64," + Base64Text(tri);
  auto withBuffer = [&](const std::string& accessors, const std::string& views, uint64_t byteLength) {
    return R"({"asset":{"version":"2.0"},"nodes":[{"mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
           R"("accessors":)" + accessors + R"(,"bufferViews":)" + views + R"(,"buffers":[{"byteLength":)" +
           std::to_string(byteLength) + R"(,"uri":")" + data + R"("}]})";
  };
  const Case cases[] = {
      // Each of these made the importer allocate gigabytes from a few hundred bytes.
      {"2^28 positions without bytes", testing::HugeAccessorGltf(uint64_t{1} << 28), {}, "accessor 0 claims 268435456"},
      {"16 Mi matrices without bytes", testing::HugeAccessorGltf(uint64_t{1} << 24, "MAT4"), {}, "more than the"},
      {"positions beyond their view",
       withBuffer(R"([{"bufferView":0,"componentType":5126,"count":1000,"type":"VEC3"}])",
                  R"([{"buffer":0,"byteLength":36}])", 36),
       {}, "buffer view 0 holds fewer"},
      {"a view beyond its buffer",
       withBuffer(R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}])",
                  R"([{"buffer":0,"byteOffset":8,"byteLength":36}])", 36),
       {}, "runs past the end of buffer 0"},
      {"a buffer beyond its data URI", withBuffer("[]", "[]", 1'000'000'000), {}, "more than its data URI holds"},
      {"one buffer on the binary chunk loads", {}, testing::SharedBinGlb(1, 16), ""},
      {"many buffers on one binary chunk", {}, testing::SharedBinGlb(200, 1 << 16), "second buffer without a URI"},
      {"more nodes than allowed", testing::ChainGltf(40000), {}, "more nodes than the 32768 allowed"},
      {"more morph targets than allowed", testing::ManyTargetsGltf(5000), {}, "more morph targets"},
  };
  const long before = PeakMiB();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GltfModel model;
    const Loaded r = c.glb.empty() ? LoadJson(model, c.json) : LoadGlb(model, c.glb);
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(r.ok) << r.error;
      continue;
    }
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_FALSE(model.InstantiateMainScene(parent->transform()));
  }
  EXPECT_LT(PeakMiB() - before, 256);
  // A binary chunk shorter than its buffer claims.
  Bytes glb = testing::SharedBinGlb(1, 16);
  const std::string json(glb.begin() + 20, glb.begin() + 20 + (glb[12] | glb[13] << 8));
  Bytes bin(glb.begin() + 28 + static_cast<std::ptrdiff_t>(json.size()), glb.end());
  std::string claim = json;
  claim.replace(claim.find("16"), 2, "64");
  GltfModel model;
  const Loaded r = LoadGlb(model, testing::MakeGlb(claim, bin));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("the binary chunk has 16"), std::string::npos) << r.error;
}

TEST_F(GltfModelTest, DecodedDataStaysWithinTheBudgetWhenOneViewIsReadManyTimes) {
  // Twenty meshes read the same positions: within each accessor's bytes, beyond the budget.
  std::string meshes, nodes;
  for (int i = 0; i < 20; ++i) {
    meshes += std::string(i ? "," : "") + R"({"primitives":[{"attributes":{"POSITION":0}}]})";
    nodes += std::string(i ? "," : "") + R"({"mesh":)" + std::to_string(i) + "}";
  }
  const std::string positions = FloatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});
  const std::string json = R"({"asset":{"version":"2.0"},"nodes":[)" + nodes + R"(],"meshes":[)" + meshes +
                           R"(],"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],)"
                           R"("bufferViews":[{"buffer":0,"byteLength":36}],"buffers":[{"byteLength":36,"uri":)"
                           R"("data:application/octet-stream;base64,)" + Base64Text(positions) + R"("}]})";
  GltfLimits limits;
  limits.decodedBytes = 2000;
  GltfModel model;
  const Loaded r = LoadWith(model, json, limits);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("past its 2000 bytes of decoded data"), std::string::npos) << r.error;
  limits.decodedBytes = 100000;
  EXPECT_TRUE(LoadWith(model, json, limits).ok);
}

TEST_F(GltfModelTest, DeepChainsAndCyclesAreHandledWithoutRecursion) {
  // Within the default depth a chain loads; one level more is refused.
  {
    GltfModel model;
    EXPECT_TRUE(LoadJson(model, testing::ChainGltf(513)).ok);
    const Loaded r = LoadJson(model, testing::ChainGltf(514));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("deeper than 512 levels"), std::string::npos) << r.error;
  }
  // A chain of 200,000 nodes is refused by its count, before it is built.
  {
    GltfModel model;
    const Loaded r = LoadJson(model, testing::ChainGltf(200000));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("more nodes than the 32768 allowed"), std::string::npos) << r.error;
  }
  // Allowed to, a long chain loads, instantiates, moves and goes again: the scene graph
  // walks it without a stack frame per level (SceneTest walks 200,000 levels).
  GltfLimits deep;
  deep.nodes = 60000;
  deep.depth = 60000;
  {
    GltfModel model;
    const Loaded r = LoadWith(model, testing::ChainGltf(60000), deep);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(model.InstantiateMainScene(parent->transform()));
    SceneObject* leaf = model.lastNodeObjects().back().Get();
    ASSERT_NE(leaf, nullptr);
    parent->transform().SetLocalPosition({1, 2, 3});
    EXPECT_FLOAT_EQ(leaf->transform().position().y, 2.f);
    EXPECT_TRUE(leaf->transform().IsChildOf(&parent->transform()));
    DestroyNow(model.lastSceneRoot());
    EXPECT_TRUE(parent->children().empty());
  }
  // A ring of 60,000 nodes has no root: refused by one linear pass (the benchmark times
  // 100,000).
  GltfModel model;
  const Loaded r = LoadWith(model, testing::CycleGltf(60000), deep);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("cycle"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace engine
