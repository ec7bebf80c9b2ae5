#pragma once
// SheepGameView: the sheep game's HUD: the money label, the grab and throw buttons, and
// the lobby's member count (MatchingGameViewBase). Passive: the presenter listens to the
// buttons and says what to show.
//
//   view->UpdateCurrentMoney(12);            // "12 $"
//   view->GrabButton()->object().SetActive(true);
//
// Main thread only.

#include "Core/Games/Lobby/MatchingGameViewBase.h"

#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <string_view>

namespace hv {

class SheepGameView : public MatchingGameViewBase {
 public:
  static constexpr std::string_view MoneyFormat = "{0} $";

  void SetParts(engine::Label* currentMoneyText, engine::Button* grabButton, engine::Button* throwButton);
  engine::Label* CurrentMoneyText() const { return currentMoneyText_.Get(); }
  engine::Button* GrabButton() const { return grabButton_.Get(); }
  engine::Button* ThrowButton() const { return throwButton_.Get(); }

  void UpdateCurrentMoney(int amount);
  void ShowGrabButton(bool shown);
  void ShowThrowButton(bool shown);

 private:
  engine::Ref<engine::Label> currentMoneyText_;
  engine::Ref<engine::Button> grabButton_;
  engine::Ref<engine::Button> throwButton_;
};

}  // namespace hv
