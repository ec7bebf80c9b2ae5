/*
 * Feeds JSON option text through the importer and checks what comes out: components on the node,
 * registrations in GimmickService, the image and video tables, and the count of skipped
 * components. The fixture's helper turns the text into ExtraOptions, derives the ObjectAttribute
 * flags from those options and runs the import, which is complete when the call returns, so
 * results can be read at once. A test gets its own fixture, but nodes imported within one test
 * share the importer, the registry and the switch states. Lists and counts therefore grow from one
 * import to the next, and the order of imports and checks inside a test matters.
 */
#include "Core/World/Gimmick/GimmickImporter.h"

#include "AV/SoundEffectServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/World/WorldBindings.h"
#include "Core/Records/Area/ObjectExtraAttributeSearcher.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Door/BounceGimmick.h"
#include "Core/World/Gimmick/Door/ChairGimmick.h"
#include "Core/World/Gimmick/Door/DoorGimmick.h"
#include "Core/World/Gimmick/Effect/EffectWhereTouchedPointGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemEffectGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"  // FieldItemEffectGimmick.h needs it complete
#include "Core/World/Gimmick/Launch/LaunchGimmick.h"
#include "Core/World/Gimmick/Launch/MoveGimmick.h"
#include "Core/World/Gimmick/Launch/RotateGimmick.h"
#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"
#include "Core/World/Gimmick/Media/AnimationGimmick.h"
#include "Core/World/Gimmick/Media/Billboard.h"
#include "Core/World/Gimmick/Media/PlaySoundGimmick.h"
#include "Core/World/Gimmick/Movement/PhysicsGimmick.h"
#include "Core/World/Gimmick/Movement/SwingGimmick.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Gimmick/Status/ChangeAudibleDistanceGimmick.h"
#include "Core/World/Gimmick/Switch/SwitchGimmick.h"
#include "Core/World/Gimmick/Text/OpenURLDialogGimmick.h"
#include "Core/World/Gimmick/Text/OpenWordCheckDialogGimmick.h"
#include "Core/World/Gimmick/Text/TextBoardGimmick.h"

#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace hv;

std::shared_ptr<const proto::WorldInfo> World() {
  auto info = std::make_shared<proto::WorldInfo>();
  info->set_worldid("novim-skyland");
  info->set_worlddir("https://cdn.test/worlds/sky");
  return info;
}

// The area's own tables, which a node's media entry refers to by id. The media test also uses the
// ids "unknown" and "missing", so neither may be added here.
constexpr const char* kOptions = R"({
  "images": [{"id": "poster", "url": "img/poster.png"}],
  "videos": [{"id": "tv", "url": "video/main.mp4"}]
})";

// Members are constructed in the order they are declared and before the constructor's body runs,
// so the service scope and the importer already exist when the two extra services are added. That
// is early enough, since chairs and effects are only made by imports inside the tests.
struct ImporterFixture : ::testing::Test {
  // A chair takes its action text when it is made; a touched-point effect, its sound.
  ImporterFixture() {
    StandInLocalizationService::Install();
    ServiceLocator::Add<ISoundEffectService>(new SoundEffectServiceFake());
  }
  // Imports a node whose extras are `ovraData` (a JSON array), with its flags as the
  // area build derives them.
  engine::SceneObject* Import(const char* name, const std::string& ovraData) {
    auto* node = engine::SceneObject::Create(name);
    // Wraps the array as the extras of a node: [{"code": 23}] becomes {"ovra_data":[{"code":
    // 23}]}. The text must parse, as the next line dereferences the result unchecked.
    auto options = ExtraOptions::FromExtras(R"({"ovra_data":)" + ovraData + "}");
    const ObjectAttribute attribute = ObjectExtraAttributeSearcher::Search(*options);
    // The options may be a local here because the importer reads them during the call only.
    auto import = importer->Import(area, attribute, &node->transform(), options, complete.AsReadOnly());
    // These two hold for nodes with bad options too: a component that fails is logged and counted
    // in SkippedCount, and the task still ends without a fault.
    EXPECT_TRUE(import.IsCompleted());
    EXPECT_FALSE(import.IsFaulted());
    return node;
  }
  // Goes through the locator and not through the importer, so the registry can still be read after
  // a test has destroyed the importer.
  GimmickService& Gimmicks() { return *ServiceLocator::Get<GimmickService>(); }

