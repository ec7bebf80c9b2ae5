// The development server relaying one room: 50 clients, each sends one record per round
// and receives the other 49 (2,450 deliveries a round). Reports deliveries per second and
// the latency percentiles from a client's send to another client's receipt, all on
// loopback in this process (the clients share one network thread of their own).
#include "devserver/DevServer.h"

#include "RoomRelay/RoomRelayClients.h"

#include <benchmark/benchmark.h>

#include <boost/asio/post.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>


namespace hv::bench::room_relay {

bool Relay::Round() {
  delivered_ = 0;
  // Posted so that the writes start on the network thread, which also runs the read handlers; a
  // stream must not be used from two threads at once. Each record stays in its client's outgoing,
  // as the buffer given to async_write doesn't own the bytes.
  boost::asio::post(io_, [this] {
    for (auto& client : clients_) {
      client->outgoing = TimedRecord(client->uid, kRoom);
      client->ws.async_write(boost::asio::buffer(client->outgoing), [](beast::error_code, std::size_t) {});
    }
  });
  std::unique_lock lock(mutex_);
  return done_.wait_for(lock, std::chrono::seconds(30), [this] { return delivered_ == kClients * (kClients - 1); });
}

// Keeps one read pending per client by queuing the next from the handler. An error ends that
// client's chain, so a round still owed its deliveries returns false after 30 s.
void Relay::Read(Client& client) {
  client.ws.async_read(client.buffer, [this, &client](beast::error_code ec, std::size_t) {
    if (ec) return;
    const std::string text = beast::buffers_to_string(client.buffer.data());
    client.buffer.consume(client.buffer.size());
    // The record's data is JSON inside a JSON string, so its quotes arrive escaped. The pattern is
    // 9 characters long, hence the + 9 to reach the digits.
    const size_t at = text.find(R"(\"time\":)");
    if (text.starts_with(R"({"action":"msg")") && at != std::string::npos) {
      const int64_t sent = std::strtoll(text.c_str() + at + 9, nullptr, 10);
      const int64_t latency = NowNs() - sent;
      std::lock_guard lock(mutex_);
      latencies_.push_back(latency);
      if (++delivered_ == kClients * (kClients - 1)) done_.notify_one();
    }
    Read(client);
  });
}

namespace {

// Reorders `values` in part and takes nanoseconds. With 2,450 values, p 0.50 picks index 1225; the
// clamp keeps p = 1 inside the vector.
double Percentile(std::vector<int64_t>& values, double p) {
  if (values.empty()) return 0;
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
  return static_cast<double>(values[index]) / 1000.0;  // microseconds
}

void BM_DevServerRelaysOneRoomOf50(benchmark::State& state) {
  // Destroyed in reverse order: the relay's thread is joined first, then the server goes, then its
  // folder.
  RelayDataDirectory dir("relay", kClients);
  hv::devserver::DevServer server({.port = 0,
                                   .contentDirectory = dir.path / "content",
                                   .dataDirectory = dir.path / "data",
                                   .maxRoomFramesPerSecond = 1e9,
                                   .roomFrameBurst = 1e9});
  server.Start();
  Relay relay(server.Port());
  for (auto _ : state) {
    if (!relay.Round()) {
      state.SkipWithError("a round did not complete");
      return;
    }
  }
  std::vector<int64_t> latencies = relay.TakeLatencies();
  state.SetItemsProcessed(state.iterations() * kClients * (kClients - 1));
  state.counters["p50_us"] = Percentile(latencies, 0.50);
  state.counters["p95_us"] = Percentile(latencies, 0.95);
  state.counters["p99_us"] = Percentile(latencies, 0.99);
}
// Wall time, as the main thread mostly sleeps in Round() and its CPU time would miss the relaying.
BENCHMARK(BM_DevServerRelaysOneRoomOf50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hv::bench::room_relay
