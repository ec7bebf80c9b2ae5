// One frame of a raid: 100 minions simulated on this client (brains, bodies, their
// Move and Info records looped back and batched to the room) while 20 remote players
// keep swinging three-hit sword combos among them. Each remote attack arrives as the
// player's Animation record, is replayed and walks its hits through the melee handler,
// which tests every minion this client knows (and the facility query) at each hit.
// One iteration is one 30 fps frame; counters give its median and 99th percentile and
// how many minion hits a frame judged.
#include "Core/Games/Raid/AttackInfoTable.h"
#include "Core/Games/Raid/Minion/RaidBattleMinion.h"
#include "Core/Games/Raid/Minion/RaidBattleMinionTemplate.h"
#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/Games/Raid/RaidBattleMeleeHandler.h"
#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "AV/AudioService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Players/Online/RemoteActionEvents.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Data/RecordJson.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include "BenchShort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace hv;

constexpr int kMinions = 100;
constexpr int kAttackers = 20;
constexpr uint32_t kFirstUid = 20000;
constexpr int kFramesPerSwing = 18;  // a combo step every 0.6 s
constexpr int kFramesPerInfo = 90;

proto::Enemy Enemy() {
  proto::Enemy e;
  e.set_characterid("avatar-sample_lite");
  e.set_hp(1'000'000);  // nobody dies: every frame has the full crowd
  e.set_attack(7);
  e.set_avatarsize(1);
  e.set_canknockback(false);
  e.set_attackid(static_cast<int32_t>(AttackType::DozerozSword));
  e.set_attackinterval(3);
  e.set_movespeed(2);
  e.set_searchdistance(10);
  e.set_attackdistance(2);
  return e;
}

// Where attacker i stands: among the minions of a 10 x 10 grid, 2 m apart.
engine::Vector3 AttackerAt(int i) { return {static_cast<float>(i % 5) * 4.f + 1.f, 0, static_cast<float>(i / 5) * 4.f + 1.f}; }

struct Raid {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  std::optional<hv::testing::OnlinePlayersArea> area;
  engine::SceneObject* ground = nullptr;
  RaidBattleSummonHandler* summon = nullptr;
  RaidBattleMeleeHandler* melee = nullptr;

  Raid() {
    UserRepository::Init();
    UserRepository::GetInstance()->SetUID(42);
    area.emplace();
    ground = engine::SceneObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    summon = engine::SceneObject::Create("Summon")->AddComponent<RaidBattleSummonHandler>();
    summon->Construct(nullptr, ServiceLocator::TryGet<IOnlineUsersManager>(), area->receiver.get(),
                      [] { return std::string("novim-raid"); },
                      RaidBattleMinion::Services{ServiceLocator::Get<UserRepositorySlot>(),
                                                 ServiceLocator::TryGet<IRoomChannel>(),
                                                 ServiceLocator::Get<RoomSenderFilter>()});
    summon->SetMinionTemplate(BuildMinionTemplate(&summon->object()));
    melee = engine::SceneObject::Create("Melee")->AddComponent<RaidBattleMeleeHandler>();
    // The app's services as the melee handler's scope injects them: without the remote
    // actions it replays no attack at all.
    melee->Construct(ServiceLocator::Get<UserRepositorySlot>(), ServiceLocator::Get<InputSettingsRepository>(),
                     ServiceLocator::TryGet<AudioService>(), ServiceLocator::Get<RemoteActionEvents>());
    melee->Construct(ServiceLocator::TryGet<IOnlineUsersManager>(), nullptr, nullptr);
    melee->SetAttackInfoMasterData(DefaultAttackInfoMasterData());
    melee->SetMinionSource([] {
      std::vector<std::shared_ptr<IRaidBattleMeleeTarget>> targets;
      for (RaidBattleMinion* m : RaidBattleSummonHandler::GetMinions()) targets.push_back(std::make_shared<MinionMeleeTarget>(m));
      return targets;
    });
    engine::testing::RunFrames(1);
    for (int i = 0; i < kMinions; ++i) {
      summon->Summon(Enemy(), {static_cast<float>(i % 10) * 2.f, 0, static_cast<float>(i / 10) * 2.f}, "EnemyAI", false);
    }
    for (int i = 0; i < kAttackers; ++i) DeliverInfo(i);
    engine::testing::RunFrames(3);
  }
  ~Raid() {
    engine::DestroyNow(&melee->object());
    engine::DestroyNow(&summon->object());
    engine::DestroyNow(ground);
    area.reset();
  }
  static std::string MoveOf(int i, int64_t tms) {
    return hv::testing::MoveText(AttackerAt(i), {0, 0, 0}, 1, tms, engine::Quaternion::Euler(0, 45, 0));
  }
  void DeliverInfo(int i) {
    const uint32_t uid = kFirstUid + static_cast<uint32_t>(i);
    const int64_t now = area->NowMs();
    area->DeliverText(uid, hv::testing::RecordText(WSDataType::Info, uid,
                                                   hv::testing::Info(uid, "p" + std::to_string(i), MoveOf(i, now)), now));
  }
  std::string SwingOf(int i, int32_t phase) const {
    const uint32_t uid = kFirstUid + static_cast<uint32_t>(i);
    const int64_t now = area->NowMs();
    AttackData attack(engine::Quaternion::Euler(0, 45, 0), AttackType::ContinuousSword, WeaponAttribute::None, phase,
                      12, 0);
    SyncPlayerAnimationData record(PlayerAnimationType::Attack, now, engine::RecordJson::ToJson(attack));
    return hv::testing::RecordText(WSDataType::Animation, uid, record, now);
  }
};

void RaidFrame(benchmark::State& state) {
  Raid raid;
  if (RaidBattleSummonHandler::GetMinions().size() != static_cast<size_t>(kMinions)) {
    state.SkipWithError("not every minion was summoned");
    return;
  }
  int64_t hits = 0;
  std::vector<engine::Disposable> counted;
  for (RaidBattleMinion* m : RaidBattleSummonHandler::GetMinions()) {
    counted.push_back(m->OnDamageReceivedObservable().Subscribe([&](const DamageData&) { ++hits; }));
  }
  std::vector<double> frameMs;
  frameMs.reserve(4096);
  int64_t frame = 0;
  for (auto _ : state) {
    // Each attacker swings every kFramesPerSwing frames, the 20 spread over them.
    for (int i = static_cast<int>(frame % kFramesPerSwing); i < kAttackers; i += kFramesPerSwing) {
      const uint32_t uid = kFirstUid + static_cast<uint32_t>(i);
      raid.area->DeliverText(uid, raid.SwingOf(i, static_cast<int32_t>((frame / kFramesPerSwing) % 3)));
    }
    for (int i = static_cast<int>(frame % kFramesPerInfo); i < kAttackers; i += kFramesPerInfo) raid.DeliverInfo(i);
    const auto start = std::chrono::steady_clock::now();
    engine::testing::RunFrames(1);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    frameMs.push_back(ms);
    ++frame;
  }
  for (auto& d : counted) d.Dispose();
  if (frame > 60 && hits == 0) {
    state.SkipWithError("the remote swings hit no minion");
    return;
  }
  std::sort(frameMs.begin(), frameMs.end());
  auto at = [&](double q) { return frameMs[std::min(frameMs.size() - 1, static_cast<size_t>(q * frameMs.size()))]; };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["minion_hits_per_frame"] = static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(frame, 1));
}

BENCHMARK(RaidFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(bench::ShortTime(3.0));

}  // namespace
