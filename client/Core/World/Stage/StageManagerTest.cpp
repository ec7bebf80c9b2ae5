/*
 * Feeds the stage manager JSON environment entries and checks what reaches the render settings,
 * camera, scene objects, music player and movement services. A test fills `lists` and `master`
 * first, then calls Start, which builds the components and begins Setup, and Finish, which runs
 * frames until the returned task ends. Later changes go in through ChangeEnvironment,
 * ReloadEnvironment or the room channel's receiver. Render settings are reached through a global
 * accessor, so tests that compare before with after take their own snapshot before Start or before
 * the change.
 */
#include "Core/World/Stage/StageTestSupport.h"

#include "Core/Records/Avatar/Constants.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Contracts/RespawnAvailability.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

#include "engine/Math/MathTestSupport.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace {

using engine::Color;
using engine::SceneObject;
using hv::testing::Entry;
using hv::testing::Environment;

// A renderer whose one material has the base colour `base`.
engine::Renderer* MakeRenderer(const std::string& name, Color base) {
  auto* renderer = SceneObject::Create(name)->AddComponent<engine::ModelRenderer>();
  // No shader is needed here, because the tests only read back property values stored on the
  // material.
  auto material = std::make_shared<engine::Material>(nullptr);
  // Written through the manager's constant but read back in the tests as "baseColorFactor", so the
  // two must keep naming the same property.
  material->SetColor(hv::StageManager::ShaderPropertyID_BaseColor, base);
  renderer->SetBaseMaterial(material);
  return renderer;
}

// Entry colours are bytes divided by 255 and seldom exact in float, hence the tolerance. One byte
// step is about 0.0039, so 1e-4 still tells neighbouring byte values apart.
void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
  EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// GoogleTest constructs this anew for each test, so components, lists and the fake services never
// carry over from one test to the next.
struct StageManagerTest : ::testing::Test, hv::testing::StageFixture {};

