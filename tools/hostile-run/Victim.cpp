#include "Victim.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace hv::hostile {

namespace {

// "VmRSS:  123456 kB" of /proc/PID/status; 0 when the process is gone or a zombie.
long ReadRssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  long rss = 0;
  bool zombie = false;
  while (std::getline(status, line)) {
    if (line.starts_with("State:") && line.find('Z') != std::string::npos) zombie = true;
    if (line.starts_with("VmRSS:")) rss = std::atol(line.c_str() + 6);
  }
  return zombie ? 0 : rss;
}

template <class T>
bool After(const std::string& line, const std::string& mark, T& value, const char* format) {
  const auto at = line.find(mark);
  return at != std::string::npos && std::sscanf(line.c_str() + at + mark.size(), format, &value) == 1;
}

}  // namespace

Victim::Victim(std::filesystem::path root, std::string serverUrl)
    : root_(std::move(root)), serverUrl_(std::move(serverUrl)) {
  std::filesystem::create_directories(root_);
  sampler_ = std::thread([this] {
    while (true) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
      }
      Sample();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
}

Victim::~Victim() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  sampler_.join();
  if (process_.Running()) process_.Stop();
}

bool Victim::Start(const std::string& world) {
  std::lock_guard lock(mutex_);
  ++launch_;
  log_ = root_ / ("victim-" + std::to_string(launch_) + ".log");
  logOffset_ = 0;
  partial_.clear();
  lines_.clear();
  presence_.reset();
  players_.clear();
  connects_ = 0;
  whole_ = {};
  window_.reset();
  std::vector<std::string> argv = {HV_CLIENT_PATH, "--server", serverUrl_, "--data-dir", (root_ / "data").string(),
                                   "--cache-dir", (root_ / "cache").string(), "--auto-tap", "--user-name", "Victim",
                                   "--log-level", "debug", "--trace-players"};
  if (!world.empty()) argv.insert(argv.end(), {"--world", world});
  // The sanitizers' leak report at exit is the tests' business, not this run's: the
  // exit is timed.
  const bool started = process_.Start(argv, {.outputFile = log_, .extraEnvironment = {"ASAN_OPTIONS=detect_leaks=0"}});
  pid_ = started ? process_.Pid() : -1;
  launched_ = std::chrono::steady_clock::now();
  return started;
}

bool Victim::Running() {
  std::lock_guard lock(mutex_);
  return pid_ > 0 && ReadRssKb(pid_) > 0;
}

Victim::Stopped Victim::Stop() {
  Sample();
  const auto signalled = std::chrono::steady_clock::now();
  Stopped stopped;
  stopped.status = process_.Stop();
  stopped.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled);
  {
    std::lock_guard lock(mutex_);
    pid_ = -1;
  }
  Sample();  // the last lines
  return stopped;
}

std::optional<Victim::Presence> Victim::CurrentPresence() {
  std::lock_guard lock(mutex_);
  return presence_;
}

std::pair<double, double> Victim::Position() {
  std::lock_guard lock(mutex_);
  return position_;
}

int Victim::Connects() {
  Sample();
  std::lock_guard lock(mutex_);
  return connects_;
}

std::vector<std::string> Victim::LinesWith(const std::string& needle) {
  Sample();
  std::lock_guard lock(mutex_);
  std::vector<std::string> found;
  for (const std::string& line : lines_) {
    if (line.find(needle) != std::string::npos) found.push_back(line);
  }
  return found;
}

std::string Victim::LogPath() {
  std::lock_guard lock(mutex_);
  return log_.string();
}

long Victim::RssKb() {
  std::lock_guard lock(mutex_);
  return rssKb_;
}

void Victim::BeginWindow() {
  Sample();
  std::lock_guard lock(mutex_);
  window_ = Window{.startRssKb = rssKb_, .peakRssKb = rssKb_, .mostPlayers = players_.size()};
  window_->connects = 0;
  windowStart_ = std::chrono::steady_clock::now();
}

Victim::Window Victim::EndWindow() {
  Sample();
  std::lock_guard lock(mutex_);
  Window seen = window_.value_or(Window{});
  window_.reset();
  if (seen.frames == 0) seen.slowestSecondFps = 0;
  return seen;
}

Victim::Window Victim::Whole() {
  Sample();
  std::lock_guard lock(mutex_);
  Window seen = whole_;
  if (seen.frames == 0) seen.slowestSecondFps = 0;
  return seen;
}

bool Victim::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end || !Running()) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

void Victim::Sample() {
  std::lock_guard lock(mutex_);
  if (pid_ > 0) {
    rssKb_ = ReadRssKb(pid_);
    whole_.peakRssKb = std::max(whole_.peakRssKb, rssKb_);
    if (window_) window_->peakRssKb = std::max(window_->peakRssKb, rssKb_);
  }
  ReadNewLines();
}

void Victim::ReadNewLines() {
  if (log_.empty()) return;
  std::ifstream file(log_, std::ios::binary);
  if (!file) return;
  file.seekg(static_cast<std::streamoff>(logOffset_));
  std::stringstream text;
  text << file.rdbuf();
  const std::string chunk = text.str();
  logOffset_ += chunk.size();
  partial_ += chunk;
  std::size_t start = 0;
  for (std::size_t end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n', start)) {
    TakeLine(partial_.substr(start, end - start));
    start = end + 1;
  }
  partial_.erase(0, start);
}

void Victim::TakeLine(const std::string& line) {
  lines_.push_back(line);
  std::uint32_t uid = 0;
  if (After(line, "player trace: uid ", uid, "%u") && line.ends_with(" joined")) {
    players_.insert(uid);
    ++whole_.playersJoined;
    if (window_) ++window_->playersJoined;
  } else if (After(line, "player trace: uid ", uid, "%u") && line.ends_with(" left")) {
    players_.erase(uid);
  } else if (const auto local = line.find("player trace: local uid "); local != std::string::npos) {
    double x = 0, y = 0, z = 0;
    const auto open = line.find('(', local);
    if (open != std::string::npos && std::sscanf(line.c_str() + open, "(%lf, %lf, %lf)", &x, &y, &z) == 3) {
      position_ = {x, z};
    }
  } else if (line.find("room channel: connecting to") != std::string::npos) {
    ++connects_;
    ++whole_.connects;
    if (window_) ++window_->connects;
  } else if (const auto at = line.find("room channel: presence in room '"); at != std::string::npos) {
    const auto from = at + 32;
    const auto quote = line.find('\'', from);
    Presence seen{.room = line.substr(from, quote - from)};
    if (After(line, "' as uid ", seen.uid, "%u")) presence_ = seen;
  }
  whole_.mostPlayers = std::max(whole_.mostPlayers, players_.size());
  if (window_) window_->mostPlayers = std::max(window_->mostPlayers, players_.size());
  Add(whole_, line);
  if (window_) Add(*window_, line);
}

// "frame pacing: 30 frames in 1001 ms, longest 43.1 ms"
void Victim::Add(Window& window, const std::string& line) {
  const auto at = line.find("frame pacing: ");
  if (at == std::string::npos) return;
  int frames = 0;
  double ms = 0, longest = 0;
  if (std::sscanf(line.c_str() + at + 14, "%d frames in %lf ms, longest %lf ms", &frames, &ms, &longest) != 3) return;
  window.frames += frames;
  window.seconds += ms / 1000.0;
  window.longestFrameMs = std::max(window.longestFrameMs, longest);
  window.slowestSecondFps = std::min(window.slowestSecondFps, frames * 1000.0 / std::max(ms, 1.0));
}

}  // namespace hv::hostile
