/*
 * Runs ModelImporter against a test server's content and checks what reaches the scene, the log
 * and the shared ModelImports. The fixture owns one importer and has helpers that generate the
 * sample world, list its models and import one to completion. The tests cover a world load and its
 * repeat from cache, inputs that throw as against inputs that give null, refusal of oversized
 * models, cancellation, and how long decoded models live. A test may call OnDestroy itself, since
 * the call in TearDown then finds empty lists.
 */
#include "Core/World/WorldBindings.h"
#include "Core/World/ModelImport/ModelImporter.h"

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Area/ObjectExtraAttributeSearcher.h"
#include "Core/World/ModelImport/ExtraOptionsBehaviour.h"
#include "Core/World/ModelImport/MaterialImporter.h"
#include "Core/World/ModelImport/WorldShaders.h"
#include "Core/World/Material/MaterialService.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/World/Area/IAreaMasterDataService.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Data/Gzip.h"
#include "engine/Model/GltfTestSupport.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hv {
namespace {

using Option = ExtraOptions::OptionType::Type;

// Every named option code: the sample world carries each at least once.
const std::set<int32_t> kEveryNamedCode = {
    0,    1,    2,    3,    4,    5,    6,    7,    9,    10,   11,   12,   13,   14,   15,   16,   17,   20,
    22,   23,   25,   27,   29,   30,   31,   32,   33,   34,   36,   38,   39,   40,   41,   42,   43,   44,
    45,   1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1019, 1020,
    1021, 1022, 1023, 1025, 3001, 3002, 3003, 4001, 4002, 4003, 5001, 5002};

// Every log line written while it lives.
class LogLines {
 public:
  // The sink captures this, so it has to be removed before the object goes away. lines_ is
  // declared before sink_ and so exists by the time the sink can be called.
  LogLines() : sink_(engine::Debug::AddSink([this](engine::LogLevel, const std::string& line) { lines_.push_back(line); })) {}
  ~LogLines() { engine::Debug::RemoveSink(sink_); }
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  // Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
  // counts once.
  size_t Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& line : lines_) n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  std::vector<std::string> lines_;
  int sink_;
};

// What a node with extra options held after its first import; the options of the second load are
// compared with these.
struct ImportedNode {
  engine::Ref<engine::SceneObject> object;
  ExtraOptions options;
  ObjectAttribute attribute;
};

class ModelImporterTest : public testing::SessionFixture {
 protected:
  ModelImporterTest() : SessionFixture(hv::BindWorldServices) {}
  void TearDown() override {
    // The importer reaches its lists through the ServiceLocator, so it lets go of them before the
    // base fixture is torn down.
    importer_.OnDestroy();
    SessionFixture::TearDown();
  }

  // The content is generated before the two service calls ask for it. The check here does not stop
  // a test, so callers assert the returned pointer before using it.
  std::shared_ptr<AreaMasterData> EnterSampleWorld() {
    GenerateSampleContent();
    Await(AreaInformationService::GetWorldInfo("novim-skyland"));
    auto master = Await(ServiceLocator::Get<IAreaMasterDataService>()->GetAreaMasterData("novim-skyland", false));
    EXPECT_TRUE(master && master->field_settings);
    return master;
  }

  // The base model comes first, then the sub models in their listed order. Each entry is a copy
  // under shared ownership, because ImportAsync takes a shared pointer to the interface.
  static std::vector<std::shared_ptr<const IModelMasterData>> Models(const AreaMasterData& master) {
    std::vector<std::shared_ptr<const IModelMasterData>> models;
    models.push_back(std::make_shared<ModelMasterData>(master.GetFieldBaseModelMasterData()));
    for (const SubModelsMasterData& sub : master.GetFieldSubModelsMasterDataList()) {
      models.push_back(std::make_shared<SubModelsMasterData>(sub));
    }
    return models;
  }

  // Passes no progress callback, which ImportAsync accepts because it tests the callback before
  // calling it.
  engine::Ref<engine::SceneObject> Import(std::shared_ptr<const IModelMasterData> model,
                                          engine::CancellationToken ct = {}) {
    return Await(importer_.ImportAsync(std::move(model), {}, ct));
  }

  // "bad/cut.glb.gz" becomes the server's base URL followed by "/content/bad/cut.glb.gz". A new
  // version makes a changed file at the same path be fetched again.
  std::shared_ptr<const IModelMasterData> ModelAt(const std::string& path, int64_t version = 1) {
    return std::make_shared<ModelMasterData>(version, Server().BaseUrl() + "/content/" + path, path);
  }

