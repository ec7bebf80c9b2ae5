#pragma once
// Debug: the engine's log, on spdlog, and the run-time development-build switch.
//
// Everything the app logs goes through here so that tests can capture it and the
// level can be set from the command line.
//
//   engine::Debug::Log("scene {} loaded", name);
//   engine::Debug::LogWarning("retrying {}", command);
//   if (engine::Debug::isDebugBuild()) { ... }
//
// Never pass secrets (tokens, codes, keys) to these functions: log names and sizes.
// Thread-safe: worker threads may log.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Trace = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5, Off = 6 };

class Debug {
 public:
  // Development builds show extra UI (debug menu, error dialogs). A run-time switch
  // so that tests cover both kinds of build.
  static bool isDebugBuild();
  static void SetDebugBuild(bool on);

  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // Parses "trace", "debug", "info", "warning"/"warn", "error", "critical", "off".
  static bool TryParseLevel(std::string_view text, LogLevel& out);

  static void Write(LogLevel level, std::string_view message);
  // How a message appears in the log output: always one line, so that no text it
  // carries (a peer's chat line or name, say) can pass for a log record of its own or
  // rewrite the terminal. Line breaks are written as \n, other control characters
  // (terminal escapes, carriage returns) as \xNN, C1 controls, line separators and
  // bidirectional controls as \uNNNN; past 16 KiB the rest is only counted. Every
  // message goes through this, so callers need not escape what they log. Sinks get the
  // message as given.
  static std::string Printable(std::string_view message);

  template <class... A>
  static void Log(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void LogDebug(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void LogWarning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void LogError(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }

  // Test hook: every written line (after level filtering) also goes to the sink.
  // Returns an id for RemoveSink.
  using Sink = std::function<void(LogLevel, const std::string&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

}  // namespace engine
