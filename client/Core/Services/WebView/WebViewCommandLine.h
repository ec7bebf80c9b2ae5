#pragma once
// WebViewCommandLine: reads one text a page posted into its command and argument text.
// The line is split at blanks (U+0020 only, runs count as one); a part that must keep
// its blanks is wrapped in a segment, "⌈︸" content "︷⌋" (no line feed inside), which
// comes back whole where it stands as a piece of its own.
//
//   auto line = hv::WebViewCommandLine::Read("prize   gold  100");
//   line->type;       // WebViewReceiveCommandType::Prize
//   line->argument;   // "gold 100"
//
// A text holding "\"logType\"" is a console report, never a command (IsConsoleReport).
// Plain functions; any thread.

#include "Core/Services/WebView/WebViewReceiveCommand.h"

#include <optional>
#include <string>
#include <string_view>

namespace hv {

class WebViewCommandLine {
 public:
  WebViewCommandLine() = delete;

  static constexpr std::string_view SegmentOpen = "\u2308\uFE38";
  static constexpr std::string_view SegmentClose = "\uFE37\u230B";
  static constexpr std::string_view Placeholder = "!!ovra_regax_replace";

  struct Line {
    WebViewReceiveCommandType type = WebViewReceiveCommandType::None;
    std::string word;
    std::string argument;
  };

  static bool IsConsoleReport(std::string_view text) { return text.find("\"logType\"") != std::string_view::npos; }
  // None for an empty text or one of blanks only; an unknown word reads as None.
  static std::optional<Line> Read(std::string_view text);
};

}  // namespace hv