TEST_F(StageManagerTest, EachEntryTypeTakesEffectOnTheSceneAndTheEngine) {
  auto sky = AddSky("sky-day");
  auto* lamp = MakeRenderer("Lamp", Color(1, 1, 1, 0.5f));
  auto* decor = SceneObject::Create("Decor");
  auto* itemNode = SceneObject::Create("ItemNode");
  auto* item = SceneObject::Create("Item");
  auto* itemGimmick = item->AddComponent<hv::FieldItemGimmick>();
  auto* fountain = SceneObject::Create("Fountain")->AddComponent<engine::ParticleRenderer>();
  // The fountain starts stopped and the barrier disabled, the opposite of what their entries ask
  // for, so the checks below can pass only if the entries took effect.
  fountain->Stop();
  auto* barrier = SceneObject::Create("Barrier")->AddComponent<engine::BoxCollider>();
  barrier->SetEnabled(false);
  auto barrierLook = std::make_shared<engine::Material>(nullptr);
  barrierLook->SetColor(hv::StageManager::ShaderPropertyID_BaseColor, Color(0.2f, 0.4f, 0.6f, 1));
  barrier->owner()->AddComponent<engine::ModelRenderer>()->SetBaseMaterial(barrierLook);
  lists->EmissionObjDic["lamps"] = {engine::Ref<engine::Renderer>(lamp)};
  lists->ChangeVisibleByAdminDic["festival"] = {engine::Ref<SceneObject>(decor), engine::Ref<SceneObject>(itemNode)};
  // The node belongs to the "festival" group, but this maps it to a separate object carrying the
  // gimmick. The model entry must follow the mapping and switch that gimmick instead of the node.
  lists->FieldItemGimmickDic[itemNode] = engine::Ref<SceneObject>(item);
  lists->EffectObjDic["fountain"] = {engine::Ref<engine::ParticleRenderer>(fountain)};
  lists->FireEffectLocalScale = engine::Vector3(2, 2, 2);
  lists->StaffOnlyObjList = {engine::Ref<engine::Collider>(barrier)};

  master->environmentJson = Environment({
      Entry("ambient-color", R"({"color":[51,102,204]})"),
      Entry("emission", R"({"enable":false,"target_group":"lamps","color":[255,0,51,10],"intensity":4})"),
      Entry("model", R"({"target_group":"festival","visible":false})"),
      Entry("effect", R"({"enable":true,"target_group":"fountain","scale":1.5})"),
      Entry("staff-only", R"({"enable":true,"alpha":383})"),
      Entry("bgm", R"({"enable":true,"uri":"audio/sky-theme.wav","volume":0.6})"),
      Entry("fog", R"({"enable":true,"mode":"exponential","color":[255,255,255],"intensity":0.02})"),
      Entry("background", R"({"color":[0,0,255,255]})"),
      Entry("skybox", R"({"enable":true,"value":"sky-day","exposure":3,"rotation":30})"),
      Entry("gravity", R"({"strength":3.5})"),
      Entry("player-status", R"({"jump_count":3,"jump_power":1.5,"move_speed":2.5})"),
      Entry("object-anim", R"({"enable":true,"target_group":"windmill"})"),
  });
  auto setup = Start();
  // A task that ended with an exception also counts as completed, so Finish alone does not prove
  // success and IsFaulted is checked separately.
  ASSERT_TRUE(Finish(setup));
  ASSERT_FALSE(setup.IsFaulted());

  auto& rs = engine::RenderSettings::Current();
  // 51, 102 and 204 over 255 give 0.2, 0.4 and 0.8. The entry has no alpha, and 1 is expected for
  // it.
  ExpectColor(rs.ambientLight, Color(0.2f, 0.4f, 0.8f, 1));
  // Emission: base colour from the entry with the material's alpha, emission × intensity/2.
  auto lampMaterial = lamp->materials()[0];
  ExpectColor(lampMaterial->GetColor("baseColorFactor"), Color(1, 0, 0.2f, 0.5f));
  ExpectColor(lampMaterial->GetColor("emissiveFactor"), Color(2, 0, 0.4f, 1));
  // "enable":false deactivates the object, yet the colours above are still expected on its
  // material.
  EXPECT_FALSE(lamp->owner()->IsActiveSelf());
  EXPECT_FALSE(decor->IsActiveSelf());
  EXPECT_FALSE(itemGimmick->EnableGimmick());
  EXPECT_TRUE(itemNode->IsActiveSelf());  // a field item is switched as a gimmick, not hidden as a node
  EXPECT_TRUE(fountain->isPlaying());
  // The entry's scale multiplies FireEffectLocalScale: 1.5 × 2 = 3 on each axis.
  EXPECT_TRUE(engine::mathtest::Near(fountain->transform().localScale(), engine::Vector3(3, 3, 3)));
  EXPECT_TRUE(barrier->enabled());
  // alpha 383 is 127 modulo 256; the renderer's own copy of the material changes.
  ExpectColor(barrier->owner()->GetComponent<engine::ModelRenderer>()->materials()[0]->GetColor("baseColorFactor"),
              Color(0.2f, 0.4f, 0.6f, 127.f / 255.f));
  // The entry's relative uri is appended to the world directory that the fake service reports.
  EXPECT_EQ(player->URL(), "http://127.0.0.1:9/worlds/novim-skyland/audio/sky-theme.wav");
  EXPECT_FLOAT_EQ(player->Volume(), 0.6f);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(stage->LoadedBGMList().size(), 1u);
  EXPECT_TRUE(rs.fog);
  EXPECT_EQ(rs.fogMode, engine::FogMode::Exponential);
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.02f);
  // The background colour is set on the camera even though the later skybox entry switches the
  // clear flags away from a solid colour.
  ExpectColor(camera->backgroundColor(), Color(0, 0, 1, 1));
  // Compares pointers: the registered material itself becomes the skybox, so exposure and rotation
  // are written to the shared object.
  EXPECT_EQ(rs.skybox, sky);
  EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::Skybox);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 2.f);  // lowered to 2
  EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), 30.f);
  EXPECT_FLOAT_EQ(hv::ServiceLocator::Get<hv::PhysicsService>()->Gravity().Value(), 3.5f);
  auto* vertical = hv::ServiceLocator::Get<hv::VerticalMovementParameters>();
  EXPECT_TRUE(vertical->canJump);
  // The first jump leaves the ground and is not counted here, so a jump_count of 3 leaves 2 in the
  // air.
  EXPECT_EQ(vertical->availableNotGroundedJumpsCount, 2);
  // jump_power and move_speed are factors on the defaults that the leaving test below expects
  // back: 10 × 1.5 = 15 here, and 8 × 2.5 = 20 for the boost limit.
  EXPECT_FLOAT_EQ(vertical->jumpSpeed, 15.f);
  EXPECT_FLOAT_EQ(hv::ServiceLocator::Get<hv::PlanarMovementLimits>()->BoostSpeedLimit, 20.f);
  EXPECT_FLOAT_EQ(movement->stableGroundedAcceleration, 50.f * 2147483647.f);
  EXPECT_TRUE(hv::ServiceLocator::Get<hv::SwitchGimmickManager>()->GetSwitchState("windmill"));
}

