#pragma once
// The boss's defeat report: the chat line every player in the room reads and the plain
// text the operators' tool receives.
//
//   std::string line = hv::raid_report::Message(texts, model);          // "K-UU4X"
//   co_await chat->SendSystemLogAsync(line, "", 0, icon, "");
//   if (auto url = hv::raid_report::ToolUrl(domain)) post(*url, hv::raid_report::Body(line));
//
// Pure functions; main thread only where they read services.

#include "Core/Records/Server/Domain.h"

#include <optional>
#include <string>

namespace hv {

class ILocalizationService;
class RaidBattleModel;

namespace raid_report {

inline constexpr const char* kMessageKey = "K-UU4X";
inline constexpr const char* kIconPath = "/etc/ovra_icon/128.png";
inline constexpr const char* kToolPath = "/post_discord";

// The localised line; without a recorded last attacker its name and id are empty.
std::string Message(ILocalizationService& texts, const RaidBattleModel& model);
// The line without the chat's colour tags.
std::string PlainText(std::string message);
// The text with the tool channel's markup and mentions made inert, so that a player's
// name neither formats the report nor calls anybody.
std::string EscapeForTool(const std::string& text);
// {"message": escaped plain text}.
std::string Body(const std::string& message);
// Where the report goes: the domain's tool server with the report's path; none while
// the domain names no tool server (the report is then not posted at all). A bare host
// is reached over HTTPS.
std::optional<std::string> ToolUrl(const IReaderDomain& domain);

}  // namespace raid_report
}  // namespace hv
