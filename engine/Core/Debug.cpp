/*
 * Filters each message by a global level, writes it to a coloured stderr logger as one printable
 * line, then passes the unescaped text to the registered sinks. The level and build switch are
 * atomics that can be read without a lock, while one mutex guards the sink table. The logger and
 * the table are created on first use.
 */
#include "engine/Core/Debug.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace engine {
namespace {

std::atomic<bool> g_debugBuild{true};
std::atomic<int> g_level{static_cast<int>(LogLevel::Info)};

struct Sinks {
  std::mutex mutex;
  std::map<int, Debug::Sink> sinks;
  int next = 1;
};
Sinks& sinks() {
  static Sinks s;
  return s;
}

std::shared_ptr<spdlog::logger> logger() {
  static const std::shared_ptr<spdlog::logger> l = [] {
    auto lg = spdlog::stderr_color_mt("hv");
    lg->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // The logger lets everything through, so g_level alone decides what is written.
    lg->set_level(spdlog::level::trace);
    return lg;
  }();
  return l;
}

spdlog::level::level_enum toSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Trace: return spdlog::level::trace;
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Critical: return spdlog::level::critical;
    case LogLevel::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}

}  // namespace

bool Debug::isDebugBuild() { return g_debugBuild.load(); }
void Debug::SetDebugBuild(bool on) { g_debugBuild.store(on); }
void Debug::SetLevel(LogLevel level) { g_level.store(static_cast<int>(level)); }
LogLevel Debug::Level() { return static_cast<LogLevel>(g_level.load()); }

bool Debug::TryParseLevel(std::string_view text, LogLevel& out) {
  static const std::pair<std::string_view, LogLevel> names[] = {
      {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug},     {"info", LogLevel::Info},
      {"warning", LogLevel::Warning}, {"warn", LogLevel::Warning}, {"error", LogLevel::Error},
      {"critical", LogLevel::Critical}, {"off", LogLevel::Off}};
  // Matching is exact and case-sensitive, and `out` keeps its value when no name matches.
  for (auto& [n, l] : names) {
    if (n == text) {
      out = l;
      return true;
    }
  }
  return false;
}

namespace {

// Longest message written as it is; the rest is counted, not shown.
constexpr size_t kMaxShownBytes = 16384;

// Line and paragraph separators and the bidirectional controls (U+2028..U+202E,
// U+2066..U+2069): a terminal or viewer may break a line at them or reorder what follows.
bool IsHiddenFormat(std::string_view m, size_t i) {
  // These characters all take three bytes in UTF-8 starting with 0xe2, so a sequence cut short by
  // the end of the message is not matched.
  if (i + 2 >= m.size() || static_cast<unsigned char>(m[i]) != 0xe2) return false;
  const auto b = static_cast<unsigned char>(m[i + 1]), c = static_cast<unsigned char>(m[i + 2]);
  return (b == 0x80 && c >= 0xa8 && c <= 0xae) || (b == 0x81 && c >= 0xa6 && c <= 0xa9);
}

}  // namespace

// Works byte by byte: harmless bytes, including those of other UTF-8 characters, are copied, and
// the rest become visible escapes. The cut for long messages is made on the input, so escapes can
// make the result longer than the limit.
std::string Debug::Printable(std::string_view message) {
  std::string out;
  size_t shown = message.size();
  if (shown > kMaxShownBytes) {
    shown = kMaxShownBytes;
    while (shown > 0 && (static_cast<unsigned char>(message[shown]) & 0xc0) == 0x80) --shown;  // whole characters
  }
  out.reserve(shown + 8);
  for (size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(message[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (IsHiddenFormat(message, i)) {
      // Puts the code point together from its three bytes: e2 80 a8 gives 0x2000 | 0x000 | 0x28 =
      // U+2028. The two continuation bytes are then skipped.
      const char32_t code = ((c & 0x0fu) << 12) | ((static_cast<unsigned char>(message[i + 1]) & 0x3fu) << 6) |
                            (static_cast<unsigned char>(message[i + 2]) & 0x3fu);
      out += fmt::format("\\u{:04x}", static_cast<uint32_t>(code));
      i += 2;
    } else if (c == '\t' || (c >= 0x20 && c != 0x7f && c != 0xc2)) {
      out += static_cast<char>(c);
    } else if (c == 0xc2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(message[i + 1]) <= 0x9f) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned char>(message[++i]));  // C1 controls in UTF-8
    } else if (c == 0xc2) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("\\x{:02x}", c);
    }
  }
  if (shown < message.size()) out += fmt::format(" \u2026 ({} more bytes)", message.size() - shown);
  return out;
}

void Debug::Write(LogLevel level, std::string_view message) {
  // Off is the highest value, so setting it as the level silences even Critical.
  if (level == LogLevel::Off || static_cast<int>(level) < g_level.load()) return;
  // Most text needs no escaping and skips the copy. The test must catch every byte Printable could
  // change; 0xc2 and 0xe2 also begin harmless characters, which Printable then leaves alone.
  const bool plain = message.size() <= kMaxShownBytes && std::none_of(message.begin(), message.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c < 0x20 && c != '\t') || c == 0x7f || c == 0xc2 || c == 0xe2;
  });
  if (plain) {
    // The message is passed as an argument, not as the format, so braces in it are printed
    // literally.
    logger()->log(toSpd(level), "{}", message);
  } else {
    logger()->log(toSpd(level), "{}", Printable(message));
  }
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  if (s.sinks.empty()) return;
  std::string text(message);
  // Sinks run with the mutex held, so a sink must not log or add or remove sinks itself. In
  // return, no sink is still running on another thread once RemoveSink returns.
  for (auto& [id, sink] : s.sinks) sink(level, text);
}

int Debug::AddSink(Sink sink) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  int id = s.next++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Debug::RemoveSink(int id) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

}  // namespace engine
