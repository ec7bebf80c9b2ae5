// The kunai game's stage view and kunai in a scene: the stages a world's targets make,
// the ten-minute draw, the gates, the local throw's flights and hits, the other
// players' kunai and the panels of the game's template.
#include "Core/Games/Kunai/KunaiGameTemplate.h"
#include "Core/World/Area/PlayerSpawnerTestSupport.h"
#include "Core/Games/Kunai/KunaiGameCancelDialog.h"
#include "Core/Games/Kunai/KunaiGamePresenter.h"
#include "Core/Games/Kunai/KunaiGameTestSupport.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Markers/MyRandom.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Online/RemoteActionEvents.h"

#include "View/UI/DialogService.h"
#include "View/ViewServiceBindings.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/CameraRig/CameraDirector.h"
#include "engine/CameraRig/OrbitRig.h"
#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Display.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Text/DateTime.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;
using kunai::HitType;

std::shared_ptr<engine::Material> WorldMaterial(float alpha) {
  auto shader = engine::Shader::Find("Test/KunaiWorld");
  // The shader is registered by the first box and found again by the later ones. Each call still
  // makes its own material, so one box's alpha doesn't leak into another's.
  if (!shader) {
    shader = engine::Shader::Register("Test/KunaiWorld", {{"baseColorFactor", engine::ShaderPropertyType::Color, {1, 1, 1, 1}}});
  }
  auto material = std::make_shared<engine::Material>(shader);
  material->SetColor("baseColorFactor", engine::Color(1, 1, 1, alpha));
  return material;
}

// A box of the world at `at`: drawn with `alpha`, or undrawn when none.
engine::SceneObject* Box(const std::string& name, engine::Vector3 at, std::optional<float> alpha = 1.f,
                         engine::Vector3 size = {1, 1, 0.2f}) {
  auto* o = engine::SceneObject::Create(name);
  o->transform().SetPosition(at);
  // The collider is added in both cases, so a kunai can meet an undrawn box too. Passing 0 for
  // `alpha` gives a renderer with a fully transparent material, while nullopt gives no renderer at
  // all; the obstacle test needs both.
  o->AddComponent<engine::BoxCollider>()->SetSize(size);
  if (alpha) o->AddComponent<engine::ModelRenderer>()->SetBaseMaterial(WorldMaterial(*alpha));
  return o;
}

using FakeSpawner = testing::RecordingPlayerSpawner;

// SetUp builds the game's template without a world. A test then places its boxes and calls
// StartUp, in that order, because the view finds its stages once per scope and a target added
// later would not become one.
class KunaiGameViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A second into a cycle, away from its marks: on the device's own clock a test now
    // and then met the count-down in the middle.
    clock = new testing::CycleClock();
    // Midnight plus 1000 ms. The clock adds the test loop's time to this base, so a test moves
    // through the cycle by advancing frames.
    clock->baseMs = engine::DateTime::FromUtcFields(2026, 3, 4).UnixMilliseconds() + 1000;
    // Registered before the game is built, so whatever looks the clock up from then on gets this
    // one and not the device's.
    ServiceLocator::Add<ILocalUnixClock>(clock);
    engine::SceneObject::Create("bullet");
    player = engine::SceneObject::Create("Player");
    root = BuildKunaiGame(nullptr);
    presenter = root->GetComponent<KunaiGamePresenter>();
    view = root->GetComponent<KunaiGameView>();
    handler = root->GetComponentInChildren<KunaiHandler>();
    testing::WireKunaiGameWithoutRoom(*root);
  }
  // Sets the game up in a world whose targets stand at z = -10 (fronts towards +z).
  void StartUp() {
    // The null in second place means the presenter has no character to move. The spawn point test
    // passes an actor there and therefore does its own setup instead of calling StartUp.
    presenter->Construct(nullptr, nullptr, testing::KunaiGameAppServices());
    view->Construct(nullptr, &player->transform(), DeferredAppService<IRoomChannel>{});
    auto param = std::make_shared<CustomGameBase::Param>();
    param->Data.stage_wave_count = 3;
    param->Data.stage_pool_count = 3;
    // The reference is made here from `rig` as it stands, so a test that wants an area rig must
    // assign the member before it calls StartUp.
    param->BaseFreeLook = engine::Ref<engine::OrbitRig>(rig);
    presenter->SetParam(param);
    presenter->Setup();
    view->Construct(nullptr, &player->transform(), DeferredAppService<IRoomChannel>{});
    // The last argument is the flight length. At 0 a kunai still reaches targets 10 units away, so
    // 0 doesn't mean a flight of no length; the obstacle test passes 5 to cut flights short.
    handler->Setup(&player->transform(), nullptr, 0.f);
    // The view's setup has an asynchronous part, so the game is not ready when Setup returns;
    // these frames let it finish.
    RunFrames(2);
  }
  engine::DateTime LocalNow() const {
    return engine::DateTime::FromUnixMilliseconds(clock->NowUnixMilliseconds(), engine::DateTimeKind::Local);
  }
  // The local player's throw at stage `wave`, to its end; the hits it reports.
  std::vector<HitType> ThrowAt(int wave, bool powerUp = false) {
    // The optional tells "nothing reported yet" from a report. A miss is a report too: it arrives
    // as one HitType::None.
    std::optional<std::vector<HitType>> hits;
    // Subscribed before the throw starts, so that a hit reported early in it isn't lost.
    auto sub = view->OnKunaiHit().Subscribe([&](const std::vector<HitType>& h) { hits = h; });
    auto task = view->ThrowKunai(wave, powerUp);
    engine::testing::RunUntil([&] { return hits.has_value(); }, 300);
    sub.Dispose();
    // When no report came within the limit the result is an empty list. No test expects one, so a
    // throw that never ends shows up as a failed comparison and not as a hang.
    return hits.value_or(std::vector<HitType>{});
  }

  // Members are destroyed in reverse order of declaration, so the services go while the loop still
  // exists. Keep the loop first.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services{BindCoreServices};
  engine::SceneObject* player = nullptr;
  engine::SceneObject* root = nullptr;
  KunaiGamePresenter* presenter = nullptr;
  KunaiGameView* view = nullptr;
  KunaiHandler* handler = nullptr;
  engine::OrbitRig* rig = nullptr;  // the area's camera rig, when a test gives one
  testing::CycleClock* clock = nullptr;      // the device's clock, owned by the services
  // The token handed to the waves. No test cancels it by hand: the waves here end through the
  // presenter or the view.
  engine::CancellationTokenSource wave;
};