  // Declared first, so it is there before any scene object is created and is destroyed after the
  // other members.
  engine::testing::TestLoop loop;
  // Must come before the importer and its scope, whose dependencies are the services bound here.
  hv::testing::ServiceLocatorTestScope services{BindWorldServices};
  std::shared_ptr<const AreaMasterData> area = AreaMasterData::Create("", "", "", "", kOptions, World());
  GimmickImporter* importer = engine::SceneObject::Create("Importer")->AddComponent<GimmickImporter>();
  // Imports need this scope: AddGimmick injects a new gimmick from the importer's scope and throws
  // when there is none. It sits on the importer's own object, so destroying that object ends both.
  engine::LifetimeScope* scope = importer->object().AddComponent<hv::testing::ImporterTestScope<GimmickImporter>>();
  // Stays false in these tests, so what they check is the state a node has before the build is
  // reported complete.
  engine::ReactiveProperty<bool> complete{false};
};

// Code 16 has two uses. With a type such as "toggle" or "push" the entry makes a switch on the
// node; with "switch-on" or "switch-off" it links the node's other gimmicks to a switch elsewhere
// by tag.
TEST_F(ImporterFixture, SwitchEntriesOfSwitchKindsBecomeSwitchesAndADoorFollowsTheLastLink) {
  auto* node = Import("Gate", R"([
    {"code": 16, "data": {"type": "toggle", "tag": "a", "toggle_angle": 45}},
    {"code": 16, "data": {"type": "push", "tag": "b", "push_depth": 0.3, "is_synchro": true}},
    {"code": 16, "data": {"type": "switch-off", "tag": "door"}},
    {"code": 5, "data": {"type": "move_x", "distance": 2, "auto_close": true}}
  ])");
  auto switches = node->GetComponents<SwitchGimmick>();
  // Three entries of code 16 give two switches, because "switch-off" is a condition. The assertion
  // also guards the indexing below.
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[0]->Type(), SwitchGimmick::SwitchType::Toggle);
  EXPECT_EQ(switches[1]->Tag(), "b");
  EXPECT_TRUE(switches[1]->IsSynchro());
  auto* door = node->GetComponent<DoorGimmick>();
  ASSERT_NE(door, nullptr);
  // The door takes its tag and condition from the third code 16 entry, not from the tags "a" and
  // "b" of the switches that share its node.
  EXPECT_EQ(door->Tag(), "door");
  EXPECT_EQ(door->GetConditionType(), ExtraOptions::Switch::ConditionType::Switch_Off);
  // The option's "move_x" becomes the reversed type, so the direction in the options and the one
  // in the engine differ in sign.
  EXPECT_EQ(door->Type(), DoorGimmick::DoorType::MoveX_Reverse);
  EXPECT_TRUE(Gimmicks().GetGimmickList<DoorGimmick>().empty()) << "doors are not registered";
}

// Two nodes follow the same tag with opposite conditions. Nothing has set "g" yet, which counts as
// off, so the first shows and the second hides as soon as they are imported.
TEST_F(ImporterFixture, VisibilityFollowsSwitchesWithTheSwitchOffConditionShowingAtOnce) {
  auto* shown = Import("ShownWhenOff", R"([{"code": 1}, {"code": 16, "data": {"type": "switch-off", "tag": "g"}}])");
  auto* hidden = Import("ShownWhenOn", R"([{"code": 1}, {"code": 16, "data": {"type": "switch-on", "tag": "g"}}])");
  EXPECT_TRUE(shown->IsActiveSelf());
  EXPECT_FALSE(hidden->IsActiveSelf());
  // One change flips both nodes. No frame is run before the checks, so the switch manager has to
  // reach its followers within this call.
  ServiceLocator::Get<SwitchGimmickManager>()->SetSwitchState("g", true);
  EXPECT_FALSE(shown->IsActiveSelf());
  EXPECT_TRUE(hidden->IsActiveSelf());
}

