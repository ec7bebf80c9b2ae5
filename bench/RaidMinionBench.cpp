// The frame a client sends for the minions it simulates: 20 records (Info, Move,
// Animation, Change_HP and ThrowBomb in the mix of a busy fight) written as their
// envelopes and cut into one batch, and the batch read back as the receivers read it
// (the split, each header, each payload), against a bare nlohmann parse of the same
// bytes and of each record in it.
#include "Core/Records/Action/ThrowData.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Games/Raid/Minion/MinionRecords.h"
#include "Core/Games/Raid/RaidBattleRecords.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using namespace hv;

// Makes a fixed mix of twenty minion records, packs them into a batch and times three things:
// writing it, reading it back into typed records, and parsing the same bytes with plain nlohmann.
// Both reading benchmarks prepare their batch before the clock starts, while the writing one
// rebuilds its records in every pass. All three report bytes of the batch text, which makes their
// rates comparable.
std::string MoveText(int i) {
  // Position, yaw and time vary with i, so the texts differ: i = 6 gives x = 9, a yaw of 60
  // degrees and a time ending in 006.
  return SyncPlayerMoveDataExtension::ConvertTo({1.5f * static_cast<float>(i), 0.f, -3.25f}, {2.f, 0.f, 0.5f},
                                                engine::Quaternion::Euler(0, 10.f * static_cast<float>(i), 0), 1,
                                                1700000000000 + i)
      ->ToString();
}

std::vector<std::string> TwentyRecords() {
  std::vector<std::string> records;
  for (int i = 0; i < 20; ++i) {
    // The base is above the signed 32-bit maximum, hence the unsigned literal. The uid follows the
    // same i % 5 as the switch, so five uids recur, four records each.
    const uint32_t uid = 3000000000u + static_cast<uint32_t>(i % 5);
    switch (i % 5) {
      case 0: {
        SyncPlayerInfoData info;
        info.uid = uid;
        info.userID = -1;
        info.isAI = true;
        info.teamId = "EnemyAI";
        info.hp = info.maxHP = 60;
        info.move = MoveText(i);
        SyncPlayerCustomizeData skin;
        skin.address = "common::skin::Skin::avatar-sample_lite";
        info.items.push_back(skin);
        records.push_back(MinionRecordText(WSDataType::Info, uid, info));
        break;
      }
      case 1:
      case 2:
        records.push_back(MinionRecordText(WSDataType::Move, uid, MoveText(i)));
        break;
      case 3: {
        AttackData attack;
        attack.attackType = AttackType::RirozazMeteor;
        attack.power = 5;
        // The attack is turned into JSON text first and carried as a string inside the animation
        // record, so its quotes are escaped again when that record is written.
        records.push_back(MinionRecordText(
            WSDataType::Animation, uid,
            SyncPlayerAnimationData(PlayerAnimationType::Attack, 1700000000000, engine::RecordJson::ToJson(attack))));
        break;
      }
      default: {
        // Only i = 4, 9, 14 and 19 arrive here: the even ones throw, the odd ones change HP. The
        // whole mix is 4 Info, 8 Move, 4 Animation, 2 ThrowBomb and 2 Change_HP.
        if (i % 2 == 0) {
          records.push_back(MinionRecordText(WSDataType::ThrowBomb, uid,
                                             ThrowData(AttackType::XiaolangBomb, {0, 0, 20}, {1, 0, 2},
                                                       engine::Quaternion::Identity(), 1700000000000, "", 5)));
        } else {
          SyncChangeHPData hp{40, 60, 1234, 20, false, {1, 0, 2}};
          records.push_back(MinionRecordText(WSDataType::Change_HP, uid, hp));
        }
      }
    }
  }
  return records;
}

void BM_MinionBatchEncode(benchmark::State& state) {
  const std::vector<std::string> sample = TwentyRecords();
  for (auto _ : state) {
    // Building the records belongs to the measured work; the sample above exists only to learn the
    // batch's size in bytes.
    std::vector<std::string> records = TwentyRecords();
    auto frames = MinionBatches(records, 20);
    benchmark::DoNotOptimize(frames);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MinionBatches(sample, 20).front().size()));
}
BENCHMARK(BM_MinionBatchEncode);

void BM_MinionBatchDecode(benchmark::State& state) {
  const std::string frame = MinionBatches(TwentyRecords(), 20).front();
  for (auto _ : state) {
    auto records = ReadMinionBatch(frame);
    int read = 0;
    for (const MinionRecordRead& r : *records) {
      // Each kind goes through its own reader and adds 1 when a value comes back. A kind without a
      // case adds nothing, so it too shows up as a total below 20.
      switch (r.ua) {
        case WSDataType::Info: read += ReadPlayerRecord<SyncPlayerInfoData>(r.text).has_value(); break;
        case WSDataType::Move: read += ReadMoveRecord(r.text).has_value(); break;
        case WSDataType::Animation: read += ReadPlayerRecord<SyncPlayerAnimationData>(r.text).has_value(); break;
        case WSDataType::Change_HP: read += ReadChangeHpRecord(r.text).has_value(); break;
        case WSDataType::ThrowBomb: read += ReadThrowRecord(r.text).has_value(); break;
        default: break;
      }
    }
    if (read != 20) state.SkipWithError("a record did not read");
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_MinionBatchDecode);

void BM_MinionBatchBareNlohmannParse(benchmark::State& state) {
  const std::string frame = MinionBatches(TwentyRecords(), 20).front();
  for (auto _ : state) {
    const nlohmann::json batch = nlohmann::json::parse(frame);
    std::size_t members = 0;
    // The elements of data are strings that hold JSON themselves, so each needs a second parse.
    // Summing the member counts gives the loop a result that depends on every parse.
    for (const auto& text : batch["data"]) members += nlohmann::json::parse(text.get<std::string>()).size();
    benchmark::DoNotOptimize(members);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_MinionBatchBareNlohmannParse);

}  // namespace