TEST_F(KunaiGameViewTest, ConsecutiveTargetsMakeTheStagesAndTheDrawIsTheSameWithinTenMinutes) {
  // The names are created out of order on purpose of the check: Target0.001 comes after
  // Target1.003, yet belongs to stage 0. Grouping has to follow the numbers in the names, and each
  // sequence of numbers ends at its first gap.
  for (const char* name : {"Target0", "Target1", "Target3", "Target1.001", "Target1.003", "Target0.001", "Target0.002"}) {
    Box(name, {0, 1, -10});
  }
  view->DiscoverStages();
  ASSERT_EQ(view->TargetGroups().size(), 2u) << "no Target2: the stages end at Target1";
  EXPECT_EQ(view->TargetGroups()[0].size(), 3u);
  EXPECT_EQ(view->TargetGroups()[1].size(), 2u) << "no Target1.002: the candidates end at .001";
  // The count holds 10000 until the stages have been found, so 2 also shows that discovery
  // published its result.
  EXPECT_EQ(view->OnGetWaveCount().Value(), 2);

  auto drawn = [&](int minute) {
    view->DrawTargets(1, 14, 9, minute);
    std::vector<std::string> names;
    for (const auto& t : view->Targets()) names.push_back(t->object().name());
    return names;
  };
  // Minutes are rounded down to the ten: 37 and 31 both become 30, so both draws use the seed text
  // "01140930" (month, day, hour, minute, two digits each) and pick the same targets.
  EXPECT_EQ(drawn(37), drawn(31));
  int shown = 0;
  for (const auto& candidate : view->TargetGroups()[0]) shown += candidate->object().IsActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1) << "only the drawn candidate of a stage is shown";
  // The draw follows the seed of the text, in stage order.
  MyRandom random(kunai::TargetSeed("01140930"));
  // Stage 0 has three candidates, so the range must yield 0 to 2. This is the first number of the
  // sequence: if the view drew anything from the same generator before stage 0, or took the stages
  // in another order, the comparison would break.
  const int first = random.Range(0, 3);
  view->DrawTargets(1, 14, 9, 30);
  EXPECT_EQ(view->Targets()[0].Get(), view->TargetGroups()[0][static_cast<size_t>(first)].Get());
}

TEST_F(KunaiGameViewTest, AKunaiHomesOnTheTargetAndScoresOnlyOnItsFront) {
  // With one candidate per stage the draw has no choice to make, so the test doesn't depend on the
  // seed.
  engine::SceneObject* front = Box("Target0", {0, 1.2f, -10});
  Box("Target1", {4, 1.2f, -10})->transform().SetEulerDegrees({0, 180, 0});  // its back towards the players
  StartUp();
  ASSERT_NE(handler->KunaiModel(), nullptr) << "the world's kunai model";
  EXPECT_FALSE(handler->KunaiModel()->IsActiveSelf()) << "kept hidden as the template";
  view->StartGame(LocalNow());
  view->SetThrowDirection(180);  // heading -z: the targets' fronts (+z) face the throw's back
  view->SetThrowDirection(0);

  view->WaitThrowing(0, wave.Token());
  EXPECT_EQ(handler->Target(), &front->transform());
  auto* brain = engine::SceneObject::Create("Actions", player)->AddComponent<CharacterBrain>();
  brain->Construct(ServiceLocator::Get<InputSettingsRepository>());
  CharacterActions emoting;
  // The emote is switched on before the throw, so that finding it off afterwards can be put down
  // to the throw.
  emoting.emote.value = true;
  brain->SetAction(emoting);
  EXPECT_EQ(ThrowAt(0), (std::vector<HitType>{HitType::Target}));
  EXPECT_TRUE(handler->GrabbedKunai()->IsActiveSelf()) << "the kunai is back in the hand";
  EXPECT_FALSE(brain->GetCharacterActions().emote.value) << "the throw lets go of the emote";

  // Waiting on another stage moves the handler's aim to that stage's target; the throws that
  // follow home on the turned one.
  view->WaitThrowing(1, wave.Token());
  EXPECT_EQ(ThrowAt(1), (std::vector<HitType>{HitType::Obstacle})) << "a hit on a target's back";
  // The three hits come in a single report, one entry per kunai, which is why ThrowAt can stop at
  // the first report it gets.
  EXPECT_EQ(ThrowAt(1, true), (std::vector<HitType>(3, HitType::Obstacle))) << "a power throw is three kunai";
}