TEST_F(ImporterFixture, BounceLaunchesSwingsChairsAndMarkersAreMadeAndRegistered) {
  auto* pad = Import("Pad", R"([{"code": 7, "data": {"direction": "bounce", "power": 4}}])");
  // Direction "bounce" is what selects BounceGimmick; the same code with an axis such as "z" makes
  // a LaunchGimmick.
  ASSERT_NE(pad->GetComponent<BounceGimmick>(), nullptr);
  EXPECT_FLOAT_EQ(pad->GetComponent<BounceGimmick>()->Power(), 4.f);
  auto* swing = Import("Swing", R"([{"code": 4, "data": {"axis": "x", "angle": 30}}])");
  auto* chair = Import("Chair", R"([{"code": 9, "data": {"name": "sit"}}])");
  // Two entries of code 1025 make two components on one node, unlike the sheep codes in the next
  // test, where repeated entries share one.
  auto* lobby = Import("Lobby", R"([{"code": 1025, "data": {"id": "12"}}, {"code": 1025, "data": {"id": ""}}])");
  Import("Kill", R"([{"code": 3002, "data": {"power": 12.9}}])");

  EXPECT_EQ(Gimmicks().GetGimmickList<SwingGimmick>(), (std::vector<SwingGimmick*>{swing->GetComponent<SwingGimmick>()}));
  EXPECT_EQ(Gimmicks().GetGimmick<ChairGimmick>(&chair->transform())->GetAnimationType(),
            ExtraOptions::CharacterAnimation::AnimationType::Sit);
  // The list keeps the order of the entries, which the indexes below rely on.
  auto rooms = Gimmicks().GetGimmickList<MatchingArea>();
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_EQ(rooms[0]->RoomNumber(), 12);
  EXPECT_EQ(rooms[1]->RoomNumber(), 0) << "an absent id is room 0";
  EXPECT_EQ(&rooms[0]->Owner(), &lobby->transform());
  ASSERT_EQ(Gimmicks().GetGimmickList<RaidBattleKillZoneGimmick>().size(), 1u);
  // The power 12.9 is cut to a whole number, not rounded: rounding would give 13.
  EXPECT_EQ(Gimmicks().GetGimmickList<RaidBattleKillZoneGimmick>()[0]->Damage(), 12);

  // Only the importer's object is destroyed; the imported nodes remain, so the empty list must
  // come from the importer's own clean-up. The fixture's importer and scope pointers dangle from
  // here on.
  engine::DestroyNow(&importer->object());
  EXPECT_TRUE(Gimmicks().GetGimmickList<MatchingArea>().empty()) << "the area's end empties the registry";
}

// Shows how far a failure reaches: it costs the one component being set up, while earlier and
// later entries of the node still take effect.
TEST_F(ImporterFixture, AMalformedIdSkipsOnlyThatComponentWithTheRestOfTheNodeImported) {
  auto* node = Import("Sheep", R"([
    {"code": 1025, "data": {"id": "room-7"}},
    {"code": 4001, "data": {}},
    {"code": 4001, "data": {"id": "3"}},
    {"code": 4002, "data": {"type": "start"}},
    {"code": 4003, "data": {"id": "x1"}}
  ])");
  // The three are "room-7", the 4001 entry without an id, and "x1". The second 4001 entry, with id
  // "3", still makes its spawn point.
  EXPECT_EQ(importer->SkippedCount(), 3);
  EXPECT_EQ(node->GetComponent<MatchingArea>(), nullptr);
  EXPECT_EQ(node->GetComponent<SheepArea>(), nullptr);
  // Read before the next node is imported, whose spawn point would join the same list and make the
  // count two.
  auto points = Gimmicks().GetGimmickList<SheepSpawnPoint>();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0]->ID(), 3);
  ASSERT_EQ(Gimmicks().GetGimmickList<SheepShopGimmick>().size(), 1u);
  EXPECT_EQ(Gimmicks().GetGimmickList<SheepShopGimmick>()[0]->Type(), "start");

  // Several entries of a kind make one component, set up by each entry in turn.
  auto* flock = Import("Flock", R"([
    {"code": 4001, "data": {"id": "4"}},
    {"code": 4001, "data": {"id": "5"}},
    {"code": 4002, "data": {"type": "a"}},
    {"code": 4002, "data": {"type": "b"}}
  ])");
  EXPECT_EQ(flock->GetComponents<SheepSpawnPoint>().size(), 1u);
  EXPECT_EQ(flock->GetComponents<SheepShopGimmick>().size(), 1u);
  // The entries are applied in order to the same component, so id 5 replaces 4, and "b" replaces
  // "a" in the shop below.
  EXPECT_EQ(flock->GetComponent<SheepSpawnPoint>()->ID(), 5);
  EXPECT_EQ(flock->GetComponent<SheepShopGimmick>()->Type(), "b");
  EXPECT_EQ(importer->SkippedCount(), 3);

  // The helper creates a bare node, so the collider that a warp needs is absent and the count goes
  // from 3 to 4.
  auto* warp = Import("WarpWithoutCollider", R"([{"code": 10, "data": {"id": "b"}}])");
  EXPECT_EQ(importer->SkippedCount(), 4);
  // A frame runs before the components are counted, so that a removal put off to the end of the
  // frame has taken place.
  engine::testing::RunFrames(1);
  EXPECT_TRUE(warp->components().size() <= 2u) << "the warp left the node";
}

