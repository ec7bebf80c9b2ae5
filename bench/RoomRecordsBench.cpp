// The room channel's game records: a delivered batch of 100 records read, filtered and
// published to its subscribers, against parsing the same bytes with nlohmann JSON alone;
// and a send tick that flushes 500 queued records as one batch.
#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/Core/Testing.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using namespace hv;

constexpr uint32_t kSender = 7;

// 100 move records of one sender, as a tick of a busy room carries them.
std::string HundredRecordBatch() {
  WSSyncDataList batch;
  for (int i = 0; i < 100; ++i) {
    const std::string move = "12.345:0.250:-8.125:0.000:0.707:0.000:0.707:1.5:0.0:3.2:1:0:" + std::to_string(i);
    batch.data.push_back(engine::RecordJson::ToJson(WSSyncData<std::string>{WSDataType::Move, kSender,
                                                                             1700000000000 + i, move}));
  }
  return engine::RecordJson::ToJson(batch);
}

struct Room {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindCoreServices};
  hv::testing::FakeRoomChannel* channel = new hv::testing::FakeRoomChannel();

  Room() {
    ServiceLocator::Add<IRoomChannel>(channel);
    UserRepository::Init();
    UserRepository::GetInstance()->SetUID(42);
  }
};

void BM_RecordBatch100_NlohmannParseOnly(benchmark::State& state) {
  const std::string text = HundredRecordBatch();
  for (auto _ : state) {
    auto parsed = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecordBatch100_NlohmannParseOnly);

void BM_RecordBatch100_DecodeAndDispatch(benchmark::State& state) {
  Room room;
  WSClientReceiver receiver(engine::FrameLoop::Current().GetPostTarget(), hv::testing::ReceiverCollaborators());
  int64_t received = 0;
  auto sub = receiver.Subscribe(WSDataType::Move, [&](const WSSyncDataWithRawData& r) { received += r.time; });
  const std::string text = HundredRecordBatch();
  for (auto _ : state) {
    room.channel->Deliver(text, kSender, 70);
    engine::testing::RunFrames(1);  // the main context publishes
  }
  benchmark::DoNotOptimize(received);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecordBatch100_DecodeAndDispatch);

// The frame the dispatch runs in, alone, to tell its cost from the records'.
void BM_EmptyFrame(benchmark::State& state) {
  Room room;
  for (auto _ : state) engine::testing::RunFrames(1);
}
BENCHMARK(BM_EmptyFrame);

void BM_Queue500AndFlushOneTick(benchmark::State& state) {
  Room room;
  proto::WorldInfoResponse world;
  world.mutable_systeminfo();
  world.mutable_socket()->set_room("novim-skyland_1");
  world.mutable_socket()->set_sendintervalmsec(0);  // a tick every frame
  AreaInformationService::ApplyWorldInfoResponse(std::make_shared<const proto::WorldInfoResponse>(world));
  auto data = std::make_shared<WSClientData>();
  WSClientSender sender(data, hv::testing::SenderCollaborators());
  engine::testing::RunFrames(1);
  const std::string jump = R"({"x":1.5,"y":0.0,"z":-3.25})";
  std::size_t sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < 500; ++i) sender.Send(WSDataType::Jump, jump);
    sender.SetMoveData("12.345:0.250:-8.125:0.000:0.707:0.000:0.707:1.5:0.0:3.2:1:0:1");
    engine::testing::RunFrames(1);
    sent += room.channel->frames.size();
    room.channel->frames.clear();
  }
  if (sent != static_cast<std::size_t>(state.iterations())) state.SkipWithError("each tick must send exactly one batch");
}
BENCHMARK(BM_Queue500AndFlushOneTick);

}  // namespace