TEST_F(KunaiGameViewTest, ObstaclesStopKunaiOnlyWhenDrawnOrBurningAndAFlightEndsAtItsLength) {
  Box("Target0", {0, 1.2f, -10});
  // Glass and trigger both stand across the line to the target, 3 x 3 units wide, so a kunai can't
  // fly round them. If either stopped it, the throw would report Obstacle instead of Target.
  Box("Glass", {0, 1.2f, -4}, 0.f, {3, 3, 0.2f});         // fully transparent: passed through
  Box("Trigger", {0, 1.2f, -5}, std::nullopt, {3, 3, 0.2f});  // no renderer: passed through
  StartUp();
  view->StartGame(LocalNow());
  view->WaitThrowing(0, wave.Token());
  EXPECT_EQ(ThrowAt(0), (std::vector<HitType>{HitType::Target}));

  // Built exactly like the trigger above, without a renderer; apart from its place, the name alone
  // sets it apart. Renaming the box would turn it into something kunai pass through.
  engine::SceneObject* burner = Box("Burner_Fire", {0, 1.2f, -6}, std::nullopt, {3, 3, 0.2f});
  EXPECT_EQ(ThrowAt(0), (std::vector<HitType>{HitType::Obstacle})) << "a burner stops kunai without a renderer";
  // The count of 1 is the kunai from the first throw, still stuck in Target0. A kunai that hits a
  // burner leaves nothing behind.
  EXPECT_EQ(handler->ActiveCount(), 1u) << "the burnt kunai went back to the pool; the stuck one stays";
  // Destroyed at once and not at the end of the frame, so the next result can be put down to the
  // flight length alone.
  engine::DestroyNow(burner);

  // A second Setup replaces the flight length on the running handler; the wave and its target stay
  // as they are.
  handler->Setup(&player->transform(), nullptr, 5.f);
  EXPECT_EQ(ThrowAt(0), (std::vector<HitType>{HitType::None})) << "5 units fall short of the target at 10";
}

TEST_F(KunaiGameViewTest, OtherPlayersKunaiFlyOnlyDuringTheLocalWaveAndEndWithIt) {
  Box("Target0", {0, 1.2f, -10});
  StartUp();
  auto* thrower = engine::SceneObject::Create("Remote")->AddComponent<OnlinePlayerState>();
  auto* events = ServiceLocator::Get<RemoteActionEvents>();
  events->PublishThrowKunai({thrower, true});
  RunFrames(5);
  // The game is set up, but WaitThrowing has not run, so the handler has no target to send a
  // remote kunai to and drops the throw.
  EXPECT_EQ(handler->ActiveCount(), 0u) << "no local wave: no target, no kunai";

  view->StartGame(LocalNow());
  view->WaitThrowing(0, wave.Token());
  events->PublishThrowKunai({thrower, true});
  events->PublishThrowKunai({thrower, false});
  // 4 for the power throw plus 1 for the normal one. No frame has run since the events, so the
  // kunai are taken from the pool while the event is being published.
  EXPECT_EQ(handler->ActiveCount(), 5u) << "a power throw shows four kunai, a normal one one";
  // A single frame keeps the kunai within their first 100 ms, which is the phase the cancel is
  // meant to catch.
  RunFrames(1);
  auto stop = presenter->StopThrowing(0, 1, wave.Token());
  AdvanceSeconds(0.5);
  EXPECT_EQ(handler->ActiveCount(), 0u) << "cancelled in their first 100 ms, they never fly";
  // Gate names count from one: stage 0 owns SWITCH_001 and stage 1 owns SWITCH_002. The finished
  // stage's gate is off by 0.5 s, and the next one is on by 2 s after the stop.
  EXPECT_FALSE(ServiceLocator::Get<SwitchGimmickManager>()->GetSwitchState("SWITCH_001"));
  AdvanceSeconds(1.5);
  EXPECT_TRUE(ServiceLocator::Get<SwitchGimmickManager>()->GetSwitchState("SWITCH_002")) << "the next stage's gate";
}