TEST_F(ImporterFixture, MediaAndVideoTargetsAreRecordedByAbsoluteAddress) {
  // Only the first of the three entries ends up as a target: "unknown" has no row in the area's
  // images and the last names no id.
  auto* poster = Import("Poster", R"([{"code": 13, "data": {"id": "poster"}}, {"code": 13, "data": {"id": "unknown"}},
                                      {"code": 13, "data": {}}])");
  // A video id without a row is still recorded, where an unknown image id is dropped. The later of
  // the two switch tags wins, so "s2" replaces "s1".
  auto* noVideo = Import("Screen0", R"([{"code": 34, "data": {"id": "missing"}}, {"code": 16, "data": {"tag": "s1"}},
                                       {"code": 16, "data": {"tag": "s2"}}])");
  auto* tv1 = Import("Screen1", R"([{"code": 16, "data": {"tag": "first"}}, {"code": 34, "data": {"id": "tv"}}])");
  // The video entry comes before its switch here and after it in the node above; both nodes are
  // recorded alike, so the order within a node makes no difference.
  auto* tv2 = Import("Screen2", R"([{"code": 34, "data": {"id": "tv"}}, {"code": 16, "data": {"tag": "second"}}])");

  const auto& images = importer->ImageTargetDic();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images.begin()->first, "https://cdn.test/worlds/sky/img/poster.png");
  EXPECT_EQ(images.begin()->second.size(), 1u);
  EXPECT_EQ(images.begin()->second[0].Get(), poster);

  const auto& videos = importer->VideoTargetDic();
  // Asserted first because at() throws on an absent key, which would end the test with an
  // exception instead of a plain failure.
  ASSERT_EQ(videos.count(""), 1u);
  EXPECT_EQ(videos.at("").switchTag, "s2");
  EXPECT_EQ(videos.at("").targetList[0].Get(), noVideo);
  const auto& tv = videos.at("https://cdn.test/worlds/sky/video/main.mp4");
  EXPECT_EQ(tv.switchTag, "first") << "a later node joins and keeps the first name";
  // Both screens show the same address, so they share one VideoData with its targets in import
  // order. The tag "second" is not kept.
  ASSERT_EQ(tv.targetList.size(), 2u);
  EXPECT_EQ(tv.targetList[1].Get(), tv2);
  EXPECT_EQ(tv.targetList[0].Get(), tv1);
}

