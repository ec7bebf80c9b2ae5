/*
 * Feeds glTF text and GLB bytes to GltfModel through its public interface and compares what comes
 * out (counts, meshes, materials, clips, scene objects, error texts) with worked-out values or
 * with those in facts.json. A test loads first, then checks the lists the import made, and then,
 * where objects matter, instantiates under a parent and walks the result. Expected geometry is in
 * engine space, so X is negated, winding reversed and V flipped against the numbers in the JSON.
 * Many documents are built in place with their buffer as a base64 data URI, so the order in which
 * bytes are packed must agree with the byteOffset values in the text. External data comes from
 * fake fetchers, which also show what was requested.
 */
#include "engine/Model/GltfModel.h"

#include "engine/Animation/ClipPlayer.h"
#include "engine/Core/Exception.h"
#include "engine/Model/GltfModelTestSupport.h"
#include "engine/Model/GltfTestSupport.h"
#include "engine/Render/Renderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


namespace engine {
namespace {

using namespace engine::testing::gltf;

// Driven by data: facts.json is an object whose keys are sample file names. A new sample needs an
// entry with the nine counts below plus position_vertices, first_position_min and
// first_position_max, because each is read without a default.
TEST_F(GltfModelTest, PublicSampleModelsMatchTheirFacts) {
  const auto facts = nlohmann::json::parse(ReadTestFile("facts.json"));
  for (const auto& [file, f] : facts.items()) {
    // Names the sample in a failure message. A failed ASSERT leaves the whole test, so the samples
    // after it are then not checked.
    SCOPED_TRACE(file);
    GltfModel model;
    const Loaded r = LoadJson(model, ReadTestFile(file));
    ASSERT_TRUE(r.ok) << r.error;
    const auto c = model.counts();
    EXPECT_EQ(c.scenes, f["scenes"].get<int>());
    EXPECT_EQ(c.nodes, f["nodes"].get<int>());
    EXPECT_EQ(c.meshes, f["meshes"].get<int>());
    EXPECT_EQ(c.primitives, f["primitives"].get<int>());
    EXPECT_EQ(c.materials, f["materials"].get<int>());
    EXPECT_EQ(c.textures, f["textures"].get<int>());
    EXPECT_EQ(c.images, f["images"].get<int>());
    EXPECT_EQ(c.animations, f["animations"].get<int>());
    EXPECT_EQ(c.skins, f["skins"].get<int>());
    int vertices = 0, subMeshes = 0;
    for (auto& m : model.meshes()) {
      // A mesh without a triangle primitive has a null entry here while the load still succeeds,
      // so the pointer is checked before it is used.
      ASSERT_TRUE(m);
      vertices += m->vertexCount();
      subMeshes += m->subMeshCount();
    }
    // The sum over the meshes must equal the count of positions in the file: the import may
    // neither merge nor split vertices in these samples.
    EXPECT_EQ(vertices, f["position_vertices"].get<int>());
    EXPECT_EQ(subMeshes, f["primitives"].get<int>());
    EXPECT_EQ(static_cast<int>(model.materials().size()), f["materials"].get<int>());
    // A successful load does not prove this, since an image that fails to decode leaves a null
    // texture and the load still returns true.
    for (auto& t : model.textures()) EXPECT_TRUE(t && t->width() > 0);
    // The first primitive is the first mesh here (one primitive per mesh): its
    // bounds come back mirrored in X.
    const Bounds b = model.meshes()[0]->bounds();
    const auto mn = f["first_position_min"], mx = f["first_position_max"];
    // Negating X swaps the two ends of the range: a box from x = -1 to x = 3 becomes one from -3
    // to 1, so the new minimum is minus the old maximum. Y and Z keep their ends.
    EXPECT_NEAR(b.min().x, -mx[0].get<float>(), 1e-5);
    EXPECT_NEAR(b.max().x, -mn[0].get<float>(), 1e-5);
    EXPECT_NEAR(b.min().y, mn[1].get<float>(), 1e-5);
    EXPECT_NEAR(b.max().y, mx[1].get<float>(), 1e-5);
    EXPECT_NEAR(b.min().z, mn[2].get<float>(), 1e-5);
    EXPECT_NEAR(b.max().z, mx[2].get<float>(), 1e-5);

    ASSERT_TRUE(model.InstantiateMainScene(parent->transform()));
    SceneObject* root = model.lastSceneRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parent(), parent);
    EXPECT_FALSE(root->GetComponentsInChildren<ModelRenderer>().empty());
    // The parent is shared by all passes of this loop, so each sample's objects are removed before
    // the next sample is instantiated under it.
    DestroyNow(root);
  }
}

// Checks the three shapes a scene can take (one root, a default scene that is not the first,
// several roots) and then how materials and textures are exposed. Each model gets a parent of its
// own so that the child counts stay exact.
TEST_F(GltfModelTest, SceneShapeAndMaterialsOfSampleModels) {
  // One root node: its object is the parent's child, named after the node.
  GltfModel box;
  ASSERT_TRUE(LoadJson(box, ReadTestFile("Box.gltf")).ok);
  ASSERT_TRUE(box.InstantiateMainScene(parent->transform()));
  // An ASSERT, because the next line indexes the list and an empty one would be undefined
  // behaviour.
  ASSERT_EQ(parent->children().size(), 1u);
  SceneObject* root = parent->children()[0].get();
  EXPECT_EQ(root, box.lastSceneRoot());
  ASSERT_EQ(root->children().size(), 1u);
  // The root node's matrix turns Z-up to Y-up: a rotation of -90 degrees about X,
  // which mirroring in X keeps.
  const Quaternion r = root->transform().localRotation();
  // Compared by the angle between the rotations and not by components: q and -q are the same
  // rotation, and a decomposed matrix may yield either.
  EXPECT_NEAR(Quaternion::Angle(r, Quaternion::Euler(-90, 0, 0)), 0.f, 0.1f);
  auto* renderer = root->children()[0]->GetComponent<ModelRenderer>();
  ASSERT_TRUE(renderer);
  const auto& mat = renderer->baseMaterials().at(0);
  EXPECT_EQ(mat->shader()->name(), GltfShaders::kLit);
  EXPECT_EQ(mat->renderQueue(), GltfShaders::kOpaqueQueue);
  EXPECT_NEAR(mat->GetColor("baseColorFactor").r, 0.8f, 1e-6);
  EXPECT_EQ(mat->color(), mat->GetColor("baseColorFactor"));
  // The material carries both spellings of the same quantity: glossiness is one minus roughness,
  // so a roughness of 0.25 reads as a glossiness of 0.75.
  EXPECT_NEAR(mat->GetFloat("glossinessFactor"), 1.f - mat->GetFloat("roughnessFactor"), 1e-6);

  // Two scenes: the default one (the second, of unnamed node 1) is instantiated.
  GltfModel scenes;
  ASSERT_TRUE(LoadJson(scenes, ReadTestFile("MultipleScenes.gltf")).ok);
  // The fixture's parent still holds the box, so reusing it would give two children where one is
  // expected.
  SceneObject* other = SceneObject::Create("Other");
  ASSERT_TRUE(scenes.InstantiateMainScene(other->transform()));
  ASSERT_EQ(other->children().size(), 1u);
  // An unnamed node is called "Node" followed by its glTF index, so the name also proves which of
  // the two scenes was taken.
  EXPECT_EQ(other->children()[0]->name(), "Node1");

  // A scene with two root nodes gets one grouping object named after the scene.
  GltfModel twoRoots;
  ASSERT_TRUE(LoadJson(twoRoots, R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"name":"Yard","nodes":[0,1]}],
      "nodes":[{"name":"A"},{"name":"B"}]})").ok);
  SceneObject* third = SceneObject::Create("Third");
  ASSERT_TRUE(twoRoots.InstantiateMainScene(third->transform()));
  ASSERT_EQ(third->children().size(), 1u);
  EXPECT_EQ(third->children()[0]->name(), "Yard");
  ASSERT_EQ(third->children()[0]->children().size(), 2u);
  // Children keep the order of the scene's node list, so "B", listed second, is at index 1.
  EXPECT_EQ(third->children()[0]->children()[1]->name(), "B");

  // The texture reaches both names the client reads.
  GltfModel textured;
  ASSERT_TRUE(LoadJson(textured, ReadTestFile("BoxTextured.gltf")).ok);
  const auto& m = textured.materials().at(0);
  // Must come first: the two equalities below would also hold if all the names gave null.
  ASSERT_TRUE(m->GetTexture("baseColorTexture"));
  EXPECT_EQ(m->GetTexture("_MainTex"), m->GetTexture("baseColorTexture"));
  EXPECT_EQ(m->mainTexture(), m->GetTexture("baseColorTexture"));

  // The count covers textures of the whole process, including any made earlier, so the check is on
  // the difference: this model has one texture and the count must fall by one.
  const int live = Texture::LiveCount();
  // m refers to an element of the list that Release forgets, so it must not be used from here on.
  textured.Release();
  EXPECT_EQ(Texture::LiveCount(), live - 1);
  EXPECT_TRUE(textured.meshes().empty());
}

