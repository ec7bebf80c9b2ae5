/*
 * Checks how the stage importer sorts scene nodes into lookup tables: screens by id, emission
 * renderers by tag, cameras by shortcut key and remote effects by tag. A test builds a fixture,
 * creates nodes, sends them through Import with an attribute and a list of option entries, then
 * reads the importer's tables. The screen tests call Init first, because the listed ids come from
 * the area's master data. The effect tests use a derived fixture that registers a sound service
 * and sets the effect data before anything is imported.
 */
#include "Core/World/Stage/StageImporter.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"

#include "Core/World/Gimmick/Effect/EffectGimmick.h"

#include "AV/SoundEffectServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Data/RecordJson.h"
#include "engine/Render/Renderer.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using Option = hv::ExtraOptions::OptionType::Type;

// The record holds the option as a plain int32_t, hence the cast. Without a second argument the
// data stays default-built, which the tests use for entries with no tag.
hv::ExtraOptions::OvraData Entry(Option code, hv::ExtraOptions::OvraData::Data data = {}) {
  return {static_cast<int32_t>(code), std::move(data)};
}

hv::ExtraOptions::OvraData::Data WithId(std::string id) {
  hv::ExtraOptions::OvraData::Data d;
  d.id = std::move(id);
  return d;
}

hv::ExtraOptions::OvraData::Data WithTag(std::string tag) {
  hv::ExtraOptions::OvraData::Data d;
  d.tag = std::move(tag);
  return d;
}

hv::ExtraOptions::OvraData::Data WithKey(std::string key) {
  hv::ExtraOptions::OvraData::Data d;
  d.shortcut_key = std::move(key);
  return d;
}

// Only the screen part of the area record is filled, parsed from JSON so that a list can be left
// out altogether as well as left empty.
std::shared_ptr<hv::AreaMasterData> AreaWithScreens(const char* screenJson) {
  auto area = std::make_shared<hv::AreaMasterData>();
  area->screenMasterData =
      std::make_shared<hv::ScreenMasterData>(engine::RecordJson::FromJson<hv::ScreenMasterData>(screenJson));
  return area;
}

// Members are built in the order written, so the loop and the service scope exist before the first
// scene object and outlast the other members. The importer and scope are plain pointers to
// components that belong to the "Area" object.
struct StageFixture {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  // Stays false in these tests, so whatever waits for the end of the import has to be supplied by
  // hand.
  engine::ReactiveProperty<bool> complete{false};
  hv::StageImporter* importer = SceneObject::Create("Area")->AddComponent<hv::StageImporter>();
  engine::LifetimeScope* scope = importer->object().AddComponent<hv::testing::ImporterTestScope<hv::StageImporter>>();

  void Import(hv::ObjectAttribute attribute, SceneObject& node, std::vector<hv::ExtraOptions::OvraData> entries,
              engine::Renderer* renderer = nullptr) {
    hv::ExtraOptions options;
    options.ovra_data = std::move(entries);
    importer->Import(attribute, node, options, renderer, complete);
  }
};

hv::ObjectAttribute Screen() {
  hv::ObjectAttribute a;
  a.isScreen = true;
  return a;
}

// Of the five current ids, the blank one and the second "main" drop out, which leaves main, side
// and lobby: three entries.
TEST(StageImporterTest, ScreensComeFromTheCurrentListOnceAndNodesBecomeTheirTargets) {
  StageFixture f;
  // The current list wins over the original; blank and repeated ids are kept out or once.
  f.importer->Init(AreaWithScreens(R"({
    "current": {"screens": [{"id": "main"}, {"id": "  "}, {"id": "main"}, {"id": "side"}, {"id": "lobby"}]},
    "origin": {"screens": [{"id": "old"}]}})"));
  EXPECT_EQ(f.importer->ScreenTargetDic().size(), 3u);
  EXPECT_FALSE(f.importer->ScreenTargetDic().count("old"));

  // A node named after a listed screen but without a Screen entry becomes its target.
  auto* side = SceneObject::Create("side");
  // The default attribute is not a screen and the entry carries no id, so the node's name is all
  // that can match it to the list.
  f.Import({}, *side, {Entry(Option::Default)});
  // Two Screen entries: renamed after the second, registered under both.
  auto* panel = SceneObject::Create("panel");
  // "extra" is not in the area's list, so this also shows that a Screen entry can add a key of its
  // own.
  f.Import(Screen(), *panel, {Entry(Option::Screen, WithId("main")), Entry(Option::Screen, WithId("extra"))});

  const auto& screens = f.importer->ScreenTargetDic();
  EXPECT_EQ(screens.at("side").Get(), side);
  EXPECT_EQ(screens.at("main").Get(), panel);
  EXPECT_EQ(screens.at("extra").Get(), panel);
  EXPECT_EQ(panel->name(), "extra");
  EXPECT_FALSE(screens.at("lobby")) << "listed, never matched: an entry without object";
}

