// The fortress master's fill: a full sample answer (every table, as the development
// server sends it) from its bytes to the first look-up, through the API pipeline's
// parser and the master-data service's checks and copies; next to a bare nlohmann
// parse of the same bytes, the least any reader of the answer has to do.
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"

#include "devserver/api/fortress/FortressMaster.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

const std::string& AnswerBytes() {
  static const std::string bytes = hv::devserver::fortress::MasterInitialGetAnswer().dump();
  return bytes;
}

void BM_MasterFillAndFirstLookUp(benchmark::State& state) {
  const std::string& bytes = AnswerBytes();
  for (auto _ : state) {
    hv::QKMasterDataService master(nullptr);  // a fill and look-ups ask the server nothing
    master.CacheMasterData(hv::ProtoAPIService::ToResponse<proto::MasterInitialGetResponse>(bytes));
    auto row = master.GetCharacterLevelData("ch_003", 5);
    benchmark::DoNotOptimize(row);
    benchmark::DoNotOptimize(master.GetUpgradeNowCost(2.25f));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MasterFillAndFirstLookUp);

// Parse only: no typed rows, no checks, no look-up.
void BM_BareNlohmannParse(benchmark::State& state) {
  const std::string& bytes = AnswerBytes();
  for (auto _ : state) {
    nlohmann::json parsed = nlohmann::json::parse(bytes);
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BareNlohmannParse);

// The look-ups alone on a filled cache, the cost every later reader pays.
void BM_MasterLookUps(benchmark::State& state) {
  hv::QKMasterDataService master(nullptr);
  master.CacheMasterData(hv::ProtoAPIService::ToResponse<proto::MasterInitialGetResponse>(AnswerBytes()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(master.GetUnitHp("common::skin::Skin::ch_003", 5));
    benchmark::DoNotOptimize(master.GetCurrentLevel(2500));
    benchmark::DoNotOptimize(master.GetUpgradeNowCost(2.25f));
    benchmark::DoNotOptimize(master.GetAssetUpgradeLevelData(4, 3));
  }
}
BENCHMARK(BM_MasterLookUps);

}  // namespace
