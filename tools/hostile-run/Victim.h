#pragma once
// Victim: the real hv-client process under attack, watched from outside: its resident
// memory from /proc, its frame pacing, players, room presence and connects from its log.
//
//   Victim victim(root / "victim", server.BaseUrl());
//   victim.Start();
//   victim.WaitFor([&] { return victim.Presence().has_value(); }, 90s);
//   victim.BeginWindow();
//   ...                                   // the attack
//   Victim::Window seen = victim.EndWindow();
//
// A thread of its own samples the process every 100 ms; the accessors are thread-safe.

#include "engine/Core/ChildProcess.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace hv::hostile {

class Victim {
 public:
  Victim(std::filesystem::path root, std::string serverUrl);
  ~Victim();
  Victim(const Victim&) = delete;
  Victim& operator=(const Victim&) = delete;

  // Launches hv-client (auto-tap, debug log, player trace) in `world`; its log goes to
  // a file of its own per launch.
  bool Start(const std::string& world);
  bool Running();
  // SIGTERM: the exit status, and the time from the signal to the process's end.
  struct Stopped {
    int status = -1;
    std::chrono::milliseconds took{0};
  };
  Stopped Stop();

  struct Presence {
    std::string room;
    std::uint32_t uid = 0;
  };
  std::optional<Presence> CurrentPresence();
  // Where the local player stands (x, z), by its trace.
  std::pair<double, double> Position();
  // How many times the room channel started a connection in this launch.
  int Connects();
  // Lines of this launch's log holding `needle`.
  std::vector<std::string> LinesWith(const std::string& needle);
  std::string LogPath();
  std::filesystem::path DataDir() const { return root_ / "data"; }
  long RssKb();

  // What was seen between BeginWindow and EndWindow: frame pacing (the client's "frame
  // pacing" lines), resident memory, and the most remote players at once.
  struct Window {
    double seconds = 0;
    int frames = 0;
    double longestFrameMs = 0;
    double slowestSecondFps = 1e9;  // the fewest frames of one whole second
    long startRssKb = 0;
    long peakRssKb = 0;
    std::size_t mostPlayers = 0;
    std::size_t playersJoined = 0;
    int connects = 0;
    double Fps() const { return seconds > 0 ? frames / seconds : 0; }
  };
  void BeginWindow();
  Window EndWindow();
  // Since the launch.
  Window Whole();

  // Polls `done` every 50 ms until it holds, `limit` passes or the process ends.
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);

 private:
  void Sample();
  void ReadNewLines();
  void TakeLine(const std::string& line);
  static void Add(Window& window, const std::string& line);

  std::filesystem::path root_;
  std::string serverUrl_;
  engine::ChildProcess process_;
  int launch_ = 0;
  std::mutex mutex_;
  std::filesystem::path log_;
  std::size_t logOffset_ = 0;
  std::string partial_;
  std::vector<std::string> lines_;
  std::optional<Presence> presence_;
  std::set<std::uint32_t> players_;
  int connects_ = 0;
  std::pair<double, double> position_{0, 0};
  long rssKb_ = 0;
  std::optional<Window> window_;
  Window whole_;
  std::chrono::steady_clock::time_point windowStart_;
  std::chrono::steady_clock::time_point launched_;
  pid_t pid_ = -1;
  bool stopping_ = false;
  std::thread sampler_;
};

}  // namespace hv::hostile
