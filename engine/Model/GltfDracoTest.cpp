#include "engine/Core/ChildProcess.h"
#include "engine/Model/DracoTestSupport.h"
#include "engine/Model/GltfDraco.h"
#include "engine/Model/GltfModelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace engine {
namespace {

using namespace engine::testing::gltf;

// A Draco mesh stream of version 2.2: the header, then body as given.
Bytes DracoStream(uint8_t method, const Bytes& body, uint8_t flagsHigh = 0, uint8_t major = 2, uint8_t type = 1) {
  Bytes b = {'D', 'R', 'A', 'C', 'O', major, 2, type, method, 0, flagsHigh};
  b.insert(b.end(), body.begin(), body.end());
  b.resize(b.size() + 64, 0);  // something left to read, as the library checks counts against it
  return b;
}

void Varint(Bytes& b, uint64_t v) {
  do {
    b.push_back(static_cast<uint8_t>((v & 0x7f) | (v > 0x7f ? 0x80 : 0)));
    v >>= 7;
  } while (v);
}

Bytes Varints(std::initializer_list<uint64_t> values) {
  Bytes b;
  for (uint64_t v : values) Varint(b, v);
  return b;
}

constexpr uint8_t kSequential = 0, kEdgebreaker = 1;

TEST_F(GltfModelTest, DracoStreamsDeclaringMoreThanTheirAccessorsAreRefusedBeforeDecoding) {
  // Edgebreaker: traversal, vertices, faces, attribute data, symbols, split symbols.
  auto edgebreaker = [](uint64_t vertices, uint64_t faces) {
    Bytes body = {0};
    const Bytes counts = Varints({vertices, faces});
    body.insert(body.end(), counts.begin(), counts.end());
    body.push_back(0);
    const Bytes symbols = Varints({faces, 0});
    body.insert(body.end(), symbols.begin(), symbols.end());
    return DracoStream(kEdgebreaker, body);
  };
  // Sequential with one attribute of 255 doubles a point: faces, points, raw
  // connectivity (16-bit indices, all zero), one attribute decoder of one generic
  // POSITION attribute. The library took 120 MB for it before failing.
  Bytes wide = Varints({20000, 60000});
  wide.push_back(1);
  wide.resize(wide.size() + 20000 * 3 * 2, 0);
  for (uint8_t b : {1, 1, 0, 10, 255, 0, 0, 0}) wide.push_back(b);
  // Sequential, one face, its indices by raw symbols whose table declares 64 symbols
  // for each byte left, each byte a run of 64 empty ones: 12 bytes a symbol before the
  // table fails.
  constexpr size_t kTableBytes = size_t{1} << 20;
  Bytes table = Varints({1, 3});
  for (uint8_t b : {0, 1, 4}) table.push_back(b);  // compressed indices, raw symbols, 4 bits
  Varint(table, 64 * (kTableBytes + 64));
  table.resize(table.size() + kTableBytes, 0xff);
  // Metadata: no attribute metadata, a geometry block of no entries and 2^28 sub-blocks.
  const Bytes metadata = Varints({0, 0, uint64_t{1} << 28});
  struct Case {
    const char* what;
    Bytes glb;
    const char* error;
  };
  const Case cases[] = {
      // Each of these had the library allocate gigabytes from a few dozen bytes.
      {"edgebreaker claiming 700 million faces", testing::MakeDracoGlb(edgebreaker(700'000'000, 700'000'000), 0, 3, 3),
       "declares 700000000 faces (at most 5592405)"},
      {"faces its accessors declare, beyond the budget",
       testing::MakeDracoGlb(edgebreaker(2'500'000, 5'000'000), 0, 2'500'000, 15'000'000), "would take more than the"},
      {"sequential claiming 50 million points", testing::MakeDracoGlb(DracoStream(kSequential, Varints({0, 50'000'000})), 0, 3, -1),
       "declares 50000000 points for accessors of 3"},
      {"an attribute of 255 doubles a point", testing::MakeDracoGlb(DracoStream(kSequential, wide), 0, 60000, -1),
       "1 attributes would take more than the"},
      {"a symbol table of 64 symbols a byte", testing::MakeDracoGlb(DracoStream(kSequential, table), 0, 3, 3),
       "would take more than the"},
      {"metadata claiming endless blocks", testing::MakeDracoGlb(DracoStream(kSequential, metadata, 0x80), 0, 3, -1),
       "metadata runs past its end"},
      {"a later bitstream version", testing::MakeDracoGlb(DracoStream(kSequential, {}, 0, 3), 0, 3, -1),
       "version 3.2 is not supported"},
      {"a point cloud", testing::MakeDracoGlb(DracoStream(kSequential, {}, 0, 2, 0), 0, 3, -1), "not a mesh"},
      {"not Draco at all", testing::MakeDracoGlb(Bytes(40, 'x'), 0, 3, -1), "not a Draco stream"},
  };
  const long before = PeakMiB();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GltfModel model;
    const Loaded r = LoadGlb(model, c.glb);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
  EXPECT_LT(PeakMiB() - before, 256);
}

TEST_F(GltfModelTest, DracoMeshesThatDoNotMatchTheirAccessorsAreRefused) {
  struct Case {
    const char* what;
    testing::DracoGridOptions options;
    int64_t extraPoints;
    int64_t extraIndices;
    const char* error;
  };
  const Case cases[] = {
      {"edgebreaker, one point more", {}, 1, 0, "decodes to 130 points for accessors of 131"},
      {"sequential, one point more", {.sequential = true}, 1, 0, "declares 130 points for accessors of 131"},
      {"one face more", {}, 0, 3, "declares 216 faces for an index accessor of 651"},
      {"edgebreaker, one point fewer", {}, -1, 0, "declares 130 vertices for accessors of 129"},
      {"the accessors as encoded", {}, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto grid = testing::MakeDracoGridGlb(12, 9, c.options);
    const Bytes glb = testing::MakeDracoGlb(grid.payload, 0, static_cast<uint64_t>(grid.vertexCount + c.extraPoints),
                                            grid.triangleCount * 3 + c.extraIndices, grid.min, grid.max);
    GltfModel model;
    const Loaded r = LoadGlb(model, glb);
    if (!*c.error) {
      EXPECT_TRUE(r.ok) << r.error;
      continue;
    }
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST_F(GltfModelTest, DracoCountsAreReadFromEitherEncodingWithOrWithoutMetadata) {
  for (const testing::DracoGridOptions options :
       {testing::DracoGridOptions{}, {.sequential = true}, {.metadata = true}, {.sequential = true, .metadata = true}}) {
    SCOPED_TRACE(::testing::Message() << "sequential " << options.sequential << ", metadata " << options.metadata);
    const auto grid = testing::MakeDracoGridGlb(12, 9, options);
    gltf_detail::DracoStreamCounts counts;
    std::string error;
    ASSERT_TRUE(gltf_detail::ReadDracoCounts(grid.payload, counts, error)) << error;
    EXPECT_EQ(counts.edgebreaker, !options.sequential);
    EXPECT_EQ(counts.faces, uint64_t(grid.triangleCount));
    EXPECT_EQ(counts.vertices, uint64_t(grid.vertexCount));
    EXPECT_EQ(counts.metadataEnd > counts.metadataAt, options.metadata);
    // And the whole model loads: the library gets the stream without its metadata.
    GltfModel model;
    const Loaded r = LoadGlb(model, grid.glb);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(model.meshes().at(0)->vertexCount(), grid.vertexCount);
    EXPECT_EQ(model.meshes().at(0)->GetTriangles(0).size(), size_t(grid.triangleCount) * 3);
  }
}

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