  std::vector<std::string> ModelRequests() {
    std::vector<std::string> targets;
    for (const auto& request : Server().Requests().Entries()) {
      if (request.target.find("/models/") != std::string::npos) targets.push_back(request.target);
    }
    return targets;
  }

  // The base constructor, which receives BindWorldServices, runs before this initializer asks for
  // the NetworkService.
  ModelImporter importer_{ServiceLocator::Get<NetworkService>()};
};

TEST_F(ModelImporterTest, TheSampleWorldImportsWithEveryOptionAndItsMaterialsAndTheCacheServesTheSecondLoad) {
  RegisterWorldShaders();
  const auto master = EnterSampleWorld();
  ASSERT_TRUE(master);
  const auto models = Models(*master);
  ASSERT_GE(models.size(), 3u);

  MaterialImporter materials{ServiceLocator::Get<MaterialService>()};
  std::map<std::string, ImportedNode> nodes;
  std::set<int32_t> codes;
  for (const auto& model : models) {
    std::vector<float> progress;
    // Capturing progress by reference holds because the task is awaited before the vector leaves
    // scope.
    auto task = importer_.ImportAsync(model, [&](float p) { progress.push_back(p); }, {});
    engine::Ref<engine::SceneObject> root = Await(std::move(task));
    ASSERT_TRUE(root) << model->Uri();
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.f) << model->Uri();
    for (auto* behaviour : root->GetComponentsInChildren<ExtraOptionsBehaviour>(true)) {
      engine::SceneObject& node = behaviour->object();
      ImportedNode imported{&node, behaviour->extraOptions(),
                            ObjectExtraAttributeSearcher::Search(behaviour->extraOptions())};
      for (const auto& entry : imported.options.ovra_data) codes.insert(entry.code);
      materials.Import(imported.attribute, node, node.GetComponent<engine::Renderer>());
      // Keyed by name across all the models, so node names have to be unique: two nodes of one
      // name would share an entry and could upset the count compared with nodes.size() below.
      nodes[node.name()] = imported;
    }
  }
  std::vector<int32_t> missing;
  for (int32_t code : kEveryNamedCode) {
    if (!codes.contains(code)) missing.push_back(code);
  }
  EXPECT_TRUE(missing.empty()) << "first missing code: " << (missing.empty() ? 0 : missing.front());

  // Converted values, as the world's objects will read them.
  ASSERT_TRUE(nodes.contains("Door_Gate"));
  const auto& door = nodes["Door_Gate"].options.ovra_data;
  ASSERT_EQ(door.size(), 3u);
  EXPECT_EQ(door[0].code, static_cast<int32_t>(Option::Door));
  EXPECT_EQ(ExtraOptions::Door::ToEnum(door[0].data.type), ExtraOptions::Door::DoorType::MoveY);
  EXPECT_FLOAT_EQ(door[0].data.distance, 3.f);
  EXPECT_EQ(ExtraOptions::Switch::ToConditionType(door[1].data.type), ExtraOptions::Switch::ConditionType::Switch_On);
  EXPECT_TRUE(nodes["Door_Gate"].attribute.isDoor && nodes["Door_Gate"].attribute.isSwitch &&
              nodes["Door_Gate"].attribute.isBox);

  // Read with at() rather than []: a missing name throws instead of adding an empty entry, which
  // would also change nodes.size().
  const auto& lift = nodes.at("Platform_Lift").options.ovra_data.front().data;
  EXPECT_EQ(ExtraOptions::Move::ToEnum(lift.type), ExtraOptions::Move::Type::Straight);
  EXPECT_EQ(ExtraOptions::Axis::ToEnum(lift.direction), ExtraOptions::Axis::AxisType::Y);
  EXPECT_EQ(ExtraOptions::Switch::ToStopBehaviorType(lift.stop_behavior),
            ExtraOptions::Switch::StopBehaviorType::Return);
  const auto& blades = nodes.at("Windmill_Blades").options.ovra_data.front().data;
  EXPECT_EQ(ExtraOptions::Switch::ToStopBehaviorType(blades.stop_behavior),
            ExtraOptions::Switch::StopBehaviorType::Stop);
  EXPECT_TRUE(nodes.at("Bench_Seat").attribute.isSitChair);
  EXPECT_TRUE(nodes.at("Stage_Wave").attribute.isAnimation);
  EXPECT_EQ(nodes.at("SpawnPoint_Plaza").options.ovra_data.front().data.id, "plaza");

  // Materials: the lamp's became the emission-changeable kind; solid nodes collide with
  // the camera on the default layer.
  auto* lamp = nodes.at("Lamp_Street").object->GetComponent<engine::Renderer>();
  ASSERT_NE(lamp, nullptr);
  ASSERT_FALSE(lamp->baseMaterials().empty());
  EXPECT_EQ(lamp->baseMaterials().front()->shader()->name(), "Shader Graphs/ChangeEmission_NoDither");
  EXPECT_EQ(nodes.at("Switch_Gate").object->layer(), engine::Layers::NameToLayer("Default"));

  // A second area load finds every model in the cache: no model is fetched again.
  Server().Requests().Clear();
  // A new importer still finds the models kept by the first, as they live in ModelImports. The
  // bytes are needed again to build the cache key, so an empty request list also shows that they
  // came without asking the server.
  ModelImporter again{ServiceLocator::Get<NetworkService>()};
  size_t sameOptions = 0;
  for (const auto& model : models) {
    const engine::Ref<engine::SceneObject> root = Await(again.ImportAsync(model, {}, {}));
    ASSERT_TRUE(root) << model->Uri();
    // The model kept decoded gives its nodes the options they had.
    for (auto* behaviour : root->GetComponentsInChildren<ExtraOptionsBehaviour>(true)) {
      const auto first = nodes.find(behaviour->object().name());
      if (first != nodes.end() && first->second.options == behaviour->extraOptions()) ++sameOptions;
    }
  }
  EXPECT_EQ(sameOptions, nodes.size());
  EXPECT_EQ(ModelRequests(), std::vector<std::string>{});
  // Empties the shared lists, the entries made through importer_ included.
  again.OnDestroy();
}

