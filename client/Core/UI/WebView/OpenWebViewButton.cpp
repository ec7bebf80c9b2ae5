/*
 * Works out a page address from the button's settings and the app's present state, and opens it on
 * a click. Open calls CurrentUrl, which gathers just the values the settings ask for and hands
 * them to BuildUrl; that one depends on its arguments alone. Construct has to run before a click,
 * and SetButton before OnStart.
 */
#include "Core/UI/WebView/OpenWebViewButton.h"

#include "Core/Services/QuarryKnights/QKBattleService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Localize/LanguageService.h"

#include "engine/Core/Debug.h"
#include "engine/Text/Uri.h"

namespace hv {

namespace {

void AddParameter(std::string& url, const std::string& name, const std::string& value) {
  // The first parameter follows '?', later ones '&', as in "clan?worldId=a&castle-alive=true". The
  // value is added as it is, so the caller escapes it.
  url += url.find('?') == std::string::npos ? '?' : '&';
  url += name;
  url += '=';
  url += value;
}

}  // namespace

std::string OpenWebViewButton::BuildUrl(const Settings& settings, const Context& context) {
  std::string url = settings.url;
  if (settings.useQKHeader) url = context.webDomain + "/" + url;
  // The folder ends the path, so it has to be added before the query: "qk2/clan" becomes
  // "qk2/clan/ja" and only then gets its parameters.
  if (settings.useLanguagePrefix) {
    const LanguageType folder = context.language == LanguageType::JAPANESE ? LanguageType::JAPANESE : LanguageType::ENGLISH;
    url += "/" + LanguageService::GetLanguageCode(folder);
  }
  if (settings.addWorldIdParameter) AddParameter(url, "worldId", engine::Uri::EscapeComponent(context.worldId));
  if (settings.addCastleAliveParameter) AddParameter(url, "castle-alive", context.castleAlive ? "true" : "false");
  return url;
}

std::string OpenWebViewButton::CurrentUrl() const {
  Context context;
  if (settings.useQKHeader) {
    // Without system info the domain stays empty and the address begins with "/", which is how
    // Open knows to stop.
    if (auto system = AreaInformationService::LatestSystemInfo()) context.webDomain = system->domains().web();
  }
  if (settings.useLanguagePrefix) context.language = language_->GetLanguage();
  if (settings.addWorldIdParameter) context.worldId = AreaInformationService::GetCurrentWorldID();
  if (settings.addCastleAliveParameter) context.castleAlive = battles_->IsCastleAlive();
  return BuildUrl(settings, context);
}

void OpenWebViewButton::OnStart() {
  // The listener holds `this`, so it is tied to this component's life.
  if (auto* button = button_.Get()) button->onClick.AddListener([this] { Open(); }).AddTo(this);
}

void OpenWebViewButton::Open() {
  std::string url = CurrentUrl();
  if (settings.useQKHeader && url.starts_with("/")) {
    engine::Debug::LogWarning("web view: the server has named no web domain yet");
    return;
  }
  IWebViewManager* manager = webViews_;
  if (settings.showHeader) {
    manager->OpenURL(std::move(url), DestroyToken());
  } else {
    manager->OpenFullScreenWebView(std::move(url), DestroyToken(), static_cast<int>(settings.size.x),
                                   static_cast<int>(settings.size.y));
  }
}

}  // namespace hv
