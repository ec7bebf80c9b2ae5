#pragma once
// PlayerHPPresenter and PlayerScorePresenter: entry points of a player's label scope.
// The HP presenter keeps the HP bar on the player's HP, shows it while the raid battle
// is active, and gives a game AI's bar the enemy look at each skin; the score presenter
// keeps a remote player's score label on its score and shows it while the kunai game
// says so.
//
//   b.AddEntryPoint<PlayerHPPresenter>();     // with PlayerHPView, IReaderUserData,
//   b.AddEntryPoint<PlayerScorePresenter>();  // PlayerCustomize (may be none), PlayerIDView
//
// Subscriptions end at Dispose. Main thread only.

#include "Core/Records/User/UserData.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"
#include "Core/UI/PlayerID/PlayerHPView.h"
#include "Core/UI/PlayerID/PlayerIDView.h"
#include "Core/UI/PlayerID/PlayerScoreView.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Ref.h"

namespace hv {

class PlayerHPPresenter final : public engine::IStartEntry, public engine::IScopeDisposable {
 public:
  using Dependencies = engine::Deps<PlayerHPView, IReaderUserData, PlayerCustomize, PlayerIDView>;
  PlayerHPPresenter(PlayerHPView* hpView, IReaderUserData* player, PlayerCustomize* playerCustomize,
                    PlayerIDView* playerIDView);

  void Start() override;
  void OnSkinChanged();
  void Dispose() override { disposables_.Dispose(); }

 private:
  engine::Ref<PlayerHPView> hpView_;
  const IReaderUserData* player_;
  engine::Ref<PlayerCustomize> playerCustomize_;
  engine::Ref<PlayerIDView> playerIDView_;
  engine::CompositeDisposable disposables_;
};

class PlayerScorePresenter final : public engine::IStartEntry, public engine::IScopeDisposable {
 public:
  using Dependencies = engine::Deps<PlayerScoreView, IReaderUserData>;
  PlayerScorePresenter(PlayerScoreView* playerScoreView, IReaderUserData* player)
      : playerScoreView_(playerScoreView), player_(player) {}

  void Start() override;
  void Dispose() override { disposables_.Dispose(); }

 private:
  engine::Ref<PlayerScoreView> playerScoreView_;
  const IReaderUserData* player_;
  engine::CompositeDisposable disposables_;
};

}  // namespace hv
