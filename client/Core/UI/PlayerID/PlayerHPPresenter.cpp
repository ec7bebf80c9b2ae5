/*
 * Forwards a player's record and the mini-game flags to the label's views. Each presenter's Start
 * makes its subscriptions and hands them to its own disposables_, which is what ends the use of
 * the captured this. The views are held as engine::Ref and looked up again at each event, so an
 * event that comes after a view has gone does nothing.
 */
#include "Core/UI/PlayerID/PlayerHPPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

namespace hv {

PlayerHPPresenter::PlayerHPPresenter(MiniGameFlags* miniGames, PlayerHPView* hpView, IReaderUserData* player,
                                     PlayerCustomize* playerCustomize, PlayerIDView* playerIDView)
    : miniGames_(miniGames),
      hpView_(hpView), player_(player), playerCustomize_(playerCustomize), playerIDView_(playerIDView) {}

void PlayerHPPresenter::Start() {
  // The maximum is set before the HP of the same record, so it is current here.
  disposables_.Add(player_->OnUpdateHP().Subscribe([this](int32_t hp) {
    if (auto* view = hpView_.Get()) view->SetHP(hp, player_->MaxHP());
  }));
  // Without a customize component the HP and the visibility still work; only the enemy look is
  // then never applied from here.
  if (auto* customize = playerCustomize_.Get()) {
    disposables_.Add(customize->OnSkinChangedObservable().Subscribe([this](const std::string&) { OnSkinChanged(); }));
  }
  disposables_.Add(miniGames_->RaidGameActive().Subscribe([this](bool active) {
    if (auto* view = hpView_.Get()) view->SetVisible(active);
  }));
}

void PlayerHPPresenter::OnSkinChanged() {
  PlayerHPView* view = hpView_.Get();
  // Players that are not AI keep their name and colours. Nothing in this presenter takes the enemy
  // look back once it is given.
  if (!view || !playerIDView_ || !player_->IsAI()) return;
  view->SetNameVisible(false);
  view->SetHpColorForEnemy();
}

void PlayerScorePresenter::Start() {
  disposables_.Add(miniGames_->KunaiScoreVisible().Subscribe([this](bool visible) {
    if (auto* view = playerScoreView_.Get()) view->SetVisible(visible);
  }));
  disposables_.Add(player_->OnUpdateScore().Subscribe([this](int32_t score) {
    if (auto* view = playerScoreView_.Get()) view->SetScore(score);
  }));
}

}  // namespace hv