TEST_F(KunaiGameViewTest, ThePanelsShowTimerScoreAndAResultThatLinesUpAndCloses) {
  // No target boxes are placed, so this also shows that the panels work in a world without stages.
  StartUp();
  auto* inGame = root->GetComponentInChildren<KunaiGameInGameUI>(true);
  struct TimeCase {
    float rest;
    std::string text;
    float fill;
  };
  // The text rounds up while the gauge doesn't: 9.2 s reads "10" but fills 9.2 / 10 = 0.92. A full
  // 10 s stays "10", and "0" appears when the time is really over.
  for (const TimeCase& c : {TimeCase{9.2f, "10", 0.92f}, TimeCase{0.f, "0", 0.f}, TimeCase{10.f, "10", 1.f}}) {
    view->UpdateTime(c.rest);
    EXPECT_EQ(inGame->TimeText(), c.text) << c.rest;
    EXPECT_NEAR(inGame->GaugeFill(), c.fill, 1e-5f) << c.rest;
  }
  const engine::Color red{1, 0, 0, 1};
  const engine::Color white{1, 1, 1, 1};
  // Each entry is an upper limit with its colour, and the first entry whose limit is not below the
  // fill wins. The limit itself is included: 0.3 is red, 0.31 falls through to white.
  inGame->SetGaugeColors({{0.3f, red}, {1.f, white}});
  EXPECT_EQ(inGame->GetGaugeColor(0.3f), red);
  EXPECT_EQ(inGame->GetGaugeColor(0.31f), white);
  // In this order 0.1 already matches the 1.0 entry, so red can't be reached. Limits have to be
  // listed from low to high.
  inGame->SetGaugeColors({{1.f, white}, {0.3f, red}});
  EXPECT_EQ(inGame->GetGaugeColor(0.1f), white) << "entries in list order";
  // The running score may go below zero on screen; the clamp to 0 belongs to the result panel
  // alone.
  view->UpdateScore(-4);
  EXPECT_EQ(inGame->ScoreText(), "-4");

  auto* result = root->GetComponentInChildren<KunaiGameResult>(true);
  view->ShowResult(2, 3, -5);
  EXPECT_EQ(result->Texts(), (std::vector<std::string>{"2", "3", "0"})) << "a negative score reads 0";
  // The lines appear one after another: one by 1.1 s, two by 1.6 s and all four by 2.6 s. That is
  // why tests that need the complete result wait 2.6 s.
  AdvanceSeconds(1.1);
  EXPECT_EQ(result->ShownLines(), (std::vector<bool>{true, false, false, false}));
  AdvanceSeconds(0.5);
  EXPECT_EQ(result->ShownLines(), (std::vector<bool>{true, true, false, false}));
  result->Close();
  AdvanceSeconds(2);
  EXPECT_EQ(result->ShownLines(), (std::vector<bool>{false, false, false, false})) << "closing stops the sequence";
  // Showing the result again after a close starts the sequence from its beginning, so the full
  // wait applies once more.
  view->ShowResult(1, 0, 1);
  AdvanceSeconds(2.6);
  EXPECT_EQ(result->ShownLines(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(KunaiGameViewTest, TheZoneFlagCancelsARunningGameAndTheGameOwnsGravityOnlyWhileItLives) {
  Box("Target0", {0, 1.2f, -10});
  auto* physics = ServiceLocator::Get<PhysicsService>();
  auto* model = ServiceLocator::Get<KunaiGameModel>();
  // A request made at a lower priority before the game exists. The game's own request outranks it
  // but doesn't erase it, so 1.62 must come back each time the game lets go.
  physics->SetGravity(1.62f, PhysicsService::PriorityType::AvatarItem);
  StartUp();
  EXPECT_FLOAT_EQ(physics->Gravity().Value(), PhysicsService::kDefaultGravity) << "the game forces the default";
  KunaiGameSession* session = presenter->Session();
  std::vector<KunaiGameModel::State> states;
  // Subscribing delivers the current state at once, which is why the expected list opens with
  // Ready although the game has not been started yet.
  session->CurrentState().Subscribe([&](KunaiGameModel::State s) { states.push_back(s); }).AddTo(session);

  presenter->StartGame();
  AdvanceSeconds(1);
  ASSERT_EQ(session->CurrentState().Value(), KunaiGameModel::State::WaitThrowing);
  model->SetGameActive(false);  // the player left the kunai zone
  // No frame runs between clearing the flag and this check: Canceled and the return to Ready both
  // happen inside SetGameActive(false).
  EXPECT_EQ(states, (std::vector<KunaiGameModel::State>{KunaiGameModel::State::Ready, KunaiGameModel::State::WaitThrowing,
                                                         KunaiGameModel::State::Canceled, KunaiGameModel::State::Ready}));
  EXPECT_FALSE(model->IsScoreVisible().Value());
  EXPECT_FLOAT_EQ(physics->Gravity().Value(), 1.62f);

  // The flag by itself takes gravity back and blocks item pick-up by online players; no new game
  // has to start.
  model->SetGameActive(true);
  EXPECT_FLOAT_EQ(physics->Gravity().Value(), PhysicsService::kDefaultGravity);
  EXPECT_FALSE(FieldItemGimmick::CanBeObtainedByOnlinePlayer());
  // This destroys the presenter, view and handler with the root, so the fixture's pointers to them
  // must not be used from here on. The pick-up rule is static and would outlive the game if its
  // destruction didn't reset it.
  engine::DestroyNow(root);
  EXPECT_FLOAT_EQ(physics->Gravity().Value(), 1.62f) << "the next area does not inherit the game's gravity";
  EXPECT_TRUE(FieldItemGimmick::CanBeObtainedByOnlinePlayer());
}

// The area's rig counts its heading from the player's, as the app's does: a game turns
// it down the range, and the game's own cameras take over from it while they are on.
TEST_F(KunaiGameViewTest, TheGameCamerasTakeOverFromTheAreaRigAndAimWhereTheModeSays) {
  // The target stands 5 units off the middle line, so a camera that merely looked straight down
  // the range would fail the aim checks.
  engine::SceneObject* target = Box("Target0", {5, 1.2f, -10});
  player->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));  // facing the range
  auto* cameraObject = engine::SceneObject::Create("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  auto* director = cameraObject->AddComponent<engine::CameraDirector>();
  // With a cut the director's output is the new camera's pose straight away. A blend would have
  // the aim measured somewhere between two cameras.
  director->defaultBlend = {engine::CameraBlendStyle::Cut, 0.f};
  rig = cameraObject->AddComponent<engine::OrbitRig>();
  rig->SetFollow(&player->transform());
  rig->headingFromTarget = true;
  StartUp();
  engine::RigCamera* inGame = view->InGameVirtualCamera();
  engine::RigCamera* lookAt = view->LookAtTargetVirtualCamera();
  ASSERT_NE(inGame, nullptr);
  ASSERT_NE(lookAt, nullptr);
  EXPECT_GT(inGame->priority(), rig->priority() + 10) << "over the first-person camera as well";
  EXPECT_EQ(director->liveCamera(), rig) << "out of a game the area's rig shows";
  auto worldHeading = [&] {
    // Brings equal headings to one number in 0 to 360: -180 and 540 both become 180.
    const float h = std::fmod(KunaiGameView::RigWorldHeading(*rig), 360.f);
    return h < 0 ? h + 360.f : h;
  };
  // How far the shown camera looks off the line to `at`, in degrees.
  auto offAim = [&](engine::Vector3 at) {
    const engine::CameraPose& pose = director->output();
    return engine::Vector3::Angle(pose.rotation * engine::Vector3::Forward(), at - pose.position);
  };
  const engine::Vector3 chest = player->transform().position() + engine::Vector3{0, 1.3f, 0};

  view->SetCameraInGame();
  RunFrames(2);
  EXPECT_EQ(director->liveCamera(), inGame);
  EXPECT_LT(offAim(chest), 0.5f) << "the in-game camera looks at the player";
  EXPECT_GT(director->output().position.z, 3.f) << "from behind, the range ahead";

  presenter->StartGame();
  // The player faces 180 and the rig counts from the player, so its own axis would read 0 here.
  // The helper adds the player's heading to get the world's.
  EXPECT_NEAR(worldHeading(), 180.f, 0.01f) << "the throw heading (0) + 180";
  AdvanceSeconds(2.0);  // into the first wave
  ASSERT_EQ(presenter->Session()->CurrentState().Value(), KunaiGameModel::State::WaitThrowing);
  EXPECT_EQ(director->liveCamera(), lookAt);
  EXPECT_LT(offAim(target->transform().position()), 0.5f) << "the look-at camera looks at the wave's target";
  EXPECT_GT(director->output().position.z, 3.f) << "from behind the player";
  // The target is moved without telling the view, so the aim has to be refreshed from the target
  // every frame and not just when the camera is switched on.
  target->transform().SetPosition({-3, 1.2f, -12});  // a moving target
  AdvanceSeconds(1.0);
  EXPECT_LT(offAim(target->transform().position()), 0.5f) << "and follows it";

  // A heading of 90 turns both cameras' places about the player.
  view->SetThrowDirection(90);
  AdvanceSeconds(2.0);
  // A quarter turn about the up axis carries a place behind the player from +z to +x, so the
  // distance now shows in x.
  EXPECT_GT(director->output().position.x, 3.f);
  EXPECT_LT(offAim(target->transform().position()), 0.5f);
  // The other camera was off while the heading changed, yet it must have turned as well:
  // SetThrowDirection places both cameras, whichever is shown.
  view->SetCameraInGame();
  AdvanceSeconds(2.0);
  EXPECT_GT(director->output().position.x, 3.f);
  EXPECT_LT(offAim(chest), 0.5f);

  // One stage was drawn, so index 5 is out of range. The call has to leave the in-game camera live
  // and not switch to a camera without a target.
  view->SetCameraLookAtTarget(5);  // no such stage drawn
  RunFrames(1);
  EXPECT_EQ(director->liveCamera(), inGame) << "a stage outside the draw changes nothing";
  view->FinishGame();
  RunFrames(1);
  EXPECT_EQ(director->liveCamera(), rig) << "the game over, the area's rig is back";
  EXPECT_FALSE(inGame->enabled());
  EXPECT_FALSE(lookAt->enabled());
}

TEST_F(KunaiGameViewTest, TheResultBoardHangsOnTheWorldsSignAndItsRetryButtonStaysOnTheScreen) {
  auto* result = root->GetComponentInChildren<KunaiGameResult>(true);
  auto rootCanvasMode = [&] {
    auto* canvas = result->Board()->GetComponentInParent<engine::Canvas>(true);
    // A board without a canvas gives a mode that none of the checks expect, so that case fails the
    // comparison instead of following a null pointer.
    return canvas ? canvas->rootCanvas()->renderMode() : engine::RenderMode::ScreenSpaceCamera;
  };
  StartUp();  // no sign in this world
  EXPECT_FALSE(result->IsOnSign());
  EXPECT_EQ(rootCanvasMode(), engine::RenderMode::ScreenSpaceOverlay) << "without a sign, a screen panel";

  // The sign: a drawn box of 3 x 2 x 0.2 m, turned 30 degrees.
  engine::SceneObject* sign = Box(std::string(KunaiGameResult::ScoreBoardName), {6, 2, -6});
  auto mesh = std::make_shared<engine::Mesh>();
  // Two opposite corners are enough to give the mesh bounds of 2 units a side. The scale below
  // turns them into 3 x 2 x 0.2 m.
  mesh->SetVertices({{-1, -1, -1}, {1, 1, 1}});
  sign->GetComponent<engine::ModelRenderer>()->SetMesh(mesh);
  sign->transform().SetLocalScale({1.5f, 1.f, 0.1f});
  sign->transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
  // The sign was added after the setup had looked for one, so the board has to be placed by hand
  // here.
  ASSERT_TRUE(result->PlaceScoreBoard());
  EXPECT_EQ(rootCanvasMode(), engine::RenderMode::WorldSpace);
  const engine::Transform& board = result->Board()->transform();
  auto onFace = [&] {
    const engine::Transform& s = sign->transform();
    // Undoing the rotation but not the scale keeps the offset in metres along the sign's own axes.
    // The sign is 0.2 m deep, so its face lies at z = 0.1 and the board must hang just in front of
    // that.
    const engine::Vector3 local = engine::Quaternion::Inverse(s.rotation()) * (board.position() - s.position());
    EXPECT_NEAR(local.x, 0.f, 1e-3f);
    EXPECT_NEAR(local.y, 0.f, 1e-3f);
    EXPECT_GT(local.z, 0.1f) << "in front of the face, not inside the sign";
    EXPECT_LT(local.z, 0.2f);
    EXPECT_LT(engine::Vector3::Angle(board.forward(), -s.forward()), 0.1f) << "read from the sign's front";
  };
  onFace();
  const float width = 480.f * board.worldScale().x;
  EXPECT_GT(width, 2.f);
  EXPECT_LE(width, 3.f) << "within the sign's 3 m";
  sign->transform().SetPosition({0, 3, -9});
  sign->transform().SetRotation(engine::Quaternion::Euler(0, -45, 0));
  // One frame is enough for the board to follow a sign that moves and turns; PlaceScoreBoard is
  // not called again.
  RunFrames(1);
  onFace();

  // The retry button is on the screen's canvas and takes a tap.
  bool retried = false;
  auto sub = view->OnClickRetryButton().Subscribe([&](engine::Unit) { retried = true; });
  view->ShowResult(3, 1, 2);
  AdvanceSeconds(2.6);
  ASSERT_TRUE(result->Board()->IsActiveInHierarchy());
  // Looked up in the whole scene, because the button doesn't hang under the board: the board is on
  // a world-space canvas, the button on the screen's.
  auto* retry = engine::SceneManager::Instance().FindObjectByName("KunaiRetryButton");
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->GetComponentInParent<engine::Canvas>(true)->rootCanvas()->renderMode(),
            engine::RenderMode::ScreenSpaceOverlay);
  engine::UiTestDriver ui;
  ui.Click(retry);
  EXPECT_TRUE(retried);
  EXPECT_FALSE(result->Board()->IsActiveInHierarchy()) << "retry closes the board";
  sub.Dispose();
}

// The sign stands off to the right of the camera's line: a landscape view sees its whole
// face, an upright one does not, and the board then shows as a screen panel with the
// retry button at its foot until the sign is in view again.
TEST_F(KunaiGameViewTest, TheResultBoardIsAScreenPanelWhileTheCameraDoesNotSeeTheSign) {
  auto* cameraObject = engine::SceneObject::Create("MainCamera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->transform().SetPosition({0, 1.5f, 0});
  cameraObject->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));  // down the range
  // The window: the screen the canvases fit and the display the camera draws on.
  auto resize = [](int width, int height) {
    engine::Screen::SetSize(width, height);
    engine::Display::Current().SetSize(width, height);
  };
  resize(1280, 720);
  StartUp();
  // The sign's far edge is at x = 3.2 + 1.5 = 4.7 and its face 8.9 m ahead, about 28 degrees off
  // the camera's line. The wide window takes that in and the upright one doesn't.
  engine::SceneObject* sign = Box(std::string(KunaiGameResult::ScoreBoardName), {3.2f, 2, -9});
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{-1, -1, -1}, {1, 1, 1}});
  sign->GetComponent<engine::ModelRenderer>()->SetMesh(mesh);
  sign->transform().SetLocalScale({1.5f, 1.f, 0.1f});  // its front towards the camera
  auto* result = root->GetComponentInChildren<KunaiGameResult>(true);
  ASSERT_TRUE(result->PlaceScoreBoard());
  auto onScreen = [&] {
    return result->Board()->GetComponentInParent<engine::Canvas>(true)->rootCanvas()->renderMode() !=
           engine::RenderMode::WorldSpace;
  };
  view->OpenTitleDialog();  // the title shows with the result
  view->ShowResult(3, 1, 2);
  AdvanceSeconds(2.6);
  auto* retry = engine::SceneManager::Instance().FindObjectByName("KunaiRetryButton");
  ASSERT_NE(retry, nullptr);
  EXPECT_TRUE(result->IsOnSign()) << "a landscape view sees the sign";
  EXPECT_FALSE(onScreen());

  // The window changes while the result is already open, so the board must move between sign and
  // screen by itself, without another ShowResult.
  resize(720, 1280);
  RunFrames(2);
  EXPECT_FALSE(result->IsOnSign());
  ASSERT_TRUE(onScreen()) << "upright, the sign is out of view";
  // On a screen overlay the world rectangle is in pixels, so it can be compared directly with the
  // 720 x 1280 window.
  const engine::Rect board = engine::RectTransform::Of(result->Board())->WorldRect();
  const engine::Rect button = engine::RectTransform::Of(retry)->WorldRect();
  EXPECT_TRUE(board.xMin() >= 0 && board.yMin() >= 0 && board.xMax() <= 720 && board.yMax() <= 1280)
      << "the panel is on the screen";
  EXPECT_TRUE(board.Contains(button.center())) << "the retry button stands on the panel";
  EXPECT_TRUE(retry->IsActiveInHierarchy());
  auto* start = engine::SceneManager::Instance().FindObjectByName("KunaiStartButton");
  ASSERT_TRUE(start && start->IsActiveInHierarchy());
  EXPECT_FALSE(board.Overlaps(engine::RectTransform::Of(start)->WorldRect())) << "the panel lies over the title's start button";
  // Drawn under the buttons, as it was built.
  EXPECT_LT(result->Board()->transform().GetSiblingIndex(),
            engine::RectTransform::Of(retry)->parent()->GetSiblingIndex());

  // Turned towards the sign, the view has it again.
  cameraObject->transform().SetRotation(engine::Quaternion::LookRotation(sign->transform().position() -
                                                                         cameraObject->transform().position()));
  // The window is still upright. What brings the board back is the sign being in view, not the
  // shape of the window.
  RunFrames(2);
  EXPECT_TRUE(result->IsOnSign());
  EXPECT_FALSE(onScreen());
}