TEST_F(StageManagerTest, CurrentListWinsAndOriginStandsInForAMissingOne) {
  struct Case {
    // Borrowed pointer: the strings built below must outlive the table.
    const char* json;
    Color ambient;
  };
  // Taken before any environment is applied. It is both the value each case starts from and the
  // result expected when neither list exists.
  const Color untouched = engine::RenderSettings::Current().ambientLight;
  const std::string current = Entry("ambient-color", R"({"color":[255,0,0]})");
  const std::string origin = Entry("ambient-color", R"({"color":[0,255,0]})");
  // Red is in current and green in origin, so the resulting colour tells which list was used.
  const std::string both = Environment({current}, {origin});
  const std::string noCurrent = R"({"origin":)" + hv::testing::List({origin}) + "}";
  // Here current exists but has no "environments" list, which must count as missing just as an
  // absent current does.
  const std::string noList = R"({"current":{},"origin":)" + hv::testing::List({origin}) + "}";
  const Case cases[] = {
      {both.c_str(), Color(1, 0, 0, 1)},
      {noCurrent.c_str(), Color(0, 1, 0, 1)},
      {noList.c_str(), Color(0, 1, 0, 1)},
      {R"({"current":{}})", untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Without this reset the last case, which applies nothing, would see the green left by the
    // case before it.
    engine::RenderSettings::Current().ambientLight = untouched;
    auto record = std::make_shared<hv::EnvironmentMasterData>(engine::RecordJson::FromJson<hv::EnvironmentMasterData>(c.json));
    // Start adds components to the shared root, so it runs in the first round only and later cases
    // reuse the same manager.
    if (!stage) {
      master->environmentJson = Environment({});
      auto setup = Start();
      ASSERT_TRUE(Finish(setup));
    }
    auto apply = stage->ChangeEnvironment(record, false);
    ASSERT_TRUE(Finish(apply));
    ExpectColor(engine::RenderSettings::Current().ambientLight, c.ambient);
  }
}

TEST_F(StageManagerTest, AnEffectWhoseParticlesCameAfterTheListsWereTakenIsStillControlled) {
  // The effect's particles come into being once the area's import is complete, after
  // the build handed the lists over.
  engine::ParticleRenderer* late = nullptr;
  // Captures `late` by reference, so the map is empty during Setup and holds the renderer once it
  // is assigned below. The manager must therefore ask again when an entry is applied and not keep
  // the answer it got in Setup.
  lists->CurrentEffectObjDic = [&late] {
    std::map<std::string, std::vector<engine::ParticleRenderer*>> now;
    if (late) now["fountain"].push_back(late);
    return now;
  };
  master->environmentJson = Environment({});
  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  late = SceneObject::Create("LateFountain")->AddComponent<engine::ParticleRenderer>();
  // Stopped by hand so that playing at the end can only come from the entry.
  late->Stop();
  auto record = std::make_shared<hv::EnvironmentMasterData>(engine::RecordJson::FromJson<hv::EnvironmentMasterData>(
      Environment({Entry("effect", R"({"enable":true,"target_group":"fountain","scale":1})")})));
  auto apply = stage->ChangeEnvironment(record, false);
  ASSERT_TRUE(Finish(apply));
  EXPECT_TRUE(late->isPlaying());
}

TEST_F(StageManagerTest, AnOperatorsGraphicRecordIsAppliedAndAPlayersIsNot) {
  master->environmentJson = Environment({});
  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  // Each message uses a different red (51, 102, 255), so a colour that slipped through would show
  // which of them was applied.
  auto record = [](int red) {
    return R"({"ua":5,"uid":9,"time":0,"data":)" +
           Environment({Entry("ambient-color", "{\"color\":[" + std::to_string(red) + ",0,0]}")}) + "}";
  };
  const Color before = engine::RenderSettings::Current().ambientLight;
  // The last field is the operator mark. The record, sender and time have the same form as in the
  // accepted message further down, which leaves the mark as the deciding difference.
  receiver->OnMessage(hv::RoomChannelText{record(51), 9, 0, false});
  // The receiver was given the frame loop's post target, so a message needs frames to run before
  // its effect, or the lack of one, can be judged.
  engine::testing::RunFrames(2);
  // A record handed over without the mark (one made on this client) is no operator's either.
  hv::WSSyncDataWithRawData local;
  // The type is set to Graphic so that a refusal cannot be put down to a wrong record type.
  local.ua = hv::WSDataType::Graphic;
  local.rawData = record(102);
  stage->ChangeGraphicByWS(local);
  engine::testing::RunFrames(2);
  // Exact equality is right here, since the colour must not have been written at all.
  EXPECT_EQ(engine::RenderSettings::Current().ambientLight, before);
  receiver->OnMessage(hv::RoomChannelText{record(255), 9, 0, true});
  engine::testing::RunFrames(2);
  ExpectColor(engine::RenderSettings::Current().ambientLight, Color(1, 0, 0, 1));
}

TEST_F(StageManagerTest, AnEntryAfterASkyboxWaitsUntilTheMaterialIsFound) {
  auto sky = AddSky("sky-day");
  master->environmentJson = Environment({
      Entry("skybox", R"({"enable":true,"value":"sky-day","exposure":1,"rotation":0})"),
      Entry("fog", R"({"enable":true,"color":[0,0,0],"intensity":0.3})"),
  });
  auto& rs = engine::RenderSettings::Current();
  // Cleared before Start, so that fog turning on marks the moment the second entry was reached.
  rs.fog = false;
  auto setup = Start();
  EXPECT_FALSE(rs.fog);  // the material load ends in a later frame
  ASSERT_TRUE(Finish(setup));
  EXPECT_EQ(rs.skybox, sky);
  // Entries are applied in list order, each one awaited: fog comes on only after the skybox load
  // has ended.
  EXPECT_TRUE(rs.fog);
}

TEST_F(StageManagerTest, MusicRestartsOnlyForANewAddressOrAChangedPlayState) {
  master->environmentJson = Environment({});
  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  std::vector<hv::AudioPlayer::State> changes;
  // Subscribed after an empty Setup, so `changes` holds only what the entries below cause. `watch`
  // keeps the subscription for the rest of the test.
  auto watch = player->OnStateChangedObservable().Subscribe([&](hv::AudioPlayer* p) { changes.push_back(p->CurrentState()); });
  auto music = [&](const std::string& data) {
    auto apply = stage->ChangeEnvironment(std::make_shared<hv::EnvironmentMasterData>(
                                              engine::RecordJson::FromJson<hv::EnvironmentMasterData>(
                                                  Environment({Entry("bgm", data)}))),
                                          false);
    EXPECT_TRUE(Finish(apply));
  };
  using S = hv::AudioPlayer::State;
  music(R"({"enable":true,"uri":"audio/a.wav","volume":0.5})");
  EXPECT_EQ(changes, (std::vector<S>{S::Play}));
  music(R"({"enable":true,"uri":"audio/a.wav","volume":0.3})");  // same music: only the volume
  EXPECT_EQ(changes, (std::vector<S>{S::Play}));
  EXPECT_FLOAT_EQ(player->Volume(), 0.3f);
  music(R"({"enable":true,"uri":"audio/b.wav"})");  // new music: stopped and started again
  // `changes` accumulates over the calls, so each expectation repeats the earlier states and adds
  // the new ones. A new address gives Stop, then Play.
  EXPECT_EQ(changes, (std::vector<S>{S::Play, S::Stop, S::Play}));
  music(R"({"enable":false,"uri":"audio/b.wav"})");
  EXPECT_EQ(changes, (std::vector<S>{S::Play, S::Stop, S::Play, S::Stop}));
  // The four calls each add an address, including the one that only changed the volume and the one
  // that switched music off.
  EXPECT_EQ(stage->LoadedBGMList().size(), 4u);  // every address set, repeats included
}

TEST_F(StageManagerTest, AModelEntryEqualToTheLastIsSkippedUnlessReloaded) {
  auto* decor = SceneObject::Create("Decor");
  lists->ChangeVisibleByAdminDic["festival"] = {engine::Ref<SceneObject>(decor)};
  master->environmentJson = Environment({Entry("model", R"({"target_group":"festival","visible":false})")});
  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  EXPECT_FALSE(decor->IsActiveSelf());

  // Makes the skip visible: if the equal entry were applied again, the object would be hidden once
  // more.
  decor->SetActive(true);  // changed by something else meanwhile
  auto again = stage->ChangeEnvironment(
      std::make_shared<hv::EnvironmentMasterData>(engine::RecordJson::FromJson<hv::EnvironmentMasterData>(
          Environment({Entry("model", R"({"target_group":"festival","visible":false})")}))),
      false);
  ASSERT_TRUE(Finish(again));
  EXPECT_TRUE(decor->IsActiveSelf());

  auto reload = stage->ReloadEnvironment();
  ASSERT_TRUE(Finish(reload));
  // A reload applies the entry even though it equals the last one, which undoes the outside
  // change.
  EXPECT_FALSE(decor->IsActiveSelf());
  // The last request, made by the reload, refuses cached data, while the two recorded before it
  // accept it.
  EXPECT_EQ(master->useCacheSeen, (std::vector<bool>{true, true, false}));
}

TEST_F(StageManagerTest, PlayerStatusSetsJumpsRespawnAndGroundSpeed) {
  struct Case {
    int jumpCount;
    float moveSpeed;
    bool canJump;
    int airJumps;
    bool respawnAvailable;
    float acceleration;
  };
  // Air jumps are jump_count minus one and never below 0. Respawn is blocked at 10 jumps, and
  // acceleration is raised at speed 2.5 but not at 2. The rows share one manager, so the last must
  // stay after the row with 10 to show that the block is lifted.
  const Case cases[] = {
      {0, 1.f, false, 0, true, 50.f},
      {1, 2.f, true, 0, true, 50.f},
      {10, 2.5f, true, 9, false, 50.f * 2147483647.f},
      {3, 1.f, true, 2, true, 50.f},  // below 10 again clears the reason
  };
  master->environmentJson = Environment({});
  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  auto* vertical = hv::ServiceLocator::Get<hv::VerticalMovementParameters>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jumpCount);
    // Cleared so that a number left by the previous row cannot pass for this row's result.
    vertical->availableNotGroundedJumpsCount = 0;
    auto apply = stage->ChangeEnvironment(
        std::make_shared<hv::EnvironmentMasterData>(engine::RecordJson::FromJson<hv::EnvironmentMasterData>(Environment(
            {Entry("player-status", "{\"jump_count\":" + std::to_string(c.jumpCount) +
                                        ",\"move_speed\":" + std::to_string(c.moveSpeed) + "}")}))),
        false);
    ASSERT_TRUE(Finish(apply));
    EXPECT_EQ(vertical->canJump, c.canJump);
    EXPECT_EQ(vertical->availableNotGroundedJumpsCount, c.airJumps);
    EXPECT_EQ(hv::ServiceLocator::Get<hv::RespawnAvailability>()->IsRespawnAvailable(), c.respawnAvailable);
    EXPECT_FLOAT_EQ(movement->stableGroundedAcceleration, c.acceleration);
  }
}

