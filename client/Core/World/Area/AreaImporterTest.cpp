// The area importer's per-node steps and the builder's progress rule, on hand-made
// nodes: collision shapes and the capsule fit, triggers, platform visibility, framed
// art and its outlines, spawn points and remote-control groups.
#include "Core/World/Area/AreaBuilderBase.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/World/Area/AreaImporter.h"
#include "Core/Services/Shared/DistanceCulling.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/World/WorldBindings.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/GimmickImporter.h"
#include "Core/World/ModelImport/ExtraOptionsBehaviour.h"
#include "Core/World/Stage/StageImporter.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include "qk-world.pb.h"

#include <gtest/gtest.h>

#include <memory>

namespace hv {
namespace {

using Option = ExtraOptions::OptionType::Type;

// Without fill the data keeps its defaults, which is how the tests make an entry with no id or
// tag. It runs before Entry returns, so it may capture locals by reference.
ExtraOptions::OvraData Entry(Option code, std::function<void(ExtraOptions::OvraData::Data&)> fill = {}) {
  ExtraOptions::OvraData e;
  e.code = static_cast<int32_t>(code);
  if (fill) fill(e.data);
  return e;
}

// Members are built in the order they stand here: the loop and the services come first, because
// the scene and the importer are created while both are in place.
class AreaImporterTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindWorldServices};
  engine::SceneObject* scene = engine::SceneObject::Create("Area");
  AreaImporter* importer = scene->AddComponent<AreaImporter>();

  AreaImporterTest() {
    // SetupNode needs both importers set, so they are handed over by hand here. The scope goes on
    // last, when the three components it names are on the scene object.
    importer->Constructor(scene->AddComponent<GimmickImporter>(), scene->AddComponent<StageImporter>());
    scene->AddComponent<hv::testing::ImporterTestScope<GimmickImporter, StageImporter, AreaImporter>>();
  }

  // A node with a mesh of the given size and the given entries, set up at once.
  engine::SceneObject* Node(const char* name, std::vector<ExtraOptions::OvraData> entries,
                            engine::Vector3 meshSize = {1, 1, 1}, engine::Vector3 scale = {1, 1, 1}) {
    auto* node = engine::SceneObject::Create(name, scene);
    node->transform().SetLocalScale(scale);
    auto mesh = std::make_shared<engine::Mesh>();
    const engine::Vector3 h = meshSize * 0.5f;
    // Two opposite corners give the mesh its extent, centred on the origin: a size of {1, 4, 1}
    // yields (-0.5, -2, -0.5) and (0.5, 2, 0.5).
    mesh->SetVertices({{-h.x, -h.y, -h.z}, {h.x, h.y, h.z}});
    node->AddComponent<engine::ModelRenderer>()->SetMesh(mesh);
    ExtraOptions options;
    options.ovra_data = std::move(entries);
    node->AddComponent<ExtraOptionsBehaviour>()->SetExtraOptions(options);
    auto setup = importer->SetupNode(&node->transform());
    engine::testing::RunFrames(1);
    // EXPECT rather than ASSERT, since a fatal assertion cannot stand in a function that returns a
    // value. A set-up that needs more than the one frame fails here under its node's name.
    EXPECT_TRUE(setup.IsCompleted()) << name;
    setup.Result();
    return node;
  }
  static ExtraOptions::OvraData Collider(const char* type) {
    return Entry(Option::Collider, [type](auto& d) {
      d.type = type;
      d.player = true;
    });
  }
};

TEST_F(AreaImporterTest, ShapesFollowTheColliderEntriesAndOnlyTheLastBecomesATriggerOrBarrier) {
  // Two shapes on a checkpoint: both added, only the sphere (the last) is the trigger.
  auto* chair = Node("CheckPoint", {Collider("box"), Collider("sphere"), Entry(Option::CheckPoint)});
  ASSERT_NE(chair->GetComponent<engine::BoxCollider>(), nullptr);
  ASSERT_NE(chair->GetComponent<engine::SphereCollider>(), nullptr);
  EXPECT_FALSE(chair->GetComponent<engine::BoxCollider>()->isTrigger());
  EXPECT_TRUE(chair->GetComponent<engine::SphereCollider>()->isTrigger());

  // The barrier case: Owner_Only leaves the node's one shape solid, where CheckPoint made its last
  // shape a trigger.
  auto* wall = Node("Wall", {Collider("box"), Entry(Option::Owner_Only)});
  EXPECT_FALSE(wall->GetComponent<engine::BoxCollider>()->isTrigger());

  // Options that set no flag still count as options: no shape, nothing else.
  auto* plain = Node("Plain", {Entry(Option::Guide)});
  EXPECT_EQ(plain->GetComponent<engine::Collider>(), nullptr);
}

