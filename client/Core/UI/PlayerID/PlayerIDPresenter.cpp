/*
 * Binds a PlayerIDModel to a PlayerIDView. Construct has to supply the dependencies before
 * OnStart, which subscribes and ends with a full UpdateView. Changes of status, name, plate
 * setting and first-person mode lead to UpdateView, which reads everything from the model again
 * and so can be repeated freely. The picture, the platform and the two direct icon-visibility
 * streams go straight to the view. AddTo ties the subscriptions to this component.
 */
#include "Core/UI/PlayerID/PlayerIDPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/UI/Camera/FirstPersonCameraModel.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

namespace hv {

void PlayerIDPresenter::Construct(MiniGameFlags* miniGames, UserRepositorySlot* users, DomainService* domains,
                                  PlayerIDModel* model, PlayerIDView* view) {
  miniGames_ = miniGames;
  users_ = users;
  domains_ = domains;
  model_ = model;
  view_ = engine::Ref<PlayerIDView>(view);
}

void PlayerIDPresenter::OnStart() {
  if (!model_ || !view_) return;
  model_->OnStatusChangedAsObservable().Subscribe([this](engine::Unit) { UpdateView(); }).AddTo(this);
  // The skipped first value is the current name, which the UpdateView at the end of OnStart draws
  // anyway.
  model_->OnUpdateUsername().Skip(1).Subscribe([this](const std::string&) { UpdateView(); }).AddTo(this);
  // UpdateView reads the setting again; the value itself is not needed.
  model_->OnNamePlateVisibleAsObservable().Subscribe([this](bool) { UpdateView(); }).AddTo(this);
  // Straight to the view: a setting or the kunai game may show a game AI's icon too.
  model_->OnPlayerIconVisibleAsObservable()
      .Subscribe([this](bool visible) {
        if (auto* view = view_.Get()) view->SetProfileIconVisible(visible);
      })
      .AddTo(this);
  model_->OnUpdatePlatform().Subscribe([this](engine::RuntimePlatform p) { UpdatePlatform(p); }).AddTo(this);
  // The current flag is skipped, so at the start the icon follows the model. A later change of the
  // flag overrides that until the next UpdateView sets the icon from the model again.
  miniGames_->KunaiIconVisible()
      .Skip(1)
      .Subscribe([this](bool visible) {
        if (auto* view = view_.Get()) view->SetProfileIconVisible(visible);
      })
      .AddTo(this);
  // Also delivers the current mode at once.
  FirstPersonCameraModel::GetOrRegister()->IsEnabled().Subscribe([this](bool) { UpdateView(); }).AddTo(this);

  // The local user's picture arrives as a stream and can change while the label lives; a remote
  // player's is fetched once, here.
  if (model_->IsLocalPlayer()) {
    if (auto repository = users_->current) {
      repository->OnUpdateProfileIcon()
          .Subscribe([this](const UserRepository::Icon& icon) {
            if (auto* view = view_.Get()) view->SetProfileIcon(icon);
          })
          .AddTo(this);
    }
  } else if (const int32_t userId = model_->UserData().UserID(); userId > 0) {
    if (domains_ && domains_->IsDomainAvailable()) {
      // Forget lets the download run on after OnStart has returned; the DestroyToken passed to it
      // ends it with this component.
      UpdateProfileIcon(domains_->Domain().GetOnlinePlayerProfileImageUrl(userId, ProfileImageSize)).Forget();
    }
  }
  UpdateView();
}

void PlayerIDPresenter::UpdateView() {
  PlayerIDView* view = view_.Get();
  if (!model_ || !view) return;
  // With fixedColor the view keeps the colour it has, and a linked account does not turn the name
  // blue.
  if (!fixedColor) view->SetColor(model_->GetNameViewColor());
  view->SetUsername(model_->Username());
  view->SetVisible(model_->ShouldShow());
  // forceVisible overrules the setting, the first-person mode and the AI rule, but only here: a
  // direct icon event can still hide the icon until the next refresh.
  view->SetProfileIconVisible(forceVisible ? true : model_->ShouldShowProfileIcon());
}

// The address is taken by value because the coroutine outlives the caller's temporary string.
engine::Task<void> PlayerIDPresenter::UpdateProfileIcon(std::string url) {
  if (url.empty()) co_return;
  auto download = NetworkServiceDownloads::DownloadIconAsync(url, ProfileIconSide, DestroyToken());
  std::shared_ptr<engine::Texture2D> texture = co_await download;
  // A cancelled download has thrown by now: the view is still there.
  if (auto* view = view_.Get()) view->SetProfileIcon(std::move(texture));
}

void PlayerIDPresenter::UpdatePlatform(engine::RuntimePlatform platform) {
  if (auto* view = view_.Get()) view->SetPlatform(platform);
}

}  // namespace hv