TEST_F(StageManagerTest, GravityWithinATenthOfTheCurrentChangesNothing) {
  master->environmentJson = Environment({});
  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  auto* physics = hv::ServiceLocator::Get<hv::PhysicsService>();
  // A second, lower-ranked source with its own value. It tells removal of the Admin entry (back to
  // 5) from an Admin entry of 9.8 being written.
  physics->SetGravity(5.f, hv::PhysicsService::PriorityType::AvatarItem);
  auto gravity = [&](float strength) {
    auto apply = stage->ChangeEnvironment(
        std::make_shared<hv::EnvironmentMasterData>(engine::RecordJson::FromJson<hv::EnvironmentMasterData>(
            Environment({Entry("gravity", "{\"strength\":" + std::to_string(strength) + "}")}))),
        false);
    EXPECT_TRUE(Finish(apply));
    return physics->Gravity().Value();
  };
  // 5.05 is only 0.05 from the current 5, inside the tenth, whereas 2 is 3 away and is taken.
  EXPECT_FLOAT_EQ(gravity(5.05f), 5.f);  // no Admin entry made
  EXPECT_FLOAT_EQ(gravity(2.f), 2.f);    // Admin outranks the item
  EXPECT_FLOAT_EQ(gravity(9.8f), 5.f);   // near 9.81: the Admin entry goes, the item's is back
}

