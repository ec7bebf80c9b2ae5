/*
 * Builds the defeat line from the raid model and turns it into a JSON body and a target URL for
 * the operators' tool. Message keeps the colour tags for the chat; Body strips them, then escapes
 * what is left. Nothing is sent from here, and no state is kept between calls.
 */
#include "Core/Games/Raid/RaidBattleDefeatReport.h"

#include "Core/Games/Raid/RaidBattleModel.h"

#include "Localize/ILocalizationService.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace hv::raid_report {

std::string Message(ILocalizationService& texts, const RaidBattleModel& model) {
  const auto& last = model.LastAttacker();
  engine::FormatParameters parameters{
      {"avatarName", model.AvatarName()},
      {"username", last ? last->Username() : std::string()},
      {"userID", last ? std::to_string(last->UserID()) : std::string()},
      {"mostAttacker", model.GetAttackerWithMostDamage()},
  };
  return texts.GetLocalizedValue(kMessageKey, parameters);
}

std::string PlainText(std::string message) {
  static constexpr std::array<std::string_view, 3> kTags = {"<color=red>", "<color=#1DA1F2FF>", "</color>"};
  for (std::string_view tag : kTags) {
    // The search resumes at the erased position, because the following text has moved down to it.
    for (size_t at = message.find(tag); at != std::string::npos; at = message.find(tag, at)) message.erase(at, tag.size());
  }
  return message;
}

std::string EscapeForTool(const std::string& text) {
  static constexpr std::string_view kMarkup = "\\*_~`|>[]";
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (kMarkup.find(c) != std::string_view::npos) out += '\\';
    out += c;
    // A zero-width space after "@" keeps "@everyone" and "<@123>" from calling anyone.
    if (c == '@') out += "\xE2\x80\x8B";
  }
  return out;
}

std::string Body(const std::string& message) {
  // Tags go first: escaping would turn "<color=red>" into "<color=red\>", which PlainText no
  // longer matches.
  return nlohmann::json{{"message", EscapeForTool(PlainText(message))}}.dump();
}

std::optional<std::string> ToolUrl(const IReaderDomain& domain) {
  std::string server = domain.ApiToolServer();
  while (!server.empty() && server.back() == '/') server.pop_back();
  if (server.empty()) return std::nullopt;
  if (server.find("://") == std::string::npos) server = "https://" + server;
  return server + kToolPath;
}

}  // namespace hv::raid_report