// Covers the change of handedness in three places: vertex data, a node given as translation and
// rotation, and the same node given as a matrix.
TEST_F(GltfModelTest, NegatesXOnceAndKeepsFacesTowardTheirNormals) {
  GltfModel model;
  // Node at x = 2 turned 90 degrees about +Y (glTF): +Z of the node faces +X.
  const std::string node = R"(,"translation":[2,0,0],"rotation":[0,0.70710678,0,0.70710678])";
  ASSERT_TRUE(LoadGlb(model, testing::MakeTriangleGlb()).ok);
  const auto& mesh = model.meshes().at(0);
  // The file has this vertex at x = 1. A flip applied twice, say once to the data and once to the
  // node, would bring it back to 1.
  EXPECT_EQ(mesh->vertices()[1], Vector3(-1, 0, 0));
  EXPECT_EQ(mesh->vertices()[2], Vector3(0, 1, 0));
  EXPECT_EQ(mesh->normals()[0], Vector3(0, 0, 1));
  // The winding is reversed, so the face normal by the cross product still points
  // along the vertex normal (mirroring alone would turn it away).
  const auto& t = mesh->GetTriangles(0);
  // The file's corners 0, 1, 2 come out as 0, 2, 1. An ASSERT, since the next line indexes by
  // these values.
  ASSERT_EQ(t, (std::vector<int>{0, 2, 1}));
  const Vector3 a = mesh->vertices()[t[0]], b = mesh->vertices()[t[1]], c = mesh->vertices()[t[2]];
  // Worked through: a = (0,0,0), b = (0,1,0), c = (-1,0,0), so the cross product of b - a and c -
  // a is (0,0,1) and the dot product is 1. In the unreversed order it would be (0,0,-1) and the
  // dot product -1.
  EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), mesh->normals()[0]), 0.f);

  GltfModel posed;
  // The fragment starts with a comma because TriangleJson splices it into the JSON object of the
  // node, after members already there.
  ASSERT_TRUE(LoadJson(posed, TriangleJson(node)).ok);
  ASSERT_TRUE(posed.InstantiateMainScene(parent->transform()));
  Transform& tr = posed.lastSceneRoot()->transform();
  EXPECT_EQ(tr.localPosition(), Vector3(-2, 0, 0));
  // In glTF the node's local +Z points to world +X; mirrored, to world -X.
  const Vector3 forward = tr.TransformDirection(Vector3(0, 0, 1));
  // Mirroring X keeps x and w of a quaternion and negates y and z, so +90 degrees about Y becomes
  // -90 and (0,0,1) turns to (-1,0,0).
  EXPECT_NEAR(forward.x, -1.f, 1e-5);
  EXPECT_NEAR(forward.z, 0.f, 1e-5);
  // The same pose given as a matrix decomposes to the same transform.
  GltfModel matrix;
  // glTF writes matrices by columns: the third column (1,0,0) is where +Z goes, the same turn as
  // the quaternion above, and the fourth holds the translation (2,0,0).
  ASSERT_TRUE(LoadJson(matrix, TriangleJson(R"(,"matrix":[0,0,-1,0, 0,1,0,0, 1,0,0,0, 2,0,0,1])")).ok);
  ASSERT_TRUE(matrix.InstantiateMainScene(parent->transform()));
  Transform& tm = matrix.lastSceneRoot()->transform();
  EXPECT_LT(Vector3::Distance(tm.localPosition(), tr.localPosition()), 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(tm.localRotation(), tr.localRotation()), 0.f, 0.05f);
  // The columns have unit length, so the scale must be one on each axis. A mirror left inside the
  // matrix would surface here as a negative factor.
  EXPECT_LT(Vector3::Distance(tm.localScale(), Vector3::One()), 1e-5f);
}