TEST_F(KunaiGameViewTest, NoRankingButtonIsShown) {
  StartUp();
  view->OpenTitleDialog();
  view->ShowResult(1, 0, 1);
  AdvanceSeconds(2.6);
  int found = 0;
  // Inactive objects are included, since hidden buttons are just what is looked for. The count at
  // the end makes sure both were found; without it a renamed button would let the loop pass
  // without checking anything.
  for (auto* button : root->GetComponentsInChildren<engine::Button>(true)) {
    const std::string& name = button->object().name();
    if (name != "KunaiRankingButton" && name != "KunaiResultRankingButton") continue;
    ++found;
    EXPECT_FALSE(button->object().IsActiveInHierarchy()) << name;
  }
  EXPECT_EQ(found, 2);
  auto* start = engine::SceneManager::Instance().FindObjectByName("KunaiStartButton");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->IsActiveInHierarchy()) << "the title shows with the result";
}

// The lines at their defaults (z = -53, heading 0): z < -53 is beyond the start line.
TEST_F(KunaiGameViewTest, BeyondTheStartLineAtTheStandByMarkOrAtACancelThePlayerGoesBackToTheSpawnPoint) {
  Box("Target0", {0, 1.2f, -10});
  auto* actor = testing::FakeCharacterActor::Create("LocalPlayer");
  auto* spawner = engine::SceneObject::Create("Spawner")->AddComponent<FakeSpawner>();
  // The presenter gets a character this time, because the start line is judged by that character's
  // position.
  presenter->Construct(nullptr, actor, testing::KunaiGameAppServices());
  auto param = std::make_shared<CustomGameBase::Param>();
  param->Data.stage_wave_count = 3;
  param->Data.stage_pool_count = 3;
  param->PlayerSpawner = ComponentRef<IPlayerSpawner>(spawner);
  presenter->SetParam(param);
  presenter->Setup();
  KunaiGameSession* session = presenter->Session();
  // The next frame lands `second` and a half seconds into a 30-second cycle.
  auto atCycleSecond = [&](int second) {
    const int64_t day = engine::DateTime::FromUtcFields(2026, 3, 4).UnixMilliseconds();
    // The clock reads its base plus the loop's time, so the time of the coming frame is taken off
    // again. For 18 the next frame reads 18.5 s, and midnight falls on the start of a 30-second
    // cycle.
    clock->baseMs = day + second * 1000 + 500 - static_cast<int64_t>((loop.Clock().Now() + loop.FrameSeconds()) * 1000.0);
  };

  actor->transform().SetPosition({0, 0, -60});
  atCycleSecond(18);
  // From 18.5 to about 19.5 s, just short of the mark at 20 s. The next second crosses it, 10 s
  // before the cycle's end.
  AdvanceSeconds(1.0);
  EXPECT_TRUE(spawner->targets.empty()) << "no mark yet";
  AdvanceSeconds(1.0);  // 10 s before the start
  EXPECT_EQ(session->CurrentState().Value(), KunaiGameModel::State::StandBy);
  EXPECT_EQ(spawner->targets, (std::vector<std::string>{"default"}));

  // Cancels away from the marks: behind the line nobody is moved; beyond it, back to spawn.
  session->Ready();
  spawner->targets.clear();
  // 0 is on the near side of the line at -53 and -60 beyond it. The near case comes first and must
  // record nothing, so the list needs no clearing between the two.
  for (const float z : {0.f, -60.f}) {
    actor->transform().SetPosition({0, 0, z});
    // Starting at 1.5 s keeps the whole run far from the 20 s mark, so a recorded respawn can't
    // come from the stand-by.
    atCycleSecond(1);
    presenter->StartGame();
    AdvanceSeconds(1.0);
    ASSERT_EQ(session->CurrentState().Value(), KunaiGameModel::State::WaitThrowing) << z;
    session->CancelGame();
    AdvanceSeconds(0.2);
    EXPECT_EQ(session->CurrentState().Value(), KunaiGameModel::State::Ready) << z;
    EXPECT_EQ(spawner->targets, z < 0 ? std::vector<std::string>{"default"} : std::vector<std::string>{}) << z;
  }
}

