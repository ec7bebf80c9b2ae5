#include "Core/UI/Twitter/LinkTwitterModel.h"

#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/User/AccountTwitterService.h"
#include "Core/Services/User/UploadProfileIconService.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

engine::Task<void> TakeIconOver(std::string url, UserRepositorySlot* users, SaveDataService* saveData) {
  try {
    auto uploading = UploadProfileIconService::UpdateProfileIconAsync(std::move(url));
    const UploadProfileIconService::Answer answer = co_await uploading;
    if (!answer) co_return;
    if (auto repository = users->current) repository->UpdateProfileIcon(*answer);
    saveData->Save(UserDataKey::GetProfileIconUrlKey(), answer->profileimageurl());
  } catch (const engine::OperationCanceledException&) {
  }
}

}  // namespace

void LinkTwitterModel::OnEditedTwitterID(const UserRepositorySlot& users, std::optional<std::string> twitterId) {
  if (const auto& repository = users.current) repository->SetTwitterId(twitterId.value_or(""));
}

std::string LinkTwitterModel::To400x400ProfileIconUrl(std::string url) {
  constexpr std::string_view kNormal = "_normal", kLarge = "_400x400";
  for (std::size_t at = url.find(kNormal); at != std::string::npos; at = url.find(kNormal, at + kLarge.size())) {
    url.replace(at, kNormal.size(), kLarge);
  }
  return url;
}

engine::Task<void> LinkTwitterModel::OnLinkWithTwitter(TwitterUser user, TwitterService* twitter,
                                                       AccountTwitterService* accounts, UserRepositorySlot* users,
                                                       SaveDataService* saveData) {
  if (user.error || user.id.empty()) {
    engine::Debug::LogWarning("twitter link: the Twitter account could not be read; not linked");
    co_return;
  }
  const std::string icon = To400x400ProfileIconUrl(user.profileImageUrlHttps);
  auto linking = accounts->Connect(user.id, user.screenName, twitter->V2().BearerToken());
  co_await linking;
  if (!icon.empty()) TakeIconOver(icon, users, saveData).Forget();
}

}  // namespace hv
