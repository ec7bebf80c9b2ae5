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

#include "Base/AppService.h"
#include "Core/Records/User/UserData.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"
#include "Core/UI/PlayerID/PlayerHPView.h"
#include "Core/UI/PlayerID/PlayerIDView.h"
#include "Core/UI/PlayerID/PlayerScoreView.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Ref.h"

namespace hv {

class PlayerHPPresenter final : public engine::IStartEntry, public engine::IScopeDisposable {
 public:
  using Dependencies =
      engine::Deps<AppService<MiniGameFlags>, PlayerHPView, IReaderUserData, PlayerCustomize, PlayerIDView>;
  PlayerHPPresenter(MiniGameFlags* miniGames, PlayerHPView* hpView, IReaderUserData* player,
                    PlayerCustomize* playerCustomize, PlayerIDView* playerIDView);

  void Start() override;
  void OnSkinChanged();
  void Dispose() override { disposables_.Dispose(); }

 private:
  MiniGameFlags* miniGames_;
  engine::Ref<PlayerHPView> hpView_;
  const IReaderUserData* player_;
  engine::Ref<PlayerCustomize> playerCustomize_;
  engine::Ref<PlayerIDView> playerIDView_;
  engine::CompositeDisposable disposables_;
};

class PlayerScorePresenter final : public engine::IStartEntry, public engine::IScopeDisposable {
 public:
  using Dependencies = engine::Deps<AppService<MiniGameFlags>, PlayerScoreView, IReaderUserData>;
  PlayerScorePresenter(MiniGameFlags* miniGames, PlayerScoreView* playerScoreView, IReaderUserData* player)
      : miniGames_(miniGames), playerScoreView_(playerScoreView), player_(player) {}

  void Start() override;
  void Dispose() override { disposables_.Dispose(); }

 private:
  MiniGameFlags* miniGames_;
  engine::Ref<PlayerScoreView> playerScoreView_;
  const IReaderUserData* player_;
  engine::CompositeDisposable disposables_;
};

}  // namespace hv