// One child has an object as extras, one has none and one has a plain number. The handler must be
// called for the first alone, with the text unchanged.
TEST_F(GltfModelTest, NodeExtrasReachTheHandlerAsWritten) {
  // Spacing, number spelling, key order and escapes as written, not re-serialised.
  const std::string extras = R"({ "ovra_data": [ {"code": 11, "data": {"id": "spawn-1", "speed": 1.50}} ],
      "note": "h\u00e9llo \"q\" [}" })";
  // The same string is spliced into the document and later compared with what the handler got, so
  // a single changed space or digit shows.
  const std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"name":"Root","children":[1,2,3]},{"name":"Spawn","extras":)" + extras +
                           R"(},{"name":"Plain"},{"name":"Number","extras":5}]})";
  GltfModel model;
  ASSERT_TRUE(LoadJson(model, json).ok);
  std::vector<std::pair<std::string, std::string>> seen;
  ASSERT_TRUE(model.InstantiateMainScene(parent->transform(), [&](SceneObject& node, std::string_view text) {
    // Both are copied into strings, so the checks after the call do not depend on how long the
    // view stays valid.
    seen.emplace_back(node.name(), std::string(text));
  }));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "Spawn");
  // The note's value contains escaped quotes and an unbalanced "[}". Finding the object's end by
  // counting brackets without regard to strings would cut the text in the wrong place, and parsing
  // and writing it again would turn 1.50 into 1.5.
  EXPECT_EQ(seen[0].second, extras);
  EXPECT_TRUE(model.lastSceneRoot()->transform().Find("Spawn"));

  // A handler that throws leaves nothing behind and reports the failure.
  SceneObject* other = SceneObject::Create("Other");
  // Handlers run once the whole scene's objects exist, so at the throw there is a built hierarchy
  // to take down again. The exception does not reach the caller; its text ends up in error().
  EXPECT_FALSE(model.InstantiateMainScene(other->transform(), [](SceneObject&, std::string_view) {
    throw std::runtime_error("bad option");
  }));
  EXPECT_NE(model.error().find("bad option"), std::string::npos);
  EXPECT_TRUE(other->children().empty());
}