TEST(StageImporterTest, TheOriginalScreenListServesWhenThereIsNoCurrentOne) {
  StageFixture f;
  // "current" is present but has no screens in it; that alone must be enough to fall back to
  // "origin".
  f.importer->Init(AreaWithScreens(R"({"current": {}, "origin": {"screens": [{"id": "old"}]}})"));
  EXPECT_TRUE(f.importer->ScreenTargetDic().count("old"));
}

TEST(StageImporterTest, EmissionGroupsRenderersByTagAndNeedsARenderer) {
  StageFixture f;
  hv::ObjectAttribute emission;
  emission.isEmission = true;
  auto* lamp = SceneObject::Create("Lamp");
  auto* renderer = lamp->AddComponent<engine::Renderer>();
  // One renderer with two entries must land in two groups, "neon" and the empty key. The next
  // import passes no renderer, so a "bare" group would raise the count to three.
  f.Import(emission, *lamp, {Entry(Option::Emission, WithTag("neon")), Entry(Option::Emission)}, renderer);
  f.Import(emission, *SceneObject::Create("Bare"), {Entry(Option::Emission, WithTag("bare"))});

  const auto& groups = f.importer->EmissionObjDic();
  ASSERT_EQ(groups.size(), 2u) << "no renderer: nothing registered";
  EXPECT_EQ(groups.at("neon").front().Get(), renderer);
  EXPECT_EQ(groups.at("").front().Get(), renderer) << "no tag: the empty group";
}

// Both keys on the rig must lead to one and the same camera component, not to one camera per key.
// A key text that matches nothing is filed under Key::None instead of being dropped.
TEST(StageImporterTest, CamerasGoOnTheFirstChildDisabledUnderTheirShortcutKeys) {
  StageFixture f;
  hv::ObjectAttribute camera;
  camera.isCamera = true;
  auto* rigNode = SceneObject::Create("Rig");
  auto* lens = SceneObject::Create("Lens", rigNode);
  // A second child makes the choice visible: the camera must go on the first one.
  SceneObject::Create("Other", rigNode);
  f.Import(camera, *rigNode, {Entry(Option::Camera, WithKey("2")), Entry(Option::Camera, WithKey("f1"))});
  auto* lone = SceneObject::Create("Lone");
  f.Import(camera, *lone, {Entry(Option::Camera, WithKey("no such key"))});

  const auto& cameras = f.importer->VirtualCameraDic();
  ASSERT_TRUE(cameras.count(engine::Key::Alpha2));
  auto* shortcut = cameras.at(engine::Key::Alpha2).Get();
  EXPECT_EQ(&shortcut->object(), lens);
  EXPECT_FALSE(shortcut->enabled());
  EXPECT_EQ(shortcut->Priority(), 0);
  EXPECT_EQ(cameras.at(engine::Key::F1).Get(), shortcut);
  EXPECT_EQ(&cameras.at(engine::Key::None)->object(), lone) << "a childless node carries its own camera";
}

// The base fixture and the parent member are ready before the constructor body runs, so the
// service and the effect data are in place by the time a test imports its first node.
struct EffectFixture : StageFixture {
  EffectFixture() {
    hv::ServiceLocator::Add<hv::ISoundEffectService>(new hv::SoundEffectServiceFake());
    constexpr const char* kEffects = R"({"effectDataList": [{"type": "fire", "prefab": "Fx/Fire"}]})";
    importer->SetEffectMasterData(
        std::make_shared<hv::EffectMasterData>(engine::RecordJson::FromJson<hv::EffectMasterData>(kEffects)));
  }
  hv::ObjectAttribute Effect() const {
    hv::ObjectAttribute a;
    a.isEffect = true;
    return a;
  }
  // A node under a parent, scaled, turned and moved; returns the node.
  SceneObject* Node(const char* name) {
    // None of the values used is a default, so a position, turn or scale that is copied or left
    // behind shows up in the result.
    auto* node = SceneObject::Create(name, parent);
    node->transform().SetLocalPosition({1, 2, 3});
    node->transform().SetLocalEulerDegrees({0, 90, 0});
    node->transform().SetLocalScale({4, 4, 4});
    return node;
  }
  SceneObject* parent = SceneObject::Create("Parent");
};