TEST_F(ModelImporterTest, BadModelsEndTheirImportClearly) {
  GenerateSampleContent();
  // Valid gzip, so that cutting it in half gives a stream that starts correctly and ends too
  // early.
  const engine::Bytes packed = engine::Gzip::Compress(engine::AsBytes(std::string(4096, '{')));
  WriteContent("bad/corrupt.glb.gz", "this is not gzip");
  WriteContent("bad/cut.glb.gz", engine::AsText(engine::ByteView(packed).first(packed.size() / 2)));
  WriteContent("bad/v3.gltf", R"({"asset": {"version": "3.0"}})");
  WriteContent("bad/noobject.gltf", "version 2.0, but no object");
  // The length 12 is passed because the string holds zero bytes. The header reads "glTF", version
  // 2 and a total length of 0xffff = 65535, while only 12 bytes are there.
  WriteContent("bad/truncated.glb", std::string("glTF\x02\0\0\0\xff\xff\0\0", 12));

  LogLines log;
  // No such file was written, so the download gives no data and ImportAsync throws.
  EXPECT_THROW(Import(ModelAt("bad/missing.glb")), engine::InvalidOperationException);
  EXPECT_THROW(Import(ModelAt("bad/corrupt.glb.gz")), engine::FormatException);
  EXPECT_THROW(Import(ModelAt("bad/cut.glb.gz")), engine::FormatException);
  EXPECT_TRUE(log.Contains("Decompress Failed."));
  // Throws rather than giving null: the load step catches cancellation alone, so a FormatException
  // reaches the caller.
  EXPECT_THROW(Import(ModelAt("bad/noobject.gltf")), engine::FormatException);

  // Version 3.0 is no text model: it goes to the binary loader, which refuses it.
  EXPECT_FALSE(Import(ModelAt("bad/v3.gltf")));
  EXPECT_FALSE(Import(ModelAt("bad/truncated.glb")));
  EXPECT_TRUE(log.Contains("LoadGltf Failed."));
}

TEST_F(ModelImporterTest, AHostileWorldModelIsRefusedWithOneLogLine) {
  GenerateSampleContent();
  // A few hundred bytes that claim gigabytes, and a chain deeper than any world needs.
  WriteContent("bad/huge.gltf", engine::testing::HugeAccessorGltf(uint64_t{1} << 28));
  WriteContent("bad/deep.gltf", engine::testing::ChainGltf(2000));
  for (const char* path : {"bad/huge.gltf", "bad/deep.gltf"}) {
    SCOPED_TRACE(path);
    // A fresh collector for each path, so the count of one belongs to this model alone.
    LogLines log;
    EXPECT_FALSE(Import(ModelAt(path)));
    // The failure and its reason on one line.
    EXPECT_EQ(log.Count("LoadGltf Failed."), 1u);
    // The log prints the URL, then ": " and the error, so a URL ending in "bad/huge.gltf" puts
    // "bad/huge.gltf: glTF: " in the line.
    EXPECT_TRUE(log.Contains(std::string(path) + ": glTF: "));
  }
}