TEST_F(GltfModelTest, ExternalFilesComeOnlyFromTheFetcherOverHttp) {
  auto fetcher = std::make_shared<FakeFetcher>();
  const std::string data = FloatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});
  // The key keeps "%20" as written: the reference is resolved against the base URL without being
  // decoded, and a request for a decoded name would miss this entry.
  fetcher->files["https://cdn.test/models/tri%20data.bin"] = Bytes(data.begin(), data.end());
  // Builds a document with one triangle whose 36 bytes (three positions of three 4-byte floats)
  // sit in a buffer at the given URI. Only the URI varies, so a failure below is due to the
  // reference.
  auto withUri = [](const std::string& uri) {
    return R"({"asset":{"version":"2.0"},"nodes":[{"mesh":0}],
      "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
      "bufferViews":[{"buffer":0,"byteLength":36}],"buffers":[{"byteLength":36,"uri":")" + uri + R"("}]})";
  };
  {
    GltfModel model(fetcher);
    std::vector<float> progress;
    // The callback holds progress by reference, so the vector is declared before the load and
    // outlives it; the wait below ends the load within this block.
    auto task = model.LoadJsonAsync(withUri("tri%20data.bin"), "https://cdn.test/models/m.gltf", {},
                                    [&](float p) { progress.push_back(p); }, {});
    ASSERT_TRUE(testing::RunUntil([&] { return task.IsCompleted(); }));
    ASSERT_TRUE(task.Result()) << model.error();
    EXPECT_EQ(model.meshes().at(0)->vertexCount(), 3);
    EXPECT_EQ(fetcher->requested, (std::vector<std::string>{"https://cdn.test/models/tri%20data.bin"}));
    // front() and back() on an empty vector are undefined, hence the ASSERT.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.f);
    EXPECT_EQ(progress.back(), 1.f);
    // Progress may repeat a value but may not fall, from exactly 0 at the start to exactly 1 at
    // the end.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  }
  // Refused before any request: other schemes, climbing out of the model's folder,
  // relative references without an http(s) base; a missing buffer fails the load.
  const std::vector<std::tuple<std::string, std::string, std::string>> refused = {
      {"file:///etc/passwd", "https://cdn.test/models/m.gltf", "only http and https"},
      {"ftp://cdn.test/models/tri.bin", "https://cdn.test/models/m.gltf", "only http and https"},
      {"../secret.bin", "https://cdn.test/models/m.gltf", "leaves the model's folder"},
      {"/models/tri%20data.bin", "https://cdn.test/models/m.gltf", "leaves the model's folder"},
      {"tri.bin", "file:///srv/models/m.gltf", "not http(s)"},
      {"tri.bin", "", "not http(s)"},
      {"missing.bin", "https://cdn.test/models/m.gltf", "could not be fetched"},
  };
  // "/models/tri%20data.bin" would resolve to the very URL the fetcher can serve, so its refusal
  // comes from the form of the reference and not from an absent file.
  for (const auto& [uri, base, message] : refused) {
    SCOPED_TRACE(uri + " against " + base);
    // One fetcher serves all the cases, so the record of the case before is dropped first.
    fetcher->requested.clear();
    GltfModel model(fetcher);
    const Loaded r = LoadJson(model, withUri(uri), base);
    EXPECT_FALSE(r.ok);
    // Matching part of the message proves that the load failed for the reason meant by the case
    // and not for some other one.
    EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    // The missing file is the one case with an acceptable URL, so it does reach the fetcher; the
    // others must be turned down before any request.
    if (message != "could not be fetched") {
      EXPECT_TRUE(fetcher->requested.empty());
    }
  }
}

TEST_F(GltfModelTest, BadDataFailsWithAnErrorAndNeverCrashes) {
  const Bytes triangle = testing::MakeTriangleGlb();
  // Returns a copy of the good file with one 32-bit field overwritten, lowest byte first as GLB
  // stores numbers: 100000 (0x000186A0) is written as A0 86 01 00.
  auto patched = [&](size_t at, uint32_t value) {
    Bytes b = triangle;
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return b;
  };
  // A GLB has a 12-byte header, so the JSON chunk's length is at byte 12 and its text at byte 20.
  // The binary chunk's length follows that text, at 20 plus the JSON length, which is read here
  // from its two low bytes and so holds for JSON below 65536 bytes. The case of 11 bytes ends one
  // short of a full header.
  const std::vector<std::pair<std::string, Bytes>> glbs = {
      {"truncated", Bytes(triangle.begin(), triangle.begin() + static_cast<std::ptrdiff_t>(triangle.size() - 10))},
      {"11 bytes", Bytes{'g', 'l', 'T', 'F', 2, 0, 0, 0, 11, 0, 0}},
      {"not glTF", Bytes(64, 'x')},
      {"JSON chunk past the end", patched(12, 100000)},
      {"binary chunk past the end", patched(20 + ((triangle[12] | triangle[13] << 8) + 0u), 4096)},
  };
  for (const auto& [what, bytes] : glbs) {
    SCOPED_TRACE(what);
    GltfModel model;
    const Loaded r = LoadGlb(model, bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    // Instantiating after a failed load is refused as well and puts nothing under the parent. The
    // load's error was captured in r before this call.
    EXPECT_FALSE(model.InstantiateMainScene(parent->transform()));
  }
  const std::string tri = FloatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});
  // byteLength is taken from the bytes really given, so the buffer agrees with its own declaration
  // and the mismatch of a case lies in the parts passed in.
  auto doc = [&](const std::string& meshes, const std::string& accessors, const std::string& views,
                 const std::string& bytes) {
    return R"({"asset":{"version":"2.0"},"nodes":[{"mesh":0}],"meshes":)" + meshes + R"(,"accessors":)" +
           accessors + R"(,"bufferViews":)" + views + R"(,"buffers":[{"byteLength":)" +
           std::to_string(bytes.size()) + R"(,"uri":"data:application/octet-stream;base64,)" + Base64Text(bytes) +
           R"("}]})";
  };
  const std::string oneAccessor = R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}])";
  const std::string positionsOnly = R"([{"primitives":[{"attributes":{"POSITION":0}}]}])";
  // Each case has a description, a document and a piece of the expected message. A count of 4
  // needs 48 bytes where the view has 36; index 9 points past 3 vertices; 4294967295 would turn
  // into -1 in a 32-bit int, so the message must show it unsigned. Binary literals are given with
  // their length, since a std::string made from a plain literal would stop at the first zero byte.
  const std::vector<std::tuple<std::string, std::string, std::string>> docs = {
      {"buffer shorter than its view", doc(positionsOnly, oneAccessor, R"([{"buffer":0,"byteLength":72}])", tri),
       "buffer view 0"},
      {"accessor past its view", doc(positionsOnly, R"([{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3"}])",
                                     R"([{"buffer":0,"byteLength":36}])", tri),
       "accessor 0"},
      {"attribute names a missing accessor",
       doc(R"([{"primitives":[{"attributes":{"POSITION":7}}]}])", oneAccessor, R"([{"buffer":0,"byteLength":36}])", tri),
       "accessor 7"},
      {"index past the vertices",
       doc(R"([{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}])",
           R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},
               {"bufferView":1,"componentType":5121,"count":3,"type":"SCALAR"}])",
           R"([{"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":3}])",
           tri + std::string("\x00\x01\x09", 3)),
       "index 9"},
      {"the widest 32-bit index",
       doc(R"([{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}])",
           R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},
               {"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])",
           R"([{"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12}])",
           tri + std::string("\x00\x00\x00\x00\x01\x00\x00\x00\xff\xff\xff\xff", 12)),
       "index 4294967295"},
      {"node cycle", R"({"asset":{"version":"2.0"},"nodes":[{"children":[1]},{"children":[0]}]})", "cycle"},
      {"two parents", R"({"asset":{"version":"2.0"},"nodes":[{"children":[2]},{"children":[2]},{}]})", "more than one parent"},
      {"child out of range", R"({"asset":{"version":"2.0"},"nodes":[{"children":[4]}]})", "child 4"},
      {"deep extras", R"({"asset":{"version":"2.0"},"nodes":[{"extras":)" + std::string(300, '[') +
                          std::string(300, ']') + "}]}",
       "deeper"},
      {"not JSON", "{\"asset\":", "glTF"},
  };
  for (const auto& [what, json, message] : docs) {
    SCOPED_TRACE(what);
    GltfModel model;
    const Loaded r = LoadJson(model, json);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
  }
}