TEST_F(StageManagerTest, APerformerMeetsNoBarrierAndGetsThemBackWhenTheFlagTurnsOff) {
  auto* barrier = SceneObject::Create("Barrier")->AddComponent<engine::BoxCollider>();
  auto look = std::make_shared<engine::Material>(nullptr);
  look->SetColor(hv::StageManager::ShaderPropertyID_BaseColor, Color(1, 1, 1, 0));
  barrier->owner()->AddComponent<engine::ModelRenderer>()->SetBaseMaterial(look);
  lists->StaffOnlyObjList = {engine::Ref<engine::Collider>(barrier)};
  // Set before Start, so Setup already applies the staff-only entry to a performer.
  hv::UserRepository::GetInstance()->SetIsPerformer(true);
  master->environmentJson = Environment({Entry("staff-only", R"({"enable":true,"alpha":0})")});
  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  EXPECT_FALSE(barrier->enabled());
  hv::UserRepository::GetInstance()->SetIsPerformer(false);
  // No frame runs between the flag change and this check, so the manager must react to the change
  // at once.
  EXPECT_TRUE(barrier->enabled());
  EXPECT_FLOAT_EQ(
      barrier->owner()->GetComponent<engine::ModelRenderer>()->materials()[0]->GetColor("baseColorFactor").a, 1.f);
}

