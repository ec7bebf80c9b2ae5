// The Move record: a send tick's worth of a busy room (500 records) read from their
// record texts, in the JSON form this client writes and in the colon form older
// writers use; and one movement encoded into its text, as the local player does
// every frame it moves.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Player/SyncPlayerMoveData.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "engine/Data/RecordJson.h"

namespace {

using namespace hv;

constexpr int kRecords = 500;

std::vector<std::string> MoveRecords(bool colonForm) {
  std::vector<std::string> records;
  for (int i = 0; i < kRecords; ++i) {
    std::string text;
    if (colonForm) {
      text = "m:" + std::to_string(1234 + i) + ":25:-812:r:0:7:0:7:w:" + std::to_string(i % 3) +
             ":t:" + std::to_string(1700000000000 + i);
    } else {
      text = SyncPlayerMoveDataExtension::ConvertTo(
                 engine::Vector3(123.4f + i, 2.5f, -81.25f), engine::Vector3(3.2f, 0, -1.5f),
                 engine::Quaternion(0, 0.7071f, 0, 0.7071f), i % 3, 1700000000000 + i)
                 ->ToString();
    }
    records.push_back(engine::RecordJson::ToJson(WSSyncData<std::string>{WSDataType::Move, 7, 1700000000000, text}));
  }
  return records;
}

void DecodeMoves(benchmark::State& state, bool colonForm) {
  const std::vector<std::string> records = MoveRecords(colonForm);
  for (auto _ : state) {
    int read = 0;
    for (const std::string& record : records) {
      auto move = ReadMoveRecord(record);
      read += move.has_value();
      benchmark::DoNotOptimize(move);
    }
    if (read != kRecords) state.SkipWithError("a record did not read");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_DecodeMoveRecordsJson(benchmark::State& state) { DecodeMoves(state, false); }
void BM_DecodeMoveRecordsColon(benchmark::State& state) { DecodeMoves(state, true); }

void BM_EncodeMove(benchmark::State& state) {
  const engine::Vector3 position(123.4f, 2.5f, -81.25f);
  const engine::Vector3 velocity(3.2f, 0, -1.5f);
  const engine::Quaternion rotation(0, 0.7071f, 0, 0.7071f);
  for (auto _ : state) {
    std::string text =
        SyncPlayerMoveDataExtension::ConvertTo(position, velocity, rotation, 2, 1700000000000)->ToString();
    benchmark::DoNotOptimize(text);
  }
}

BENCHMARK(BM_DecodeMoveRecordsJson);
BENCHMARK(BM_DecodeMoveRecordsColon);
BENCHMARK(BM_EncodeMove);

}  // namespace