TEST_F(KunaiGameViewTest, TheQuitButtonAsksFirstAndOnlyTheDialogsCancelEndsTheGame) {
  Box("Target0", {0, 1.2f, -10});
  // The dialog stack as the app binds it.
  BindViewServices();
  dialog_templates::BuildUIRoot();
  auto& assets = engine::AssetRegistry::Instance();
  // The dialog is found in two steps, from its name to an asset path in the master and from that
  // path to the template. The path must be spelt the same in both places.
  assets.RegisterTemplate("Dialogs/KunaiGameCancelDialog", KunaiGameCancelDialog::BuildTemplate);
  nlohmann::json master = {{"settings", nlohmann::json::object()},
                           {"dialogs", {{{"dialogName", "KunaiGameCancelDialog"}, {"Asset", "Dialogs/KunaiGameCancelDialog"}}}}};
  assets.RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(master));
  StartUp();
  KunaiGameSession* session = presenter->Session();
  presenter->StartGame();
  AdvanceSeconds(1);
  ASSERT_EQ(session->CurrentState().Value(), KunaiGameModel::State::WaitThrowing);

  auto quit = [&] {
    auto* button = engine::SceneManager::Instance().FindObjectByName("KunaiCancelButton");
    // A failed ASSERT inside a lambda leaves the lambda and not the test, so the dialog's own null
    // check below is still needed.
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->onClick.Invoke();
  };
  auto open = [&]() -> KunaiGameCancelDialog* {
    KunaiGameCancelDialog* dialog = nullptr;
    engine::testing::RunUntil([&] {
      dialog = engine::SceneManager::Instance().FindFirstObjectByType<KunaiGameCancelDialog>();
      // Existing is not enough: the dialog's object is there before it is showing, and its buttons
      // are pressed only after it is.
      return dialog && dialog->IsShowing();
    }, 120);
    return dialog;
  };
  quit();
  KunaiGameCancelDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  RunFrames(2);
  // The close button dismisses the dialog, while the dialog's CancelButton ends the game. The two
  // must not be mixed up.
  dialog->closeButton()->onClick.Invoke();
  AdvanceSeconds(1);
  EXPECT_EQ(session->CurrentState().Value(), KunaiGameModel::State::WaitThrowing) << "closed: the game goes on";

  std::vector<KunaiGameModel::State> states;
  // Subscribed in the middle of a wave, so the first entry is WaitThrowing and the cancel adds the
  // other two.
  session->CurrentState().Subscribe([&](KunaiGameModel::State s) { states.push_back(s); }).AddTo(session);
  quit();
  dialog = open();
  ASSERT_NE(dialog, nullptr);
  RunFrames(2);
  dialog->CancelButton()->onClick.Invoke();
  AdvanceSeconds(1);
  EXPECT_EQ(states, (std::vector<KunaiGameModel::State>{KunaiGameModel::State::WaitThrowing,
                                                         KunaiGameModel::State::Canceled, KunaiGameModel::State::Ready}));
  EXPECT_EQ(engine::SceneManager::Instance().FindFirstObjectByType<KunaiGameCancelDialog>(), nullptr) << "closed";
}

