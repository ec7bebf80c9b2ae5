// The steps of the victim's lifecycle: a server gone under it (behind a flood, and
// plainly), the quit on a signal, and a launch with its device identifier tampered.

#include "HostileRun.h"

#include <fmt/format.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace hv::hostile {

namespace {

using namespace std::chrono_literals;

// The server stops under the victim's lasting connection and comes back on its port: the
// victim is present in its room again within 5 s of the server's return.
Outcome Reconnect(HostileRun& run, bool behindAFlood) {
  std::this_thread::sleep_until(run.victimBackAt + Limits::kSteadyConnection);
  const int connects = run.victim->Connects();
  std::unique_ptr<Crowd> crowd;
  std::thread flooding;
  if (behindAFlood) {
    const std::size_t players = std::min<std::size_t>(run.options.players, 100);
    const auto tokens = Accounts(run.Port()).SignUp((players + 7) / 8, "drop");
    crowd = std::make_unique<Crowd>(run.Port(), run.presence.room, run.presence.uid, run.spawn);
    crowd->Join(tokens, players, 8, 90000000, players);
    flooding = std::thread([&] { crowd->Flood(3s, 20.0); });
    std::this_thread::sleep_for(1500ms);  // records relayed to the victim and not yet taken
  }
  std::optional<std::chrono::milliseconds> seen;
  try {
    run.RestartServer();
    seen = run.WaitForVictimPresence(Limits::kReconnect + 10s);
  } catch (...) {
    if (flooding.joinable()) flooding.join();
    throw;
  }
  if (flooding.joinable()) flooding.join();
  crowd.reset();
  run.JoinBystanders();
  if (!run.victim->Running()) return {false, "the victim is not running"};
  if (!seen) return {false, "the victim was not back in its room within 15 s"};
  run.victimBackAt = std::chrono::steady_clock::now();
  const std::string figures =
      fmt::format("back in its room {} ms after the server's restart ({} connects)", seen->count(),
                  run.victim->Connects() - connects);
  if (*seen > Limits::kReconnect) return {false, figures};
  return {true, figures};
}

Outcome Quit(HostileRun& run) {
  const Victim::Stopped stopped = run.victim->Stop();
  const auto signalled = run.victim->LinesWith("hv-client: signal");
  const auto ended = run.victim->LinesWith("hv-client stopped after");
  // "[hh:mm:ss.mmm]" of a line, in seconds.
  auto at = [](const std::string& line) {
    int h = 0, m = 0;
    double s = 0;
    return std::sscanf(line.c_str(), "[%d:%d:%lf]", &h, &m, &s) == 3 ? h * 3600 + m * 60 + s : -1e9;
  };
  const std::string figures = fmt::format("exit status {}, the process gone {} ms after SIGTERM", stopped.status,
                                          stopped.took.count());
  if (stopped.status != 0) return {false, figures};
  if (signalled.empty() || ended.empty()) return {false, "the quit was not logged; " + figures};
  const double shutdown = at(ended.back()) - at(signalled.front());
  const std::string both = fmt::format("{}, its shutdown {:.0f} ms by its log", figures, shutdown * 1000);
  if (stopped.took > Limits::kProcessGone || shutdown > Limits::kQuit.count() / 1000.0) return {false, both};
  return {true, both};
}

int SignUps(HostileRun& run) {
  int count = 0;
  for (const std::string& body : run.server->Requests().BodiesFor("/api")) {
    if (body.find("\"UserSignupRequest\"") != std::string::npos) ++count;
  }
  return count;
}

// One hex digit of the stored device identifier changed: the next launch signs in as
// before and the file is whole again.
Outcome TamperedDeviceId(HostileRun& run) {
  const auto file = run.victim->DataDir() / "device-id";
  std::stringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  const std::string intact = text.str();
  if (intact.size() < 36) return {false, "no device-id file after the first launch"};
  std::string tampered = intact;
  tampered[0] = tampered[0] == 'a' ? 'b' : 'a';
  std::ofstream(file, std::ios::binary | std::ios::trunc) << tampered;
  const int before = SignUps(run);

  if (!run.victim->Start("novim-skyland")) return {false, "the second launch did not start"};
  const bool present = run.victim->WaitFor([&] { return run.victim->CurrentPresence().has_value(); }, 120s);
  const auto again = run.victim->CurrentPresence();
  run.victim->Stop();
  std::stringstream after;
  after << std::ifstream(file, std::ios::binary).rdbuf();
  if (!present) return {false, "the second launch never came into its room; its log: " + run.victim->LogPath()};
  if (SignUps(run) != before) return {false, "the second launch signed up a new account"};
  if (!run.victim->LinesWith("scene SignUp started").empty()) return {false, "the second launch went to the sign-up"};
  if (after.str() != intact) return {false, "the device-id file was not restored"};
  return {true, fmt::format("signed in as before (uid {} in '{}'), no sign-up, the file whole again", again->uid,
                            again->room)};
}

}  // namespace

std::vector<Step> RestartSteps() {
  return {
      {"item 2, reconnect after the server dropped it behind a flood", [](HostileRun& run) { return Reconnect(run, true); }},
      {"held, reconnect after a server restart", [](HostileRun& run) { return Reconnect(run, false); }},
  };
}

std::vector<Step> ExitSteps() {
  return {
      {"item 7, quit on SIGTERM", Quit},
      {"item 6, a tampered device-id", TamperedDeviceId},
  };
}

}  // namespace hv::hostile