TEST_F(AreaImporterTest, ACapsuleFitsTheMeshAlongItsLongestAxisAndScalesOnlyItsRadius) {
  auto* post = Node("Post", {Collider("capsule")}, {1, 4, 1}, {2, 2, 2});
  auto* capsule = post->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  // Direction 1 is the y axis, counted x = 0, y = 1, z = 2, as 4 is the longest side of the {1, 4,
  // 1} mesh. The height stays at the mesh's own 4 although the node is scaled by 2; the scale
  // enters the radius alone.
  EXPECT_EQ(capsule->direction(), 1);
  EXPECT_FLOAT_EQ(capsule->height(), 4.f);
  EXPECT_FLOAT_EQ(capsule->radius(), 2.5f);
}

TEST_F(AreaImporterTest, PlatformVisibilityKeepsOnlyNodesThatListThisClientsPlatform) {
  EXPECT_EQ(AreaImporter::RunningPlatformName(), "android");
  struct Case {
    std::vector<std::string> platforms;
    bool shown;
  };
  int i = 0;
  // An empty list hides the node just as a list of other platforms does: a node with this entry
  // needs the running platform named in it.
  for (const Case& c : {Case{{"ios", "android"}, true}, Case{{"web"}, false}, Case{{}, false}}) {
    auto* node = Node(("Platform" + std::to_string(i++)).c_str(),
                      {Entry(Option::PlatformVisibility, [&](auto& d) { d.platform = c.platforms; })});
    EXPECT_EQ(node->IsActiveSelf(), c.shown) << i;
  }
}

TEST_F(AreaImporterTest, FramedArtIsRenamedAndListedAndADuplicateOutlineStaysVisible) {
  // Two NFT entries on one node: the first gives the name, and the node is listed once, not once
  // per entry.
  auto* art = Node("Frame", {Entry(Option::NFT, [](auto& d) { d.id = "art-1"; }),
                             Entry(Option::NFT, [](auto& d) { d.id = "art-2"; })});
  EXPECT_EQ(art->name(), "art-1");
  ASSERT_EQ(importer->NFTTargetList().size(), 1u);

  // Both nodes share one outline id. The first takes the place in the dictionary and is hidden;
  // the second finds it taken, so it is not stored and stays active.
  auto outline = [](auto& d) { d.id = "frame-a"; };
  auto* first = Node("OutlineA", {Entry(Option::NFT_OutLine, outline)});
  auto* second = Node("OutlineB", {Entry(Option::NFT_OutLine, outline)});
  EXPECT_FALSE(first->IsActiveSelf());
  EXPECT_TRUE(second->IsActiveSelf());
  EXPECT_EQ(importer->NFTOutLineDic().at("frame-a").Get(), first);
}

TEST_F(AreaImporterTest, SpawnPointsAndRemoteControlGroupsAreCollectedInSetUpOrder) {
  Node("SpawnA", {Entry(Option::Spawn, [](auto& d) { d.id = "a"; })});
  // A spawn entry without an id still makes a spawn point, hence the two expected below.
  Node("SpawnNoId", {Entry(Option::Spawn)});
  Node("Lamp", {Entry(Option::Remote_Control, [](auto& d) { d.tag = "lamps"; }),
                Entry(Option::Remote_Control, [](auto& d) { d.tag = ""; })});
  ASSERT_EQ(importer->SpawnPointList().size(), 2u);
  EXPECT_EQ(importer->SpawnPointList()[0].first->object().name(), "SpawnA");
  EXPECT_EQ(importer->ChangeVisibleByAdminDic().at("lamps").size(), 1u);
  EXPECT_EQ(importer->NFTRelatedDic().at("").size(), 1u) << "the empty tag is a key like any other";
}

TEST_F(AreaImporterTest, AWorldThatCullsHandsItsDistancePerSizeToEachPartsCuller) {
  // An answer counts once it carries the system information.
  auto world = std::make_shared<proto::WorldInfoResponse>();
  world->mutable_systeminfo();
  world->mutable_areaoptions()->set_cullingdistanceenable(true);
  world->mutable_areaoptions()->set_cullingdistancepersize(7);
  // Applied before the node is made, since Node() runs the set-up at once and the set-up decides
  // whether the part gets a culler.
  AreaInformationService::ApplyWorldInfoResponse(world);
  auto* culling = Node("Part", {})->GetComponent<DistanceCulling>();
  ASSERT_NE(culling, nullptr);
  EXPECT_FLOAT_EQ(culling->DistancePerSize(), 7.f);

  world = std::make_shared<proto::WorldInfoResponse>();
  world->mutable_systeminfo();
  world->mutable_areaoptions()->set_cullingdistanceenable(false);
  AreaInformationService::ApplyWorldInfoResponse(world);
  EXPECT_EQ(Node("Other", {})->GetComponent<DistanceCulling>(), nullptr);
}