TEST_F(KunaiGameViewTest, TheRankingBoardShowsTheOwnRowAndNamesAsPlainText) {
  auto* board = root->GetComponentInChildren<KunaiGameRankingBoard>(true);
  RankingGetInfo info;
  info.rank = 2;
  info.rankings = {{1, "<b>Aki</b>", 30}, {2, "Mika", 12}};
  // The own row is picked by rank: rank 2 is the row with 12 points.
  board->Setup(info, "Mika");
  EXPECT_EQ(board->OwnRow().score, 12);
  EXPECT_EQ(board->GetNumberOfCells(), 2);
  EXPECT_EQ(board->GetCellViewSize(), 60.f);
  // The tags stay in the cell's text as typed. They are kept from acting as markup by the label's
  // rich text being off, not by stripping them.
  EXPECT_EQ(KunaiGameRankingBoard::CellTexts(info.rankings[0]),
            (std::vector<std::string>{"1.", "<b>Aki</b>", "30"}));
  for (auto* label : root->GetComponentsInChildren<engine::Label>(true)) {
    if (label->text().find("Aki") != std::string::npos) {
      EXPECT_FALSE(label->richText()) << "a name is never markup";
    }
  }
  info.rank = 7;
  // "Mika" is still in the list, but no row has rank 7, and the name doesn't stand in for the
  // rank: the score falls back to 0.
  board->Setup(info, "Mika");
  EXPECT_EQ(board->OwnRow().score, 0) << "no row of the own rank";
}

}  // namespace
}  // namespace hv
