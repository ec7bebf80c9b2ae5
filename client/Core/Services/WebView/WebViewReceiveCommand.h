#pragma once
// WebViewReceiveCommand: the command words a web page sends the app over the bridge,
// matched exactly (ordinal, case-sensitive), and the texts of the records the app
// sends back (WebViewSendCommand).
//
//   hv::WebViewReceiveCommand::GetType("change-area");   // WebViewReceiveCommandType::ChangeArea
//   hv::WebViewReceiveCommand::GetType("Change-Area");   // WebViewReceiveCommandType::None
//
// Plain values; any thread.

#include <cstdint>
#include <string_view>

namespace hv {

enum class WebViewReceiveCommandType : int32_t {
  None = -1,
  OpenDorovareDialog = 0,
  PlayTapSound = 1,
  GetAdsStatus = 2,
  PlayAd = 3,
  DisplayUI = 4,
  OpenNewWebView = 6,
  CloseNewWebView = 7,
  RequestSafeArea = 8,
  RequestEnvironment = 9,
  ClickedLink = 10,
  GetBasicInfo = 11,
  ChangeArea = 12,
  BattleAction = 13,
  InitializedWebPage = 14,
  Prize = 15,
  ShowPrizeDisplay = 16,
  ReloadCubeList = 17,
};

class WebViewReceiveCommand {
 public:
  WebViewReceiveCommand() = delete;
  static constexpr std::string_view OpenDorovareDialog = "open-dorovare-dialog";
  static constexpr std::string_view PlayTapSound = "play-tap-sound";
  static constexpr std::string_view GetAdsStatus = "get-ads-status";
  static constexpr std::string_view PlayAd = "play-ad";
  static constexpr std::string_view DisplayUI = "display-ui";
  static constexpr std::string_view OpenNewWebView = "open-new-webview";
  static constexpr std::string_view CloseNewWebView = "close-new-webview";
  static constexpr std::string_view RequestSafeArea = "request-safe-area";
  static constexpr std::string_view RequestEnvironment = "request-env";
  static constexpr std::string_view ClickedLink = "clicked-link";
  static constexpr std::string_view GetBasicInfo = "get-basic-info";
  static constexpr std::string_view ChangeArea = "change-area";
  static constexpr std::string_view BattleAction = "battle-action";
  static constexpr std::string_view InitializedWebPage = "initialized-webpage";
  static constexpr std::string_view Prize = "prize";
  static constexpr std::string_view ShowPrizeDisplay = "show-prize-display-response";
  static constexpr std::string_view ReloadCubeList = "reload-cube-list";

  static WebViewReceiveCommandType GetType(std::string_view word);
};

class WebViewSendCommand {
 public:
  WebViewSendCommand() = delete;
  static constexpr std::string_view Env = "env";
  static constexpr std::string_view BasicInfo = "basic-info";
  static constexpr std::string_view SafeArea = "safe-area";
  static constexpr std::string_view ReceivedMessage = "received-message";
  static constexpr std::string_view ClanChatMessage = "clan-chat-message";
  static constexpr std::string_view ClanChatDeleted = "clan-chat-deleted";
  static constexpr std::string_view ClanChatReaction = "clan-chat-reaction";
  static constexpr std::string_view ClanChatEdited = "clan-chat-edited";
  static constexpr std::string_view ThreadMessage = "thread-message";
  static constexpr std::string_view ThreadMessageDeleted = "thread-message-deleted";
  static constexpr std::string_view ThreadMessageReaction = "thread-message-reaction";
  static constexpr std::string_view ThreadMessageEdited = "thread-message-edited";
  // The answer to a "change-area" whose id is no world id: {"areaId": the id as sent}.
  static constexpr std::string_view ChangeAreaRefused = "change-area-refused";
};

}  // namespace hv