TEST(StageImporterTest, AnEffectNodeIsReplacedByAnUnscaledEffectObjectWithItsSettings) {
  EffectFixture f;
  auto* node = f.Node("Torch");
  hv::ExtraOptions::OvraData::Data effect;
  effect.type = "fire";
  effect.scale = 2;
  effect.loop = true;
  effect.cycle = 3;
  effect.power = 5;
  hv::ExtraOptions::OvraData::Data toggle = WithTag("lights");
  toggle.type = "switch-on";
  f.Import(f.Effect(), *node, {Entry(Option::Switch, toggle), Entry(Option::Effect, effect)});

  EXPECT_FALSE(node->IsActiveSelf()) << "the node itself is hidden";
  // The hidden node keeps its place as child 0 and the new object is added beside it as child 1,
  // which is why the effect is looked up at index 1.
  ASSERT_EQ(f.parent->transform().childCount(), 2);
  auto& made = f.parent->transform().GetChild(1)->object();
  auto* gimmick = made.GetComponent<hv::EffectGimmick>();
  ASSERT_NE(gimmick, nullptr);
  EXPECT_EQ(made.name(), "Torch");
  EXPECT_NEAR(made.transform().localPosition().z, 3.f, 1e-5f);
  EXPECT_NEAR(made.transform().localEulerDegrees().y, 90.f, 1e-3f);
  EXPECT_NEAR(made.transform().localScale().x, 1.f, 1e-5f) << "the node's scale is not taken over";
  EXPECT_EQ(gimmick->EffectType(), "fire");
  EXPECT_FLOAT_EQ(gimmick->Scale(), 2.f);
  EXPECT_TRUE(gimmick->Loop());
  EXPECT_FLOAT_EQ(gimmick->Cycle(), 3.f);
  EXPECT_FALSE(gimmick->IsRemoteControl());
  EXPECT_EQ(gimmick->effectMasterData(), f.importer->effectMasterData());
  EXPECT_TRUE(f.importer->EffectObjDic().empty()) << "no Remote_Control: not entered";
  EXPECT_EQ(f.importer->FireEffectTemplate(), "Fx/Fire");
}

// The two Remote_Control entries stand on either side of the Effect entry, so the group name must
// come from the last one wherever the effect itself is listed.
TEST(StageImporterTest, ARemoteEffectJoinsTheLastNamedGroupOnceItsParticlesExist) {
  EffectFixture f;
  hv::ExtraOptions::OvraData::Data effect;
  effect.type = "fire";
  f.Import(f.Effect(), *f.Node("Flare"),
           {Entry(Option::Remote_Control, WithTag("first")), Entry(Option::Effect, effect),
            Entry(Option::Remote_Control, WithTag("stage"))});
  auto* gimmick = f.parent->transform().GetChild(1)->object().GetComponent<hv::EffectGimmick>();
  ASSERT_NE(gimmick, nullptr);
  EXPECT_TRUE(gimmick->IsRemoteControl());
  // at() throws for a missing key, so this line checks two things: the group is already there, and
  // it has no members yet.
  EXPECT_TRUE(f.importer->EffectObjDic().at("stage").empty()) << "no particle system before the import completes";

  // What Init makes once the area import completes.
  auto* particles = SceneObject::Create("Particles", &gimmick->object())->AddComponent<engine::ParticleRenderer>();
  gimmick->SetSelfEffect(particles);
  // The table is read again without another Import and now holds the particles; a copy taken
  // earlier would still show an empty group.
  const auto groups = f.importer->EffectObjDic();
  EXPECT_FALSE(groups.count("first"));
  ASSERT_EQ(groups.at("stage").size(), 1u);
  EXPECT_EQ(groups.at("stage").front(), particles);
}

}  // namespace