// Four materials, each showing one feature: blending, alpha masking with two sides, unlit with a
// texture transform, and emission with a strength.
TEST_F(GltfModelTest, MaterialsFollowTheirAlphaModeAndExtensions) {
  // The image is made by the engine's own encoder, so the test needs no picture file.
  const std::string png = AsText(Texture2D::Create(2, 2)->EncodeToPNG());
  const std::string json = TriangleJson("", R"(,"images":[{"uri":"data:image/png;base64,)" + Base64Text(png) + R"("}],
    "textures":[{"source":0}],
    "materials":[
      {"name":"Glass","alphaMode":"BLEND","pbrMetallicRoughness":{"baseColorFactor":[1,1,1,0.25],"roughnessFactor":0.1}},
      {"name":"Leaves","alphaMode":"MASK","alphaCutoff":0.3,"doubleSided":true},
      {"name":"Sign","extensions":{"KHR_materials_unlit":{}},"pbrMetallicRoughness":{"baseColorTexture":{"index":0,
        "extensions":{"KHR_texture_transform":{"scale":[2,0.5],"offset":[0.25,0.1]}}}}},
      {"name":"Lamp","emissiveFactor":[1,0.5,0],"extensions":{"KHR_materials_emissive_strength":{"emissiveStrength":4}}}])");
  GltfModel model;
  const Loaded r = LoadJson(model, json);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& m = model.materials();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0]->name(), "Glass");
  // The queue follows alphaMode: 3000 for BLEND, 2450 for MASK and 2000 for a material that names
  // no mode.
  EXPECT_EQ(m[0]->renderQueue(), 3000);
  EXPECT_FLOAT_EQ(m[0]->color().a, 0.25f);
  EXPECT_NEAR(m[0]->GetFloat("glossinessFactor"), 0.9f, 1e-6);
  // The property exists although this material blends and sets no cutoff, so code can read it
  // without first asking for the mode.
  EXPECT_TRUE(m[0]->HasProperty("alphaCutoff"));
  EXPECT_EQ(m[1]->renderQueue(), 2450);
  EXPECT_FLOAT_EQ(m[1]->GetFloat("alphaCutoff"), 0.3f);
  // This is how doubleSided arrives in the material.
  EXPECT_FLOAT_EQ(m[1]->GetFloat("_Cull"), 0.f);
  EXPECT_EQ(m[2]->shader()->name(), GltfShaders::kUnlit);
  EXPECT_EQ(m[2]->renderQueue(), 2000);
  EXPECT_TRUE(m[2]->GetTexture("_MainTex"));
  // Scale as given; the V offset moves to the flipped axis: 1 - 0.1 - 0.5.
  EXPECT_EQ(m[2]->GetVector("baseColorTexture_ST"), Vector4(2, 0.5f, 0.25f, 0.4f));
  EXPECT_EQ(m[2]->GetVector("_MainTex_ST"), m[2]->GetVector("baseColorTexture_ST"));
  EXPECT_EQ(m[3]->GetColor("emissiveFactor"), Color(1, 0.5f, 0, 1));
  // The strength stays apart from the colour: the factor above is still (1, 0.5, 0) and not four
  // times that.
  EXPECT_FLOAT_EQ(m[3]->GetFloat("_EmissiveIntensity"), 4.f);
  // This material sets nothing but its emission, yet every name in the list must be present,
  // texture slots without a texture included.
  for (const char* name : {"baseColorFactor", "baseColorTexture", "metallicFactor", "roughnessFactor", "glossinessFactor",
                           "alphaCutoff", "emissiveFactor", "emissiveTexture", "_EmissiveIntensity", "normalTexture",
                           "occlusionTexture", "_Color", "_MainTex"})
    EXPECT_TRUE(m[3]->HasProperty(name)) << name;
}

