#include "Core/Services/WebView/WebViewReceiveCommand.h"

#include <array>
#include <utility>

namespace hv {

WebViewReceiveCommandType WebViewReceiveCommand::GetType(std::string_view word) {
  using T = WebViewReceiveCommandType;
  static constexpr std::array<std::pair<std::string_view, T>, 17> kWords{{
      {OpenDorovareDialog, T::OpenDorovareDialog},
      {PlayTapSound, T::PlayTapSound},
      {GetAdsStatus, T::GetAdsStatus},
      {PlayAd, T::PlayAd},
      {DisplayUI, T::DisplayUI},
      {OpenNewWebView, T::OpenNewWebView},
      {CloseNewWebView, T::CloseNewWebView},
      {RequestSafeArea, T::RequestSafeArea},
      {RequestEnvironment, T::RequestEnvironment},
      {ClickedLink, T::ClickedLink},
      {GetBasicInfo, T::GetBasicInfo},
      {ChangeArea, T::ChangeArea},
      {BattleAction, T::BattleAction},
      {InitializedWebPage, T::InitializedWebPage},
      {Prize, T::Prize},
      {ShowPrizeDisplay, T::ShowPrizeDisplay},
      {ReloadCubeList, T::ReloadCubeList},
  }};
  for (const auto& [text, type] : kWords) {
    if (text == word) return type;
  }
  return T::None;
}

}  // namespace hv
