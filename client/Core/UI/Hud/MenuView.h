#pragma once
// MenuView: the HUD's fold-out menu (the menu button toggles it, the close button
// folds it) and EmoteView: the emote palette (the emote button toggles it after the
// tap feedback). Both switch at once and keep no state beyond what is shown.

#include "Base/AppService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class MenuView : public engine::Behaviour {
 public:
  MenuView() = default;
  MenuView(const MenuView& other)
      : engine::Behaviour(other),
        menuFadeUIView_(other.menuFadeUIView_),
        menuButton_(other.menuButton_),
        closeButton_(other.closeButton_) {}
  HV_CLONEABLE(MenuView)

  void SetMenuFadeUIView(EasyFadeUIView* fade) { menuFadeUIView_ = fade; }
  void SetButtons(engine::Button* menuButton, engine::Button* closeButton) {
    menuButton_ = menuButton;
    closeButton_ = closeButton;
  }

  void OnMenuButtonClicked();
  void OnCloseButtonClicked();
  bool IsActive() const { return isActive_; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<EasyFadeUIView> menuFadeUIView_;
  engine::Ref<engine::Button> menuButton_;
  engine::Ref<engine::Button> closeButton_;
  bool isActive_ = false;
};

class EmoteView : public engine::Behaviour, public engine::Injectable {
 public:
  EmoteView() = default;
  EmoteView(const EmoteView& other)
      : engine::Behaviour(other),
        emoteFadeUIView_(other.emoteFadeUIView_),
        emoteButton_(other.emoteButton_),
        player_(other.player_) {}
  HV_CLONEABLE(EmoteView)

  HV_INJECT(AppService<AVPlayerService>)
  void Construct(AVPlayerService* player) { player_ = player; }

  void SetEmoteFadeUIView(EasyFadeUIView* fade) { emoteFadeUIView_ = fade; }
  void SetEmoteButton(engine::Button* button) { emoteButton_ = button; }

  void SetDisplayed(bool displayed);
  void OnEmoteButtonClicked();
  bool IsDisplay() const { return isDisplay_; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<EasyFadeUIView> emoteFadeUIView_;
  engine::Ref<engine::Button> emoteButton_;
  bool isDisplay_ = false;
  AVPlayerService* player_ = nullptr;
};

}  // namespace hv
