#pragma once
// OpenWebViewButton: a template button that opens a game page. Each click builds the
// address from the settings — a path under the web domain, the language folder
// ("ja" for Japanese, else "en"), the current world and whether the player's castle
// stands as query values — and opens it in the full-screen web dialog at `size`, or
// with `showHeader` in the browser dialog with navigation, for as long as the button
// lives.
//
//   auto* open = button->object().AddComponent<hv::OpenWebViewButton>();
//   open->SetButton(button);
//   open->settings = {.url = "qk2/clan", .useQKHeader = true};
//   (its scope hands it the language, the battle state and the web views)
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/QuarryKnights/QKBattleService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Localize/LanguageService.h"
#include "Localize/LanguageType.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include <string>

namespace hv {

class OpenWebViewButton : public engine::Behaviour, public engine::Injectable {
 public:
  struct Settings {
    std::string url;
    engine::Vector2 size{1800, 940};
    bool useQKHeader = false;  // `url` is a path under the web domain
    bool useLanguagePrefix = false;
    bool showHeader = false;
    bool addWorldIdParameter = false;
    bool addCastleAliveParameter = false;
  };
  // What the address is built from besides the settings.
  struct Context {
    std::string webDomain;
    LanguageType language = LanguageType::ENGLISH;
    std::string worldId;
    bool castleAlive = true;
  };

  OpenWebViewButton() = default;
  OpenWebViewButton(const OpenWebViewButton& other) : engine::Behaviour(other), settings(other.settings) {}
  HV_CLONEABLE(OpenWebViewButton)

  HV_INJECT(AppService<LanguageService>, AppService<QKBattleService>, AppService<IWebViewManager>)
  void Construct(LanguageService* language, QKBattleService* battles, IWebViewManager* webViews) {
    language_ = language;
    battles_ = battles;
    webViews_ = webViews;
  }

  void SetButton(engine::Button* button) { button_ = button; }
  static std::string BuildUrl(const Settings& settings, const Context& context);
  // The address of a click now, from the app's state.
  std::string CurrentUrl() const;
  void Open();

  Settings settings;

 protected:
  void OnStart() override;

 private:
  LanguageService* language_ = nullptr;
  QKBattleService* battles_ = nullptr;
  IWebViewManager* webViews_ = nullptr;
  engine::Ref<engine::Button> button_;
};

}  // namespace hv
