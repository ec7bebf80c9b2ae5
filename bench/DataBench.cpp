// RecordJson writing and reading a 20-field record (room-channel payload sized).
#include "engine/Data/RecordJson.h"

#include <benchmark/benchmark.h>

namespace {

// Times one populated Payload in both directions: the write benchmark serializes the same const
// record on each pass, and the read benchmark parses text that ToJson made from an equal record.
// The member initializers are the test data, so changing one changes the work measured.
enum class Mode { Idle = 0, Run = 2 };

struct Position {
  float x = 1.5f, y = -0.25f, z = 100.125f;
};
HV_RECORD(Position, x, y, z)

struct Payload {
  int id = 12345;
  std::string name = "player-name";
  bool visible = true;
  float speed = 3.75f;
  Mode mode = Mode::Run;
  // Needs more than 32 bits.
  std::int64_t time = 1700000000123;
  // Above 2147483647, so it fits 32 bits only when unsigned.
  std::uint32_t uid = 4000000000u;
  Position position;
  float yaw = 90.5f;
  int hp = 100;
  int maxHp = 120;
  std::string skin = "skin_0042";
  bool grounded = false;
  // Has no exact binary form, unlike Position's three values.
  float jump = 0.1f;
  int team = 2;
  std::string room = "room-7f3a";
  std::vector<int> items{1, 2, 3, 4};
  double score = 1234.5678;
  int combo = 7;
  std::string emote = "wave";
};
HV_RECORD(Payload, id, name, visible, speed, mode, time, uid, position, yaw, hp, maxHp, skin, grounded, jump, team,
          room, items, score, combo, emote)

void BM_RecordJsonWrite(benchmark::State& state) {
  const Payload p;
  for (auto _ : state) benchmark::DoNotOptimize(engine::RecordJson::ToJson(p));
}
BENCHMARK(BM_RecordJsonWrite);

void BM_RecordJsonRead(benchmark::State& state) {
  // Built before the loop, so the timing covers parsing alone.
  const std::string text = engine::RecordJson::ToJson(Payload{});
  state.SetLabel(std::to_string(text.size()) + " bytes");
  for (auto _ : state) benchmark::DoNotOptimize(engine::RecordJson::FromJson<Payload>(text));
}
BENCHMARK(BM_RecordJsonRead);

}  // namespace
