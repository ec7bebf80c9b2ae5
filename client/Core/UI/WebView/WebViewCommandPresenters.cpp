/*
 * Connects what a web page posts to the rest of the game: each presenter subscribes in OnStart to
 * one command type and ties that subscription to itself with AddTo(this). A presenter whose web
 * view is still unset at OnStart subscribes to nothing, so its parts have to be handed over before
 * then. Battle actions go out on the broker, area changes run as a coroutine nobody waits for, and
 * safe-area requests are answered on the same web view.
 */
#include "Core/UI/WebView/WebViewCommandPresenters.h"

#include "Core/World/Area/SceneLoader.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Records/Address/Address.h"
#include "Core/Services/WebView/BattleActionMessage.h"
#include "Core/Services/WebView/WebViewRecords.h"
#include "Core/Services/QuarryKnights/QuarryKnightsModel.h"
#include "Core/Services/QuarryKnights/QKBattleService.h"

#include "engine/Core/Debug.h"
#include "engine/Reactive/Broker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <memory>

namespace hv {

void WebViewBattleActionPresenter::OnStart() {
  auto* webView = webView_.Get();
  if (!webView) return;
  // The handler captures a Ref instead of the presenter and resolves it when a message arrives, so
  // a dialog gone by then is skipped.
  engine::Ref<Dialog> dialog = dialog_;
  webView
      ->Subscribe(WebViewReceiveCommandType::BattleAction,
                  [dialog](const OvraCanvasWebView::Arguments& args) {
                    std::optional<BattleActionMessage> message = BattleActionMessage::FromJson(args[0]);
                    if (!message) {
                      engine::Debug::LogWarning("web view: a battle action that is no battle JSON");
                      return;
                    }
                    // Published whatever the action is: "retreat" reaches the subscribers and
                    // leaves the dialog open, "start" reaches them and then closes it.
                    engine::Broker::Publish(*message);
                    if (message->action == "start") {
                      if (auto* d = dialog.Get()) d->Close();
                    }
                  })
      .AddTo(this);
}

bool WebViewChangeAreaPresenters::IsAreaId(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    // isalnum is undefined for negative values, and bytes of non-ASCII UTF-8 text are negative
    // where char is signed, hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
}

void WebViewChangeAreaPresenters::OnStart() {
  auto* webView = webView_.Get();
  if (!webView) return;
  webView
      ->Subscribe(WebViewReceiveCommandType::ChangeArea,
                  [this](const OvraCanvasWebView::Arguments& args) { ChangeArea(args[0]).Forget(); })
      .AddTo(this);
}

engine::Task<void> WebViewChangeAreaPresenters::ChangeArea(std::string id) {
  // Tested before the ordinary area path. "novim-skyland-tutorial" holds the mark and leaves here;
  // "novim-skyland" lacks the final hyphen and goes on as a plain area.
  if (id.find(FortressWorldMark) != std::string::npos) {
    QuarryKnightsModel::JumpToOtherWorld(id);
    co_return;
  }
  // The id comes from a page: only a world id is handed to the loader. The page hears of
  // a refusal, which it would otherwise take for a jump that never ends.
  if (!IsAreaId(id)) {
    // JSON quoting escapes line breaks and control characters in the log. Cutting at 64 bytes can
    // split a UTF-8 character, on which dump would throw without the replace handler.
    const std::string shown =
        nlohmann::json(id.substr(0, 64)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    engine::Debug::LogWarning("web view: change-area refused, {} is no area name", shown);
    if (auto* webView = webView_.Get()) webView->Send(SendChangeAreaRefusedData{id}.ToJson()).Forget();
    co_return;
  }
  Address address(id, std::string());
  // The address is made current and awaited first; the loader is asked to replace the area only
  // afterwards.
  auto setting = SceneLoader::SetCurrentAddress(address, DestroyToken());
  co_await setting;
  auto replacing = areas_->ReplaceAreaAsync(std::make_shared<const Address>(address), std::nullopt);
  co_await replacing;
}

void WebViewSafeAreaPresenter::OnStart() {
  auto* webView = webView_.Get();
  if (!webView) return;
  engine::Ref<OvraCanvasWebView> view = webView_;
  webView
      ->Subscribe(WebViewReceiveCommandType::RequestSafeArea,
                  [view](const OvraCanvasWebView::Arguments&) {
                    if (auto* v = view.Get()) v->Send(WebViewSafeAreaModel::GetSafeAreaData().ToJson()).Forget();
                  })
      .AddTo(this);
}

}  // namespace hv