TEST_F(GltfModelTest, ReadsSparseNormalisedAndStripEncodings) {
  // Four positions with a sparse override of vertex 2, colours as normalised bytes,
  // uvs as normalised shorts, and a strip of two triangles.
  std::string bin = FloatBytes({0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0});  // 0: positions (48)
  // Four RGBA colours of one byte per channel; 0x80 is the alpha of vertex 2, checked below as
  // 128/255. The explicit length keeps the zero bytes.
  bin += std::string("\xff\x00\x00\xff\x00\xff\x00\xff\x00\x00\xff\x80\xff\xff\xff\xff", 16);  // 48: colours
  // Four pairs of shorts: (0,0), (1,0), (0,1) and (1,1) once divided by 65535. They are copied in
  // the machine's byte order, which matches glTF's on a little-endian machine.
  for (uint16_t v : {0, 0, 65535, 0, 0, 65535, 65535, 65535}) bin.append(reinterpret_cast<const char*>(&v), 2);  // 64
  // The two padding bytes move the floats that follow from 82 to 84, a multiple of their size.
  // With those 12 bytes the buffer ends at 96, as the JSON states.
  bin += std::string("\x02\x00", 2) + std::string(2, '\0');  // 80: sparse index 2 (ushort), padded
  bin += FloatBytes({0, 1, 0});                                // 84: its new value
  const std::string json = R"({"asset":{"version":"2.0"},"nodes":[{"mesh":0}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0,"COLOR_0":1,"TEXCOORD_0":2},"mode":5}]}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3",
                  "sparse":{"count":1,"indices":{"bufferView":0,"byteOffset":80,"componentType":5123},
                            "values":{"bufferView":0,"byteOffset":84}}},
                 {"bufferView":0,"byteOffset":48,"componentType":5121,"normalized":true,"count":4,"type":"VEC4"},
                 {"bufferView":0,"byteOffset":64,"componentType":5123,"normalized":true,"count":4,"type":"VEC2"}],
    "bufferViews":[{"buffer":0,"byteLength":96}],
    "buffers":[{"byteLength":96,"uri":"data:application/octet-stream;base64,)" + Base64Text(bin) + R"("}]})";
  GltfModel model;
  const Loaded r = LoadJson(model, json);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& mesh = model.meshes().at(0);
  // The plain data has (0,0,0) for this vertex, so a Y of 1 can come only from the sparse
  // override.
  EXPECT_EQ(mesh->vertices()[2], Vector3(0, 1, 0));
  EXPECT_EQ(mesh->vertices()[3], Vector3(-1, 1, 0));
  EXPECT_EQ(mesh->colors()[0], Color(1, 0, 0, 1));
  EXPECT_NEAR(mesh->colors()[2].a, 128 / 255.f, 1e-6);
  EXPECT_EQ(mesh->uv()[1], Vector2(1, 1));  // (1, 0) with V flipped
  EXPECT_EQ(mesh->uv()[2], Vector2(0, 0));
  // Strip 0 1 2 3: triangles (0 1 2) and (2 1 3), each reversed for the mirror.
  EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 2, 1, 2, 3, 1}));
}

// The base64 is valid but its content is not an image, so the failure arises in decoding and not
// in reading the URI.
TEST_F(GltfModelTest, ImageThatDoesNotDecodeOnlyLosesItsTexture) {
  const std::string json = TriangleJson(
      "", R"(,"images":[{"uri":"data:image/png;base64,)" + Base64Text("not a png at all") + R"("}],
      "textures":[{"source":0}],"materials":[{"name":"M","pbrMetallicRoughness":{"baseColorTexture":{"index":0}}}])");
  GltfModel model;
  const Loaded r = LoadJson(model, json);
  ASSERT_TRUE(r.ok) << r.error;
  // The failed texture keeps its place as a null entry, so glTF texture indices still match
  // positions in this list.
  ASSERT_EQ(model.textures().size(), 1u);
  EXPECT_FALSE(model.textures()[0]);
  EXPECT_FALSE(model.materials().at(0)->GetTexture("baseColorTexture"));
}

TEST_F(GltfModelTest, AnimationsBecomeLegacyClipsOnTheSceneRoot) {
  // Root with a child "Door" whose translation moves from x=0 to x=1 (glTF) over 2 s,
  // and a second clip that scales the root.
  const std::string bin = FloatBytes({0, 2, 0, 0, 0, 1, 0, 0, 1, 1, 1, 2, 2, 2});
  const std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"name":"Root","children":[1]},{"name":"Door"}],
    "animations":[
      {"name":"Open","channels":[{"sampler":0,"target":{"node":1,"path":"translation"}}],
       "samplers":[{"input":0,"output":1}]},
      {"name":"Grow","channels":[{"sampler":0,"target":{"node":0,"path":"scale"}}],
       "samplers":[{"input":0,"output":2,"interpolation":"STEP"}]}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":2,"type":"SCALAR"},
                 {"bufferView":0,"byteOffset":8,"componentType":5126,"count":2,"type":"VEC3"},
                 {"bufferView":0,"byteOffset":32,"componentType":5126,"count":2,"type":"VEC3"}],
    "bufferViews":[{"buffer":0,"byteLength":56}],
    "buffers":[{"byteLength":56,"uri":"data:application/octet-stream;base64,)" + Base64Text(bin) + R"("}]})";
  GltfModel model;
  const Loaded r = LoadJson(model, json);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(model.animationClips().size(), 2u);
  // The addresses are compared: both ways of reading give the same list and not a copy.
  EXPECT_EQ(&model.import().animationClips, &model.animationClips());
  const auto& open = model.animationClips()[0];
  EXPECT_EQ(open->name(), "Open");
  EXPECT_FLOAT_EQ(open->length(), 2.f);
  ASSERT_EQ(open->curves().size(), 1u);
  // Paths start below the scene's root object, so the child is "Door" and the root itself, target
  // of the second clip, is the empty path.
  EXPECT_EQ(open->curves()[0].path, "Door");
  EXPECT_EQ(model.animationClips()[1]->curves()[0].path, "");

  ASSERT_TRUE(model.InstantiateMainScene(parent->transform()));
  auto* player = parent->GetComponentInChildren<ClipPlayer>();
  ASSERT_TRUE(player);
  EXPECT_EQ(&player->object(), model.lastSceneRoot());
  EXPECT_EQ(player->clipCount(), 2);
  // As the client sets them: every clip but the first loops on layer 10; the first plays.
  auto* grow = player->GetState("Grow");
  ASSERT_TRUE(grow);
  grow->blendMode = AnimationBlendMode::Blend;
  grow->wrapMode = ClipWrapMode::Loop;
  grow->enabled = true;
  grow->layer = 10;
  grow->weight = 1;
  // Grow was enabled by hand on layer 10, and starting Open must not stop it.
  ASSERT_TRUE(player->Play("Open"));
  EXPECT_TRUE(player->IsPlaying("Grow"));
  player->Advance(1.f);
  Transform* door = model.lastSceneRoot()->transform().Find("Door");
  // One second is halfway between the keys, and the file's x = 0.5 is negated like any position.
  EXPECT_LT(Vector3::Distance(door->localPosition(), Vector3(-0.5f, 0, 0)), 1e-5f);
  EXPECT_EQ(model.lastSceneRoot()->transform().localScale(), Vector3::One());  // step: first key until 2 s
  player->Advance(1.5f);
  EXPECT_FALSE(player->IsPlaying("Open"));  // does not loop: stopped at its end
  // The step went past the end, to 2.5 s, yet the door rests exactly on the last key: the end pose
  // is applied before the clip stops.
  EXPECT_LT(Vector3::Distance(door->localPosition(), Vector3(-1, 0, 0)), 1e-5f);
  EXPECT_TRUE(player->IsPlaying("Grow"));  // loops: 2.5 s is 0.5 s into the second loop
  // At 0.5 s of the second loop the step curve is back on its first key. Without the wrap the
  // scale would be 2.
  EXPECT_EQ(model.lastSceneRoot()->transform().localScale(), Vector3::One());
}