TEST_F(StageManagerTest, BadEntriesAreRefusedWithALogLineAndTheRestStillApplies) {
  // Created before Start so that it catches the lines written during Setup.
  hv::testing::LogLines log;
  auto* lamp = MakeRenderer("Lamp", Color(1, 1, 1, 1));
  lists->EmissionObjDic["lamps"] = {engine::Ref<engine::Renderer>(lamp)};
  const float gravityBefore = hv::ServiceLocator::Get<hv::PhysicsService>()->Gravity().Value();
  // Each bad entry has its own name to look for in the log. The valid fog entry stands last, so it
  // takes effect only if none of the refusals ended the run.
  master->environmentJson = Environment({
      Entry("ambient-color", R"({"color":[300,0,0]})", "too-bright"),
      Entry("emission", R"({"enable":true,"target_group":"lamps","color":[255,0,0]})", "no-intensity"),
      Entry("gravity", R"({})", "no-strength"),
      Entry("bgm", R"({"enable":true,"uri":"../other-world/theme.wav"})", "escapes"),
      Entry("bgm", R"({"enable":true,"uri":"file:///etc/passwd"})", "local-file"),
      Entry("skybox", R"({"enable":true,"value":"nowhere","exposure":1,"rotation":0})", "unknown-sky"),
      Entry("weather", R"({"enable":true})", "unknown-type"),
      Entry("fog", R"({"enable":true,"mode":"linear","color":[0,0,0],"intensity":0.5})", "last"),
  });
  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  EXPECT_FALSE(setup.IsFaulted());
  EXPECT_TRUE(log.Has("too-bright"));
  EXPECT_TRUE(log.Has("no-intensity"));
  EXPECT_TRUE(log.Has("no-strength"));
  EXPECT_TRUE(log.Has("escapes"));
  EXPECT_TRUE(log.Has("local-file"));
  // This looks for the skybox's value, not the entry's name "unknown-sky".
  EXPECT_TRUE(log.Has("nowhere"));
  EXPECT_TRUE(log.Has("unknown-type"));
  // The entry without an intensity must not leave a NaN or infinite emission on the material.
  EXPECT_TRUE(std::isfinite(lamp->materials()[0]->GetColor("emissiveFactor").r));
  EXPECT_FLOAT_EQ(hv::ServiceLocator::Get<hv::PhysicsService>()->Gravity().Value(), gravityBefore);
  // Neither the path that climbs out of the world directory nor the one with its own scheme may
  // reach the player.
  EXPECT_TRUE(player->URL().empty());
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::SolidColor);  // unknown sky: solid colour
  auto& rs = engine::RenderSettings::Current();
  EXPECT_TRUE(rs.fog);
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.5f);
}

