/*
 * Takes the user from the title into an area or the tutorial, and copies the last fetched user
 * detail into local stores. Both entries follow one order: set the address, ask for the world
 * information, mark the entry as reached, fix the orientation, replace the scene. The profile and
 * wallet copies send no request themselves, so a user fetch has to come first.
 */
#include "App/Models/TitleModel.h"

#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Records/Scenes/FadeTransitionSceneData.h"
#include "Core/Records/Scenes/TutorialSceneData.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/UI/Screen.h"

namespace hv {

// The waits run in static coroutines that hold the services, not the model.
engine::Task<void> TitleModel::UnlockAllDefaultAvatars(engine::CancellationToken ct) {
  return UnlockAllDefaultAvatars(services_.avatars, std::move(ct));
}

engine::Task<void> TitleModel::LoadAreaAsync(std::string areaName) {
  return LoadAreaAsync(services_, std::move(areaName));
}

engine::Task<void> TitleModel::LoadTutorialAsync() { return LoadTutorialAsync(services_); }

engine::Task<void> TitleModel::UnlockAllDefaultAvatars(IAvatarRepository* avatars, engine::CancellationToken ct) {
  std::vector<engine::Task<void>> loads;
  for (const char* id : {"skin", "item"}) loads.push_back(avatars->SubscribeMasterDataByCollectionInfo(id, ct));
  // Both collections must have arrived before the lists are rebuilt, or the rebuild would work
  // from only one of them.
  auto both = engine::WhenAll(std::move(loads));
  co_await both;
  // Checked again after the wait, since cancellation may come while the loads run.
  if (!ct.IsCancellationRequested()) avatars->ForceUpdateAvatarInformation();
}

// Takes the services by value: the coroutine frame keeps its own copy of the pointers, so the
// entry can go on after the model is gone.
engine::Task<void> TitleModel::LoadAreaAsync(Services services, std::string areaName) {
  // Set before the request, so a request that throws leaves the new address in place but neither
  // marks the entry as reached nor replaces the scene.
  services.user->current->SetCurrentAddress(std::make_shared<Address>(areaName, std::string()));
  engine::Debug::Log("world entry: requesting the world information of '{}'", areaName);
  auto asking = AreaInformationService::GetWorldInfo(areaName);
  co_await asking;
  services.steps->SetWorldEntryReached();
  FixedLandscapeMode();
  // The area's name is not passed here; the address stored above is where this entry records it.
  auto replacing = services.areas->ReplaceAreaAsync(nullptr);
  co_await replacing;
}

engine::Task<void> TitleModel::LoadTutorialAsync(Services services) {
  services.user->current->SetCurrentAddress(std::make_shared<Address>(TutorialAreaName, std::string()));
  engine::Debug::Log("world entry: requesting the world information of '{}'", TutorialAreaName);
  auto asking = AreaInformationService::GetWorldInfo(TutorialAreaName);
  co_await asking;
  services.steps->SetWorldEntryReached();
  FixedLandscapeMode();
  // Unlike the area entry, this goes straight to the scene service, with scene data of its own and
  // a fade.
  auto replacing = services.scenes->ReplaceSceneAsync(std::make_shared<TutorialSceneData>(),
                                                      std::make_shared<FadeTransitionSceneData>());
  co_await replacing;
}

void TitleModel::FixedLandscapeMode() {
  // The desktop window has no rotation to lock: landscape is what stays.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

// Runs synchronously despite its name, reading the latest user detail already held. Without user
// information it returns early and the earlier profile stays.
void TitleModel::GetProfileAsync() {
  auto detail = AreaInformationService::LatestUserInfo();
  if (!detail || !detail->has_userinfo()) return;
  const auto& info = detail->userinfo();
  // The icon address goes to the save data as well as to the repository; the user name goes to the
  // repository only.
  services_.saveData->Save<std::string>(UserDataKey::GetProfileIconUrlKey(), info.profileimageurl());
  UserRepository& user = *services_.user->current;
  user.SetProfileIconUrl(info.profileimageurl());
  user.SetUsername(info.username());
}

void TitleModel::GetWalletInfoAsync() {
  auto detail = AreaInformationService::LatestUserInfo();
  // A detail without a wallet keeps the earlier balances instead of setting them to zero. With a
  // wallet, all four are overwritten together.
  if (!detail || !detail->has_wallet()) return;
  QKUserDataService* qk = services_.wallet;
  qk->SetGems(detail->wallet().gem());
  qk->SetGold(detail->wallet().gold());
  qk->SetBlue(detail->wallet().blue());
  qk->SetPurple(detail->wallet().purple());
}

}  // namespace hv