TEST_F(AreaImporterTest, TheNodeWalkSetsUpEveryNodeOnceWhenASetUpMovesItsNode) {
  // wrapper / model / stretched parent / {swing, spawn a, spawn b}: the swing's set-up
  // gives it a parent of its own, which moves it out of the stretched parent's children.
  auto* wrapper = engine::SceneObject::Create("Wrapper", scene);
  importer->SetWrapper(wrapper);
  auto* model = engine::SceneObject::Create("Model", wrapper);
  auto* stretched = engine::SceneObject::Create("Stretched", model);
  stretched->transform().SetLocalScale({1, 2, 1});
  auto add = [&](const char* name, std::vector<ExtraOptions::OvraData> entries) {
    auto* node = engine::SceneObject::Create(name, stretched);
    ExtraOptions options;
    options.ovra_data = std::move(entries);
    node->AddComponent<ExtraOptionsBehaviour>()->SetExtraOptions(options);
    return node;
  };
  // The swing has to come before the spawn points for the test to bite. A walk by index over the
  // live children would set up index 0, lose the swing, find SpawnA moved to index 0 and go on
  // with SpawnB at index 1, skipping SpawnA.
  add("Swing", {Entry(Option::Swing, [](auto& d) { d.angle = 30; })});
  add("SpawnA", {Entry(Option::Spawn, [](auto& d) { d.id = "a"; })});
  add("SpawnB", {Entry(Option::Spawn, [](auto& d) { d.id = "b"; })});

  auto walk = importer->SetupWrapperNodes();
  engine::testing::RunFrames(2);
  ASSERT_TRUE(walk.IsCompleted());
  walk.Result();
  std::vector<std::string> spawns;
  for (const auto& entry : importer->SpawnPointList()) spawns.push_back(entry.first->object().name());
  EXPECT_EQ(spawns, (std::vector<std::string>{"SpawnA", "SpawnB"}));
}

TEST_F(AreaImporterTest, NodesAreSetUpChildrenFirstAtAnyDepth) {
  // Model / A / {B / C, D}, and under D a chain far deeper than any call stack. A, a
  // child of the model's root, stands for the glTF's own root and is not set up itself.
  auto* wrapper = engine::SceneObject::Create("Wrapper", scene);
  importer->SetWrapper(wrapper);
  auto spawn = [](const char* id, engine::SceneObject* parent) {
    auto* node = engine::SceneObject::Create(id, parent);
    ExtraOptions options;
    options.ovra_data = {Entry(Option::Spawn, [id](auto& d) { d.id = id; })};
    node->AddComponent<ExtraOptionsBehaviour>()->SetExtraOptions(options);
    return node;
  };
  auto* model = engine::SceneObject::Create("Model", wrapper);
  auto* a = spawn("A", model);
  spawn("C", spawn("B", a));
  engine::SceneObject* tip = spawn("D", a);
  // The links carry no options and so add no spawn points; E at the tip shows that the walk got to
  // the bottom.
  for (int i = 0; i < 50000; ++i) tip = engine::SceneObject::Create("Link", tip);
  spawn("E", tip);

  auto walk = importer->SetupWrapperNodes();
  // Frames are run only until the walk is done, ten at most, so a walk that does not end fails the
  // check below instead of hanging the test.
  for (int i = 0; i < 10 && !walk.IsCompleted(); ++i) engine::testing::RunFrames(1);
  ASSERT_TRUE(walk.IsCompleted());
  walk.Result();
  std::vector<std::string> spawns;
  for (const auto& entry : importer->SpawnPointList()) spawns.push_back(entry.first->object().name());
  // Children come before their parent and siblings keep their order: C before B, then E at the end
  // of D's chain before D. A has a spawn entry too, but is missing because the walk leaves it out.
  EXPECT_EQ(spawns, (std::vector<std::string>{"C", "B", "E", "D"}));
}

TEST(AreaBuilderBaseTest, ProgressNeverFallsAndStaysBelowOneWhileModelsLoad) {
  engine::testing::TestLoop loop;
  auto* builder = engine::SceneObject::Create("Builder")->AddComponent<AreaBuilderBase>();
  struct Step {
    float reported;
    float shown;
  };
  // One builder takes all the steps, so an expected value depends on the steps before it: 0.3
  // after 0.5 keeps 0.5, 0.7 moves on, and 1 is held at 0.99.
  for (const Step s : {Step{0.5f, 0.5f}, Step{0.3f, 0.5f}, Step{0.7f, 0.7f}, Step{1.f, 0.99f}}) {
    builder->OnImportProgress(s.reported);
    EXPECT_FLOAT_EQ(builder->LoadingProgress(), s.shown) << s.reported;
  }
  // A reported progress of 1 does not complete the builder by itself.
  EXPECT_FALSE(builder->IsComplete());
}

}  // namespace
}  // namespace hv