TEST_F(GltfModelTest, SkinAndMorphTargetsReachTheSkinnedRenderer) {
  // Two joints, each vertex weighted to joint 1 (weights given unnormalised), one
  // morph target named in the mesh extras.
  std::string bin = FloatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});                    // 0: positions (36)
  // Four joint indices per vertex, 1 0 0 0. They count within the skin's joint list [2,3] and are
  // not node indices, so joint 1 is node 3, "Leg".
  for (int i = 0; i < 3; ++i) bin += std::string("\x01\x00\x00\x00", 4);       // 36: joints ubyte (12)
  bin += FloatBytes({2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0});                      // 48: weights (48)
  bin += FloatBytes({1, 0, 0, 1, 0, 0, 1, 0, 0});                               // 96: morph (36)
  bin += FloatBytes({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});          // 132: joint 0 IBM
  // Matrices are stored by columns, so the translation is in the last four floats. The -3 undoes
  // Leg's position at x = 3, which leaves the vertices where they are in the rest pose.
  bin += FloatBytes({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, 0, 0, 1});         // 196: joint 1 IBM
  const std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"name":"Body","children":[1,2]},{"name":"Skin","mesh":0,"skin":0},
             {"name":"Hip","children":[3]},{"name":"Leg","translation":[3,0,0]}],
    "skins":[{"joints":[2,3],"inverseBindMatrices":4,"skeleton":2}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2},"targets":[{"POSITION":3}]}],
               "weights":[0.25],"extras":{"targetNames":["Smile"]}}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},
                 {"bufferView":0,"byteOffset":36,"componentType":5121,"count":3,"type":"VEC4"},
                 {"bufferView":0,"byteOffset":48,"componentType":5126,"count":3,"type":"VEC4"},
                 {"bufferView":0,"byteOffset":96,"componentType":5126,"count":3,"type":"VEC3"},
                 {"bufferView":0,"byteOffset":132,"componentType":5126,"count":2,"type":"MAT4"}],
    "bufferViews":[{"buffer":0,"byteLength":260}],
    "buffers":[{"byteLength":260,"uri":"data:application/octet-stream;base64,)" + Base64Text(bin) + R"("}]})";
  GltfModel model;
  const Loaded r = LoadJson(model, json);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& mesh = model.meshes().at(0);
  ASSERT_EQ(mesh->boneWeights().size(), 3u);
  EXPECT_EQ(mesh->boneWeights()[0].boneIndex[0], 1);
  // The file gives 2 as the sole weight; scaled so that the weights add up to 1 it becomes 1.
  EXPECT_FLOAT_EQ(mesh->boneWeights()[0].weight[0], 1.f);
  ASSERT_EQ(mesh->blendShapeCount(), 1);
  EXPECT_EQ(mesh->GetBlendShapeIndex("Smile"), 0);
  // Morph deltas are mirrored like positions: the file's +1 in X arrives as -1. Left as it was,
  // the shape would move the wrong way.
  EXPECT_EQ(mesh->blendShapes()[0].deltaVertices[0], Vector3(-1, 0, 0));

  ASSERT_TRUE(model.InstantiateMainScene(parent->transform()));
  auto* renderer = parent->GetComponentInChildren<SkinnedModelRenderer>();
  ASSERT_TRUE(renderer);
  ASSERT_EQ(renderer->bones().size(), 2u);
  EXPECT_EQ(renderer->bones()[1]->object().name(), "Leg");
  // Taken from the skin's "skeleton", node 2.
  EXPECT_EQ(renderer->rootBone()->object().name(), "Hip");
  EXPECT_EQ(renderer->bindPoses()[1].GetPosition(), Vector3(3, 0, 0));  // -3 mirrored
  // The renderer starts with the weight that the mesh declares, before anything animates it.
  EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 0.25f);

  // A vertex naming a joint the skin does not have is refused.
  std::string badBin = bin;
  // Byte 36 is the first joint index of vertex 0, and the skin has joints 0 and 1.
  badBin[36] = 5;
  std::string badJson = json;
  // The buffer sits in the JSON as base64, so the encoded text is swapped as a whole. Both have
  // the same length, so byteLength and the offsets stay right.
  badJson.replace(badJson.find(Base64Text(bin)), Base64Text(bin).size(), Base64Text(badBin));
  GltfModel bad;
  const Loaded b = LoadJson(bad, badJson);
  EXPECT_FALSE(b.ok);
  EXPECT_NE(b.error.find("joint 5"), std::string::npos) << b.error;
}