TEST_F(ImporterFixture, PlatformsLaunchersAndTextBoardsOfTheNodeOptionsAreMadeInOrder) {
  auto* both = Import("Platform", R"([{"code": 2, "data": {"direction": "z", "distance": 2, "speed": 1, "loop": true}},
                                      {"code": 3, "data": {"axis": "z", "speed": 30, "loop": true}}])");
  auto* move = both->GetComponent<MoveGimmick>();
  auto* rotate = both->GetComponent<RotateGimmick>();
  ASSERT_NE(move, nullptr);
  ASSERT_NE(rotate, nullptr);
  auto& list = Gimmicks();
  // Asking for the base type matches either gimmick on this node, so the answer tells which of the
  // two the lookup meets first.
  EXPECT_EQ(list.GetGimmick<IGimmick>(&both->transform()), static_cast<IGimmick*>(move)) << "the move first";
  EXPECT_EQ(list.GetGimmickList<RotateGimmick>(), (std::vector<RotateGimmick*>{rotate}));

  auto* pads = Import("Pads", R"([{"code": 7, "data": {"direction": "bounce", "power": 2}},
                                  {"code": 7, "data": {"direction": "z", "power": 9}}])");
  // Two entries of the same code split by direction into one component of each class, and neither
  // replaces the other.
  EXPECT_EQ(pads->GetComponents<BounceGimmick>().size(), 1u);
  EXPECT_EQ(pads->GetComponents<LaunchGimmick>().size(), 1u);

  auto* templ = engine::SceneObject::Create("BoardTemplate");
  templ->AddComponent<TextBoardGimmick>();
  // Replaces the whole set of templates. The other three stay empty, which is enough as this test
  // imports no field items.
  importer->SetGimmickAssets(OvraGimmickAssets{{}, {}, {}, engine::Ref<engine::SceneObject>(templ)});
  // The board is put beside the node and not beneath it, so the node needs a parent through which
  // the copy can be found. The helper makes nodes without a parent or pose, hence the direct call
  // to the importer below.
  auto* parent = engine::SceneObject::Create("Parent");
  auto* node = engine::SceneObject::Create("Welcome", parent);
  node->transform().SetLocalPosition({1, 2, 3});
  node->transform().SetLocalScale({1.5f, 1, 0.5f});
  auto options = ExtraOptions::FromExtras(R"({"ovra_data":[{"code": 36, "data": {"color": "white", "speed": 40}}]})");
  auto import = importer->Import(area, ObjectExtraAttributeSearcher::Search(*options), &node->transform(), options,
                                 complete.AsReadOnly());
  EXPECT_FALSE(node->IsActiveSelf()) << "the board replaces the node";
  auto boards = parent->GetComponentsInChildren<TextBoardGimmick>(true);
  ASSERT_EQ(boards.size(), 1u);
  // The board's size comes from the node's scale: 1.5 along x gives a width of 3, twice the scale.
  EXPECT_FLOAT_EQ(boards[0]->Width(), 3.f);
  EXPECT_FLOAT_EQ(boards[0]->Height(), 1.f);
  EXPECT_EQ(boards[0]->object().name(), "Welcome");
  // The copy takes over the node's name and local position, so it stands where the hidden node
  // stood.
  EXPECT_EQ(boards[0]->transform().localPosition(), (engine::Vector3{1, 2, 3}));
}

