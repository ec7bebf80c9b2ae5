#pragma once
// The hostile run's shared state: the in-process development server, the victim
// client, the honest bystanders, and the steps (one per fault of the hostile-peer
// probe and one per case that held there), each ending in one PASS or FAIL line.

#include "Peers.h"
#include "Victim.h"

#include "devserver/DevServer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv::hostile {

struct RunOptions {
  std::size_t players = 300;  // fake players of the flood
  std::chrono::seconds seconds{4};  // how long the crowd floods
  bool keep = false;          // keep the temporary directory
  // The probe's own sizes of the hostile skins (a 200,000-node chain, 100,000
  // expressions); else sizes just past the importer's bounds, which the sanitizer
  // build refuses in a fraction of the time.
  bool fullModels = false;
  std::string only;  // when set, only the steps whose name holds it
  // How long each other attack lasts: the crowd's time, 10 s at most.
  std::chrono::seconds StepSeconds() const { return std::min(seconds, std::chrono::seconds(10)); }
};

// What the victim and the bystanders may show under attack. The sanitizer build (CI's
// short form) runs everything several times slower on a shared machine: its bounds are
// far from a healthy frame or echo, yet far below the freezes and stalls of the probe
// (a frame of 67.7 s, minutes at 100 % of the main thread). Release bounds are tight.
struct Limits {
#if defined(__SANITIZE_ADDRESS__)
  static constexpr double kLongestFrameMs = 3000;
  static constexpr double kMinFps = 10;  // of the client's 30, over a step
  static constexpr double kEchoP95Ms = 3000;
#else
  static constexpr double kLongestFrameMs = 500;
  static constexpr double kMinFps = 20;
  static constexpr double kEchoP95Ms = 100;
#endif
  static constexpr long kRssGrowthKb = 400 * 1024;
  static constexpr std::size_t kCapacity = 50;  // every world of the development server
  // From the server's being back on its port to the victim's presence in its room.
  static constexpr std::chrono::milliseconds kReconnect{5000};
  // How long the victim's connection is up before its server is restarted: the client
  // rejoins a restarted server at once only from a connection that had lasted (one
  // closed sooner waits for the room channel's 5-second check).
  static constexpr std::chrono::milliseconds kSteadyConnection{6000};
  // From SIGTERM: the client's own shutdown by its log, and the process's end (which the
  // sanitizers slow down).
  static constexpr std::chrono::milliseconds kQuit{1000};
#if defined(__SANITIZE_ADDRESS__)
  static constexpr std::chrono::milliseconds kProcessGone{3000};
#else
  static constexpr std::chrono::milliseconds kProcessGone{1000};
#endif
};

// Hostile skins written over the sample skins of the content directory: returns the
// skin addresses that now hold them, with a word on each.
struct HostileSkin {
  std::string address;
  std::string what;
};
std::vector<HostileSkin> WriteHostileSkins(const std::filesystem::path& content, bool fullSizes);

struct Outcome {
  bool passed = false;
  std::string detail;
};

class HostileRun {
 public:
  explicit HostileRun(RunOptions options);
  ~HostileRun();

  // Runs every step; returns the number of failures.
  int RunAll();

  /* SHARED BY THE STEPS */
  RunOptions options;
  std::filesystem::path root;
  devserver::DevServerOptions serverOptions;
  std::unique_ptr<devserver::DevServer> server;
  std::unique_ptr<Victim> victim;
  Victim::Presence presence;
  std::pair<double, double> spawn{0, 0};  // where the victim stands (x, z)
  std::vector<std::unique_ptr<Bystander>> bystanders;
  std::string observerToken;
  std::vector<HostileSkin> hostileSkins;
  // When the victim was last seen back in its room after a restart.
  std::chrono::steady_clock::time_point victimBackAt{};

  std::uint16_t Port() const { return server->Port(); }
  // A new account's token.
  std::string NewAccount(const std::string& name);
  // A uid no other step uses.
  std::uint32_t NextUid() { return nextUid_++; }
  // Stops the server and starts it again on its port with its directories.
  void RestartServer();
  // Honest members of the victim's room (new ones after a restart).
  void JoinBystanders();
  // Whether every bystander is still connected; the echo latencies they saw since the
  // last call (ms), sorted.
  bool BystandersStayed(std::vector<double>* latencies = nullptr);
  // The victim is running, still on its one connection (no reconnect since `connects`).
  Outcome VictimWell(int connects);
  // Between steps: waits (2 min at most) until the server answers an echo within
  // 100 ms, so that one step's backlog is not the next one's attack; bystanders that
  // were dropped are replaced. Returns how long it waited.
  std::chrono::milliseconds Settle();
  // Waits for the victim's presence in its room, seen by a member that joins it now.
  std::optional<std::chrono::milliseconds> WaitForVictimPresence(std::chrono::milliseconds limit);

 private:
  void Setup();
  std::uint32_t nextUid_ = 70000000;
  std::size_t accounts_ = 0;
};

double Percentile(std::vector<double> values, double p);
// A victim client of a step's own in `world`, its area built and its avatar standing.
std::unique_ptr<Victim> GameVictim(HostileRun& run, const std::string& world);
std::string Figures(const Victim::Window& window);

// The steps, in the order they run.
struct Step {
  std::string name;
  std::function<Outcome(HostileRun&)> run;
};
std::vector<Step> ClientSteps();
std::vector<Step> GameSteps();
std::vector<Step> VoxelSteps();
std::vector<Step> MediaSteps();
std::vector<Step> ServerSteps();
std::vector<Step> RestartSteps();
std::vector<Step> ExitSteps();

}  // namespace hv::hostile