TEST_F(GltfModelTest, ACancelledLoadThrowsAndADestroyedModelDropsItsResult) {
  auto fetcher = std::make_shared<FakeFetcher>();
  CancellationTokenSource cts;
  // Cancelled before the load begins, so the task must be finished on return, without running any
  // frames.
  cts.Cancel();
  GltfModel model(fetcher);
  auto task = model.LoadJsonAsync(TriangleJson(), "https://cdn.test/m.gltf", {}, {}, cts.Token());
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Status(), TaskStatus::Canceled);

  // The model goes while its buffer is being fetched: the load ends false and
  // touches nothing of the model.
  struct PendingFetcher : IContentFetcher {
    // Keeps the fetch open until the test answers it, which fixes the order: the load starts, the
    // model goes, and then the bytes arrive.
    TaskCompletionSource<Bytes> reply;
    Task<Bytes> FetchAsync(std::string, CancellationToken) override { return reply.GetTask(); }
  };
  // The test keeps its own reference, so reply is still there to be answered after the model is
  // gone.
  auto pending = std::make_shared<PendingFetcher>();
  auto doomed = std::make_unique<GltfModel>(pending);
  const std::string json = R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4,"uri":"b.bin"}]})";
  auto load = doomed->LoadJsonAsync(json, "https://cdn.test/m.gltf", {}, {}, {});
  EXPECT_FALSE(load.IsCompleted());
  doomed.reset();
  // Four bytes, just as the document declares, so the data gives no reason to fail and the false
  // below comes from the model's absence.
  pending->reply.TrySetResult(Bytes{1, 2, 3, 4});
  ASSERT_TRUE(testing::RunUntil([&] { return load.IsCompleted(); }));
  EXPECT_FALSE(load.Result());
}

// Read on a worker thread, a load ends on the main thread a frame or more later with
// the same model; a model released or gone while its file is read keeps nothing of it.
TEST_F(GltfModelTest, AFileReadOnAWorkerLoadsAsBeforeAndAReleaseMidwayKeepsNothing) {
  GltfImportSettings onWorker;
  onWorker.parseOnWorker = true;
  auto fetcher = std::make_shared<FakeFetcher>();
  {
    GltfModel model(fetcher);
    auto load = model.LoadBinaryAsync(engine::testing::MakeTriangleGlb(), "https://cdn.test/m.glb", onWorker, {}, {});
    // Even a tiny file must not finish inside the call: with parseOnWorker a load ends a frame
    // later at the earliest.
    EXPECT_FALSE(load.IsCompleted());
    ASSERT_TRUE(testing::RunUntilReal([&] { return load.IsCompleted(); }));
    ASSERT_TRUE(load.Result()) << model.error();
    ASSERT_EQ(model.meshes().size(), 1u);
    EXPECT_EQ(model.meshes()[0]->vertexCount(), 3);
    model.Release();
  }
  {
    // Refused by its checks on the worker.
    GltfModel model(fetcher);
    // 40000 is above both the default node limit of 32768 and the default depth limit of 512. The
    // refusal must come back from the worker as a false result with an error text.
    auto load = model.LoadJsonAsync(engine::testing::ChainGltf(40000), "https://cdn.test/m.gltf", onWorker, {}, {});
    ASSERT_TRUE(testing::RunUntilReal([&] { return load.IsCompleted(); }));
    EXPECT_FALSE(load.Result());
    EXPECT_FALSE(model.error().empty());
  }
  {
    GltfModel model(fetcher);
    auto load = model.LoadBinaryAsync(engine::testing::MakeTriangleGlb(), "https://cdn.test/m.glb", onWorker, {}, {});
    // No frame has run since the load began, so it is certain to be still in flight here.
    model.Release();
    ASSERT_TRUE(testing::RunUntilReal([&] { return load.IsCompleted(); }));
    // The file is good, but its load belongs to a state that Release ended, so it reports false
    // and adds no meshes.
    EXPECT_FALSE(load.Result());
    EXPECT_FALSE(model.isLoaded());
    EXPECT_TRUE(model.meshes().empty());
    // The model stays usable: a load begun after the release is not affected by the one that was
    // dropped.
    auto again = model.LoadBinaryAsync(engine::testing::MakeTriangleGlb(), "https://cdn.test/m.glb", onWorker, {}, {});
    ASSERT_TRUE(testing::RunUntilReal([&] { return again.IsCompleted(); }));
    EXPECT_TRUE(again.Result()) << model.error();
  }
  auto doomed = std::make_unique<GltfModel>(fetcher);
  auto load = doomed->LoadBinaryAsync(engine::testing::MakeTriangleGlb(), "https://cdn.test/m.glb", onWorker, {}, {});
  // The task is held by the test and not by the model, so it can still be awaited after this and
  // must end with false.
  doomed.reset();
  ASSERT_TRUE(testing::RunUntilReal([&] { return load.IsCompleted(); }));
  EXPECT_FALSE(load.Result());
}

}  // namespace
}  // namespace engine
