// Loopback network throughput: WebSocket messages per second through the client's
// receive queue, and HTTP requests per second through WebRequest, both against the
// in-process test peers.
#include "engine/Core/Testing.h"
#include "engine/Net/NetTestPeers.h"
#include "engine/Net/WebRequest.h"
#include "engine/Net/WebSocket.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Drives a message burst over a WebSocket and batches of parallel HTTP posts against servers
// living in the same process. Both benchmarks send without waiting on the returned task, then run
// frames of the test loop until the expected messages are counted or every request is done. The
// time therefore includes those frames as well as the network work.
void BM_WebSocketFramesThroughQueue(benchmark::State& state) {
  engine::testing::TestLoop loop;
  engine::nettest::LoopbackWsServer server;
  WebSocket ws(server.Url());
  int64_t received = 0;
  ws.AddMessageListener([&](std::span<const uint8_t>) { ++received; });
  auto connect = ws.Connect();
  if (!engine::testing::RunUntilReal([&] { return connect.IsCompleted(); }) || connect.IsFaulted()) {
    state.SkipWithError("connect failed");
    return;
  }
  const int64_t burst = state.range(0);
  for (auto _ : state) {
    // The count is never reset, so each round aims past the last: with 1,000 received and a burst
    // of 1,000, it ends at 2,000.
    int64_t target = received + burst;
    ws.Send("burst:" + std::to_string(burst)).Forget();
    while (received < target) loop.Loop().RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_WebSocketFramesThroughQueue)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WebRequestsPerSecond(benchmark::State& state) {
  engine::testing::TestLoop loop;
  engine::nettest::LoopbackHttpServer server;
  const int parallel = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<WebRequest> requests;
    // Room for the whole batch is taken up front, so growth never moves requests that were already
    // sent.
    requests.reserve(parallel);
    for (int i = 0; i < parallel; ++i) {
      requests.push_back(WebRequest::Post(server.Url("/echo"), "{\"command\":\"ping\"}", "application/json"));
      requests.back().SendWebRequest().Forget();
    }
    auto allDone = [&] {
      for (auto& r : requests) {
        if (!r.IsDone()) return false;
      }
      return true;
    };
    while (!allDone()) loop.Loop().RunFrame();
    for (auto& r : requests) {
      // A finished request may still have failed, so results are checked once all are done.
      if (r.Result() != WebRequestResult::Success) state.SkipWithError("request failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * parallel);
}
BENCHMARK(BM_WebRequestsPerSecond)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