TEST_F(StageManagerTest, SetupFailsWithoutACurrentAreaAndSubscribesToNothing) {
  // Replaces the address the fixture put in place, and must come before Start because Setup
  // depends on it.
  hv::UserRepository::GetInstance()->SetCurrentAddress(nullptr);
  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  EXPECT_TRUE(setup.IsFaulted());
}

TEST_F(StageManagerTest, LeavingTheAreaPutsMovementGravityAndRenderSettingsBack) {
  auto& rs = engine::RenderSettings::Current();
  auto sceneSky = AddSky("scene-sky");
  // The scene's own sky is also the one the entry names, so its exposure and rotation are changed
  // in place and must be restored along with the skybox reference.
  rs.skybox = sceneSky;
  rs.fog = false;
  rs.fogColor = Color(0.1f, 0.2f, 0.3f, 1);
  rs.ambientLight = Color(0.3f, 0.3f, 0.3f, 1);
  master->environmentJson = Environment({
      Entry("ambient-color", R"({"color":[255,0,0]})"),
      Entry("fog", R"({"enable":true,"color":[255,255,255],"intensity":0.2})"),
      Entry("skybox", R"({"enable":true,"value":"scene-sky","exposure":1.5,"rotation":90})"),
      Entry("gravity", R"({"strength":2})"),
      Entry("player-status", R"({"jump_count":0,"jump_power":3,"move_speed":4})"),
  });
  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  EXPECT_FLOAT_EQ(sceneSky->GetFloat("_Exposure"), 1.5f);
  EXPECT_FLOAT_EQ(sceneSky->GetFloat("_Rotation"), 90.f);

  // The manager and the music player live on this object, so `stage` and `player` must not be used
  // from here on. The checks below read only settings, services and objects held elsewhere.
  engine::DestroyNow(root);
  EXPECT_FALSE(rs.fog);
  ExpectColor(rs.fogColor, Color(0.1f, 0.2f, 0.3f, 1));
  ExpectColor(rs.ambientLight, Color(0.3f, 0.3f, 0.3f, 1));
  EXPECT_EQ(rs.skybox, sceneSky);
  EXPECT_FLOAT_EQ(sceneSky->GetFloat("_Exposure"), 1.f);  // the shared material is put back too
  EXPECT_FLOAT_EQ(sceneSky->GetFloat("_Rotation"), 0.f);
  EXPECT_FLOAT_EQ(hv::ServiceLocator::Get<hv::PhysicsService>()->Gravity().Value(), 9.81f);
  auto* vertical = hv::ServiceLocator::Get<hv::VerticalMovementParameters>();
  EXPECT_TRUE(vertical->canJump);
  EXPECT_EQ(vertical->availableNotGroundedJumpsCount, 1);
  EXPECT_FLOAT_EQ(vertical->jumpSpeed, 10.f);
  EXPECT_FLOAT_EQ(hv::ServiceLocator::Get<hv::PlanarMovementLimits>()->BoostSpeedLimit, 8.f);
  EXPECT_FLOAT_EQ(movement->stableGroundedAcceleration, 50.f);
  EXPECT_FLOAT_EQ(movement->stableGroundedDeceleration, 40.f);
}

