#pragma once
// PlayerIDModel: what one player's label shows of its name plate: the name's colour
// (blue once the user has linked a Twitter account), and whether the plate and the
// profile icon are shown under the settings, the first-person view and the player's
// kind. It re-publishes the two visibility settings' changes for the label's presenter.
//
//   PlayerIDModel model(settings, userData, /*isLocalPlayer=*/true);
//   model.OnStatusChangedAsObservable().Subscribe([&](engine::Unit) { Refresh(); });
//   view->SetVisible(model.ShouldShow());
//
// `userData` must outlive the model (both live in the player's scope). Main thread only.

#include "Base/AppService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/User/UserData.h"

#include "engine/DI/EntryPoints.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Color.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"

#include <string>

namespace hv {

class PlayerIDModel final : public engine::IScopeDisposable {
 public:
  // The name's colour once a Twitter account is linked.
  static constexpr engine::Color LinkedNameColor{0.29f, 0.76f, 1.f, 1.f};

  using Dependencies =
      engine::Deps<AppService<SettingsService>, IReaderUserData, engine::Param<bool, "isLocalPlayer">>;
  PlayerIDModel(SettingsService* settings, const IReaderUserData* userData, bool isLocalPlayer);
  ~PlayerIDModel() override { Dispose(); }
  PlayerIDModel(const PlayerIDModel&) = delete;
  PlayerIDModel& operator=(const PlayerIDModel&) = delete;

  // 1 with a linked Twitter account (an id that is not blank), else 0; publishes a change.
  void UpdateStatus();
  int currentStatus() const { return currentStatus_; }
  // The name plate: hidden for the local player in first-person view, else the setting.
  bool ShouldShow() const;
  // Never for a game AI nor for the local player in first-person view, else the setting.
  bool ShouldShowProfileIcon() const;
  engine::Color GetNameViewColor() const;
  void Dispose() override { disposables_.Dispose(); }

  engine::Observable<engine::Unit> OnStatusChangedAsObservable() const { return onStatusChangedSubject_.AsObservable(); }
  engine::Observable<bool> OnNamePlateVisibleAsObservable() const { return onNamePlateVisibleSubject_.AsObservable(); }
  engine::Observable<bool> OnPlayerIconVisibleAsObservable() const {
    return onPlayerIconVisibleSubject_.AsObservable();
  }

  bool IsLocalPlayer() const { return isLocalPlayer_; }
  const IReaderUserData& UserData() const { return *userData_; }
  const std::string& Username() const { return userData_->Username(); }
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateUsername() const { return userData_->OnUpdateUsername(); }
  engine::ReadOnlyReactiveProperty<engine::RuntimePlatform> OnUpdatePlatform() const {
    return userData_->OnUpdatePlatform();
  }

 private:
  bool IsFirstPersonOn() const;

  SettingsService* settings_;
  const IReaderUserData* userData_;
  bool isLocalPlayer_;
  int currentStatus_ = 0;
  engine::Subject<engine::Unit> onStatusChangedSubject_;
  engine::Subject<bool> onNamePlateVisibleSubject_;
  engine::Subject<bool> onPlayerIconVisibleSubject_;
  engine::CompositeDisposable disposables_;
};

}  // namespace hv
