#pragma once
// PlayerIDPresenter: draws one player's name plate from its PlayerIDModel: the name and
// its colour, the plate's and the profile icon's visibility under the settings, the
// first-person view and the kunai game, the OS icon, and the profile image (the local
// user's from the user repository, a remote user's downloaded from its profile-image
// address). A component of the label, injected by the label's scope.
//
//   presenter->forceVisible = true;   // template set-up: the icon group always shown on refresh
//   scope builds: presenter->Construct(miniGames, users, domains, model, view); its first frame subscribes and refreshes
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/PlayerID/PlayerIDModel.h"
#include "Core/UI/PlayerID/PlayerIDView.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

class PlayerIDPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  // The size of a remote user's profile image that is asked for (the only size the
  // profile-image address serves).
  static constexpr int ProfileImageSize = 512;
  // The most pixels per side a remote user's icon is kept at: the plate shows it at 56
  // units, and a peer's picture must cost no more than that, whatever it sends.
  static constexpr int ProfileIconSide = 128;

  PlayerIDPresenter() = default;
  PlayerIDPresenter(const PlayerIDPresenter& other)
      : engine::Behaviour(other), forceVisible(other.forceVisible), fixedColor(other.fixedColor) {}
  HV_CLONEABLE(PlayerIDPresenter)

  /* TEMPLATE SET-UP */
  bool forceVisible = false;
  bool fixedColor = false;

  // Without domains (none set up yet) a remote player's icon is not fetched.
  HV_INJECT(AppService<MiniGameFlags>, AppService<UserRepositorySlot>, OptionalAppService<DomainService>, PlayerIDModel,
            PlayerIDView)
  void Construct(MiniGameFlags* miniGames, UserRepositorySlot* users, DomainService* domains, PlayerIDModel* model,
                 PlayerIDView* view);

  void UpdateView();
  // Nothing for an empty address; a failed download or a refused picture leaves the
  // icon as it is. Decoded off the main thread at no more than ProfileIconSide.
  engine::Task<void> UpdateProfileIcon(std::string url);
  void UpdatePlatform(engine::RuntimePlatform platform);

 protected:
  void OnStart() override;

 private:
  PlayerIDModel* model_ = nullptr;  // the scope's; it outlives this component's use of it
  engine::Ref<PlayerIDView> view_;
  MiniGameFlags* miniGames_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  DomainService* domains_ = nullptr;
};

}  // namespace hv