TEST_F(ModelImporterTest, ACancelledImportLeavesNoRootBehind) {
  const auto master = EnterSampleWorld();
  ASSERT_TRUE(master);
  engine::CancellationTokenSource cts;
  // Cancelled before the import starts. ImportAsync does not hand the token to the download, so
  // the cancellation takes effect in a later step.
  cts.Cancel();
  const size_t before = engine::SceneManager::Instance().FindObjectsByType<engine::Transform>(true).size();
  EXPECT_FALSE(Import(Models(*master).front(), cts.Token()));
  // A frame passes before the count, so that a root whose destruction waits for the frame to end
  // would not be counted.
  engine::testing::RunFrames(1);
  EXPECT_EQ(engine::SceneManager::Instance().FindObjectsByType<engine::Transform>(true).size(), before);
}

// A model that loaded is kept decoded for later areas: the same bytes from the same
// address give a new instance of the same meshes without a decode; another address or
// other bytes decode anew. The budget lets kept models go, and a model an area still
// shows is released with that area, not before.
TEST_F(ModelImporterTest, ALoadedModelIsKeptDecodedByItsAddressAndBytesWithinTheBudget) {
  GenerateSampleContent();
  const std::string glb = engine::AsText(engine::testing::MakeTriangleGlb());
  std::string changed = glb;
  changed.replace(changed.find("Triangle"), 8, "Triangl2");  // the same length: the container holds
  WriteContent("kept/one.glb", glb);
  WriteContent("kept/two.glb", glb);
  // Null when the import gave no root or the tree has no ModelRenderer, so the checks on it also
  // cover a failed import.
  auto meshOf = [](const engine::Ref<engine::SceneObject>& root) {
    auto* renderer = root ? root->GetComponentInChildren<engine::ModelRenderer>() : nullptr;
    return renderer ? renderer->mesh() : nullptr;
  };
  DecodedModelCache& kept = ServiceLocator::Get<ModelImports>()->decoded;

  const auto first = Import(ModelAt("kept/one.glb"));
  const auto mesh = meshOf(first);
  ASSERT_TRUE(mesh);
  importer_.OnDestroy();  // its area ends
  // OnDestroy passes over models that the cache holds, so the mesh outlives its area.
  EXPECT_TRUE(mesh->IsAlive());
  const auto again = Import(ModelAt("kept/one.glb"));
  ASSERT_TRUE(again);
  // A different root with the same mesh shows that the kept model was instantiated again, not
  // decoded again.
  EXPECT_NE(again.Get(), first.Get());
  EXPECT_EQ(meshOf(again), mesh);

  // The bytes are the same, but the address is part of the key, so a second model is decoded.
  const auto other = Import(ModelAt("kept/two.glb"));
  EXPECT_TRUE(meshOf(other) && meshOf(other) != mesh);
  WriteContent("kept/one.glb", changed);
  const auto newer = Import(ModelAt("kept/one.glb", 2));  // a new version: fetched again
  ASSERT_TRUE(meshOf(newer));
  EXPECT_NE(meshOf(newer), mesh);
  EXPECT_TRUE(newer->transform().Find("Triangl2") || newer->name() == "Triangl2");
  // The three are one.glb with its first bytes, two.glb, and one.glb with the changed bytes; the
  // repeated import of one.glb added none.
  EXPECT_EQ(kept.count(), 3u);
  EXPECT_GT(kept.bytes(), 0u);

  // No room: every kept model goes, but this area's meshes live until it ends.
  ServiceLocator::Get<ModelImports>()->ReleaseDropped(kept.SetBudget(0));
  EXPECT_EQ(kept.count(), 0u);
  // All three dropped models are in liveImports, the first because its cached import listed it
  // again, so ReleaseDropped releases none of them.
  EXPECT_TRUE(mesh->IsAlive());
  importer_.OnDestroy();
  // The cache now holds none of the live models, so OnDestroy releases them all.
  EXPECT_FALSE(mesh->IsAlive());
  EXPECT_FALSE(meshOf(newer)->IsAlive());
  // Nor is a model kept that is larger than the budget.
  const auto unkept = Import(ModelAt("kept/one.glb", 2));
  ASSERT_TRUE(meshOf(unkept));
  EXPECT_EQ(kept.count(), 0u);
  importer_.OnDestroy();
  EXPECT_FALSE(meshOf(unkept)->IsAlive());
}

}  // namespace
}  // namespace hv