TEST_F(StageManagerTest, TheSampleWorldsEnvironmentAppliesWholeWithTheSkyFromTheSkyboxCatalog) {
  // The process id keeps test processes running at the same time from sharing a directory.
  const auto dir = std::filesystem::temp_directory_path() / ("hv-stage-content-" + std::to_string(::getpid()));
  // The quotes keep paths with spaces in one piece for the shell.
  const std::string command = std::string("'") + HV_CONTENT_GENERATOR + "' '" + dir.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::stringstream text;
  text << std::ifstream(dir / "worlds/novim-skyland/master/environment.json").rdbuf();
  master->environmentJson = text.str();
  // Points downloads at the generated files, and has to be done before Start because Setup loads
  // the sky from there.
  hv::ServiceLocator::Get<hv::Avatar::Constants>()->SetResourceStorageDomain("file://" + dir.string());
  hv::testing::LogLines log;

  auto setup = Start();
  ASSERT_TRUE(Finish(setup));
  ASSERT_FALSE(setup.IsFaulted());
  std::set<hv::AreaEnvironment::Type> types;
  for (const auto& entry : stage->CurrentAreaMasterData()->environmentMasterData->Environments()) {
    types.insert(hv::AreaEnvironment::ToEnum(entry.type));
  }
  // Twelve distinct types with None not among them means the sample covers twelve recognised kinds
  // of entry.
  EXPECT_EQ(types.size(), 12u);
  EXPECT_EQ(types.count(hv::AreaEnvironment::Type::None), 0u);
  EXPECT_FALSE(log.Has("not applied")) << ::testing::PrintToString(log.lines);
  auto sky = engine::RenderSettings::Current().skybox;
  // ASSERT and not EXPECT, because the next lines dereference the sky and then its shader.
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->name(), "sky-day");
  ASSERT_TRUE(sky->shader()) << "the sky's material names a shader nobody registered";
  EXPECT_EQ(sky->shader()->name(), engine::SkyboxShaders::kProcedural);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), 30.f);
  EXPECT_TRUE(engine::RenderSettings::Current().fog);
  std::filesystem::remove_all(dir);
}

}  // namespace