// Runs one table row per option kind, then a single node that carries eight kinds to check the
// order of the steps.
TEST_F(ImporterFixture, EachOptionKindMakesItsComponentWithTheOptionsSettings) {
  auto* itemTemplate = engine::SceneObject::Create("ItemTemplate");
  itemTemplate->AddComponent<FieldItemGimmick>();
  auto* glowTemplate = engine::SceneObject::Create("GlowTemplate");
  glowTemplate->AddComponent<FieldItemEffectGimmick>();
  // Filled by position in the order the struct declares: field item, its effect, spawn point, text
  // board. The last two stay empty because no row here needs them.
  importer->SetGimmickAssets(OvraGimmickAssets{engine::Ref<engine::SceneObject>(itemTemplate),
                                               engine::Ref<engine::SceneObject>(glowTemplate), {}, {}});
  using Axis = ExtraOptions::Axis::AxisType;
  // The kind serves as the node's name and as the label in failure messages. A failed ASSERT
  // inside a check leaves only that lambda, so the remaining rows still run.
  struct Row {
    const char* kind;
    std::string ovraData;
    std::function<void(engine::SceneObject&)> check;
  };
  const std::vector<Row> rows = {
      {"Physics", R"([{"code": 6, "data": {"axis": "y", "mass": 2.5, "max_angle": 40}}])",
       [](engine::SceneObject& n) {
         auto* physics = n.GetComponent<PhysicsGimmick>();
         ASSERT_NE(physics, nullptr);
         EXPECT_EQ(physics->Axis(), Axis::Z_Reverse) << "the world's y is the engine's -Z";
         EXPECT_FLOAT_EQ(physics->Mass(), 2.5f);
         // The entry gives max_angle 40 and no minimum, and the limits come out as -40 to 40.
         EXPECT_EQ(physics->MinAngle(), -40) << "limits about the rest angle once set up";
         EXPECT_EQ(physics->MaxAngle(), 40);
       }},
      {"Billboard", R"([{"code": 23}])",
       [](engine::SceneObject& n) { EXPECT_NE(n.GetComponent<Billboard>(), nullptr); }},
      {"Animation", R"([{"code": 9, "data": {"name": "wave"}}])",
       [](engine::SceneObject& n) {
         // For code 9 the name decides the class: "sit" made a chair in the test above, while
         // "wave" is taken as an emote id.
         auto* animation = n.GetComponent<AnimationGimmick>();
         ASSERT_NE(animation, nullptr);
         EXPECT_EQ(animation->EmoteId(), "wave");
         EXPECT_EQ(n.GetComponent<ChairGimmick>(), nullptr) << "an emote is no seat";
       }},
      {"Info_WebSite", R"([{"code": 29, "data": {"id": "old"}}, {"code": 29, "data": {"id": "guide-page"}}])",
       [this](engine::SceneObject& n) {
         ASSERT_EQ(n.GetComponents<OpenURLDialogGimmick>().size(), 1u);
         EXPECT_EQ(n.GetComponent<OpenURLDialogGimmick>()->ID(), "guide-page") << "the last entry wins";
         // Compares the pointers, so the dialog must hold the very area object that was passed to
         // the import, not an equal copy. The word check below is held to the same.
         EXPECT_EQ(n.GetComponent<OpenURLDialogGimmick>()->GetAreaMasterData(), area);
       }},
      {"WordCheck", R"([{"code": 1016, "data": {"id": "riddle", "tag": "riddle-solved"}}])",
       [this](engine::SceneObject& n) {
         auto* dialog = n.GetComponent<OpenWordCheckDialogGimmick>();
         ASSERT_NE(dialog, nullptr);
         EXPECT_EQ(dialog->ID(), "riddle");
         // This tag comes from the entry's own data. The sound on a switch further down has no tag
         // of its own and takes it from the code 16 entry on its node.
         EXPECT_EQ(dialog->Tag(), "riddle-solved");
         EXPECT_EQ(dialog->GetAreaMasterData(), area);
       }},
      {"AudibleDistance", R"([{"code": 44, "data": {"distance": 25}}])",
       [](engine::SceneObject& n) {
         ASSERT_NE(n.GetComponent<ChangeAudibleDistanceGimmick>(), nullptr);
         EXPECT_FLOAT_EQ(n.GetComponent<ChangeAudibleDistanceGimmick>()->Distance(), 25.f);
       }},
      {"PlaySound", R"([{"code": 45, "data": {"id": "chime"}}])",
       [](engine::SceneObject& n) {
         ASSERT_NE(n.GetComponent<PlaySoundGimmick>(), nullptr);
         EXPECT_EQ(n.GetComponent<PlaySoundGimmick>()->ID(), "chime");
       }},
      {"PlaySoundOnASwitch", R"([{"code": 45, "data": {"id": "chime"}}, {"code": 16, "data": {"tag": "bell", "type": "switch-on"}}])",
       [](engine::SceneObject& n) {
         auto* sound = n.GetComponent<PlaySoundGimmick>();
         ASSERT_NE(sound, nullptr);
         EXPECT_EQ(sound->Tag(), "bell");
         EXPECT_EQ(sound->GetConditionType(), ExtraOptions::Switch::ConditionType::Switch_On);
       }},
      {"EffectTouchedPoint", R"([{"code": 42, "data": {"type": "sparkle", "scale": 1.5}}])",
       [](engine::SceneObject& n) {
         auto* effect = n.GetComponent<EffectWhereTouchedPointGimmick>();
         ASSERT_NE(effect, nullptr);
         EXPECT_EQ(effect->Type(), "sparkle");
         EXPECT_FLOAT_EQ(effect->Scale(), 1.5f);
       }},
      {"FieldItem", R"([{"code": 1014, "data": {"number": 4}}, {"code": 1022, "data": {"number": 4}}])",
       [this](engine::SceneObject& n) {
         auto items = n.GetComponentsInChildren<FieldItemGimmick>(true);
         auto glows = n.GetComponentsInChildren<FieldItemEffectGimmick>(true);
         // One copy of each template: code 1014 makes the item and code 1022 its effect, and both
         // carry the number 4 from their entries.
         ASSERT_EQ(items.size(), 1u);
         ASSERT_EQ(glows.size(), 1u);
         EXPECT_EQ(items[0]->Number(), 4);
         EXPECT_EQ(glows[0]->Number(), 4);
         EXPECT_EQ(items[0]->transform().parent(), &n.transform()) << "copies are children until they start";
         EXPECT_EQ(items[0]->transform().position(), n.transform().position());
         ASSERT_EQ(importer->FieldItemGimmickDic().count(&n), 1u);
         // The dictionary leads from the node to the copy of the item; the effect's copy is not
         // what it holds.
         EXPECT_EQ(importer->FieldItemGimmickDic().at(&n).Get(), &items[0]->object());
       }},
      {"Timer_Switch", R"([{"code": 40, "data": {"type": "switch-on", "timer_control": "stop"}},
                          {"code": 40, "data": {"type": "push", "timer_control": "start", "timer_type": "count-down",
                                                "time": 60, "push_depth": 0.1, "toggle_angle": 25}}])",
       [](engine::SceneObject& n) {
         auto timers = n.GetComponents<TimerSwitch>();
         ASSERT_EQ(timers.size(), 1u) << "a condition entry is no switch";
         EXPECT_EQ(timers[0]->Type(), SwitchGimmick::SwitchType::Push);
         EXPECT_EQ(timers[0]->ControlType(), TimerSwitch::TimerControlType::Start);
         EXPECT_EQ(timers[0]->GetTimerType(), TimerSwitch::TimerType::CountDown);
         EXPECT_FLOAT_EQ(timers[0]->Time(), 60.f);
         EXPECT_FLOAT_EQ(timers[0]->Depth(), 0.1f);
         // Depth and angle are both carried over, although a push switch is what the entry asks
         // for.
         EXPECT_FLOAT_EQ(timers[0]->Angle(), 25.f);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // Taken afresh for each row, since the importer's count runs on through the test. An unchanged
    // count shows that the component was not dropped for a bad option.
    const int skipped = importer->SkippedCount();
    engine::SceneObject* node = Import(row.kind, row.ovraData);
    EXPECT_EQ(importer->SkippedCount(), skipped);
    row.check(*node);
  }

  // On one node the steps run in a fixed order, whatever the order of the entries.
  auto* all = Import("All", R"([{"code": 45, "data": {"id": "chime"}}, {"code": 44, "data": {"distance": 5}},
                               {"code": 1016, "data": {"id": "w"}}, {"code": 42, "data": {"type": "sparkle"}},
                               {"code": 29, "data": {"id": "g"}}, {"code": 9, "data": {"name": "wave"}},
                               {"code": 23}, {"code": 6, "data": {"axis": "x", "mass": 1}}])");
  // The entries above are listed in exactly the reverse of the expected order, so an importer that
  // simply followed them would produce this list backwards.
  std::vector<std::string> order;
  // Relies on the components being listed in the order they were added. Those of other kinds match
  // none of the casts and leave no name.
  for (const auto& c : all->components()) {
    if (dynamic_cast<PhysicsGimmick*>(c.get())) order.push_back("Physics");
    if (dynamic_cast<Billboard*>(c.get())) order.push_back("Billboard");
    if (dynamic_cast<AnimationGimmick*>(c.get())) order.push_back("Animation");
    if (dynamic_cast<OpenURLDialogGimmick*>(c.get())) order.push_back("Info_WebSite");
    if (dynamic_cast<EffectWhereTouchedPointGimmick*>(c.get())) order.push_back("EffectTouchedPoint");
    if (dynamic_cast<OpenWordCheckDialogGimmick*>(c.get())) order.push_back("WordCheck");
    if (dynamic_cast<ChangeAudibleDistanceGimmick*>(c.get())) order.push_back("AudibleDistance");
    if (dynamic_cast<PlaySoundGimmick*>(c.get())) order.push_back("PlaySound");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Physics", "Billboard", "Animation", "Info_WebSite", "EffectTouchedPoint",
                                             "WordCheck", "AudibleDistance", "PlaySound"}));
}

}  // namespace
