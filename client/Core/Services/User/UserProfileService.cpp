/*
 * Sends the profile requests and keeps one icon texture per user. An icon asked for by id comes
 * from the cache, from a load already running for that user, or from a new load that reads the
 * public profile, downloads its picture and stores it. The cache owns its textures: clearing it,
 * replacing an entry or ending the service destroys them even while a caller still holds the
 * pointer.
 */
#include "Core/Services/User/UserProfileService.h"

#include "Core/Services/Network/NetworkService.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/User/DeviceContext.h"

namespace hv {

namespace {

// Looks the API service up on each call, so the request methods need no member for it.
template <class Response>
engine::Task<Response> Send(const google::protobuf::Message& request) {
  return ServiceLocator::Get<ProtoAPIService>()->RequestAsync<Response>(request);
}

}  // namespace

UserProfileService::~UserProfileService() { ClearProfileIconCache(); }

engine::Task<proto::UserProfileGetResponse> UserProfileService::GetProfileInfoAsync() {
  proto::UserProfileGetRequest request;
  return Send<proto::UserProfileGetResponse>(request);
}

engine::Task<proto::UserPublicProfileGetResponse> UserProfileService::GetProfileInfoAsync(std::int32_t userID) {
  proto::UserPublicProfileGetRequest request;
  request.set_targetuserid(userID);
  return Send<proto::UserPublicProfileGetResponse>(request);
}

// lang and region come from the context's app values, not the device's: with device ja/JP and app
// en/US, en and US are set. An absent argument leaves its field unset, while an empty string still
// sets it.
proto::UserProfileUpdateRequest UserProfileService::BuildProfileUpdate(const std::optional<std::string>& userName,
                                                                       const std::optional<std::string>& location,
                                                                       const std::optional<std::string>& profileText) {
  const DeviceContext context = ServiceLocator::Get<IDeviceContextProvider>()->Gather();
  proto::UserProfileUpdateRequest request;
  request.set_lang(context.appLanguage);
  request.set_region(context.appRegion);
  if (userName) request.set_username(*userName);
  if (location) request.set_location(*location);
  if (profileText) request.set_bio(*profileText);
  return request;
}

engine::Task<proto::UserProfileUpdateResponse> UserProfileService::UploadUserProfile(
    std::optional<std::string> userName, std::optional<std::string> location, std::optional<std::string> profileText) {
  proto::UserProfileUpdateRequest request = BuildProfileUpdate(userName, location, profileText);
  return Send<proto::UserProfileUpdateResponse>(request);
}

engine::Task<proto::UserCodeChangeResponse> UserProfileService::RequestUserCodeChange(std::string newCode) {
  proto::UserCodeChangeRequest request;
  request.set_newusercode(newCode);
  return Send<proto::UserCodeChangeResponse>(request);
}

engine::Task<proto::UserProfileImageUploadResponse> UserProfileService::GetUserProfileImageUploadURL() {
  proto::UserProfileImageUploadRequest request;
  return Send<proto::UserProfileImageUploadResponse>(request);
}

engine::Task<proto::UserProfileImageGetResponse> UserProfileService::GetUserProfileImageURL() {
  proto::UserProfileImageGetRequest request;
  return Send<proto::UserProfileImageGetResponse>(request);
}

void UserProfileService::Initialize() {
  ClearProfileIconCache();
  profileIconCacheDictionary = {};
}

// loadingIcons_ is left alone, so a load still running stores its icon after this.
void UserProfileService::ClearProfileIconCache() {
  for (auto& [id, texture] : profileIconCacheDictionary) {
    if (texture) texture->Destroy();
  }
  profileIconCacheDictionary.clear();
}

bool UserProfileService::IsCached(const engine::Texture2D* texture) const {
  for (const auto& [id, cached] : profileIconCacheDictionary) {
    if (cached.get() == texture) return true;
  }
  return false;
}

// size counts just for the caller that starts the load: if user 7 is loading at 64, a caller
// asking for 128 meanwhile gets the result for 64, and so does a later one from the cache.
engine::Task<UserProfileService::Icon> UserProfileService::GetProfileIcon(std::int32_t userID, int size) {
  if (auto it = profileIconCacheDictionary.find(userID); it != profileIconCacheDictionary.end()) co_return it->second;
  // One fetch per user at a time: every row and plate that asks meanwhile shares it,
  // so a user's picture is downloaded and decoded once, not once per asker.
  auto it = loadingIcons_.find(userID);
  if (it == loadingIcons_.end()) it = loadingIcons_.emplace(userID, FetchProfileIcon(userID, size).Share()).first;
  // A copy, because another waiter may erase the map entry before this one resumes.
  engine::SharedTask<Icon> loading = it->second;
  try {
    Icon icon = co_await loading;
    ForgetFinishedLoad(userID);
    co_return icon;
  } catch (...) {
    // A failed load is dropped too; left in the map it would hand its exception to later callers.
    ForgetFinishedLoad(userID);
    throw;
  }
}

// Tests for completion because another waiter may already have erased the old entry and a new load
// may have begun for the user; that one must stay shared.
void UserProfileService::ForgetFinishedLoad(std::int32_t userID) {
  if (auto it = loadingIcons_.find(userID); it != loadingIcons_.end() && it->second.IsCompleted()) {
    loadingIcons_.erase(it);
  }
}

engine::Task<UserProfileService::Icon> UserProfileService::FetchProfileIcon(std::int32_t userID, int size) {
  engine::Task<proto::UserPublicProfileGetResponse> fetching = GetProfileInfoAsync(userID);
  proto::UserPublicProfileGetResponse profile = co_await fetching;
  // The service outlives every call (it is the located instance), so `this` stays valid.
  engine::Task<Icon> loading = GetProfileIcon(std::move(profile), userID, size);
  co_return co_await loading;
}

engine::Task<UserProfileService::Icon> UserProfileService::GetProfileIcon(proto::UserPublicProfileGetResponse userProfileData,
                                                                        std::int32_t userID, int size) {
  if (auto it = profileIconCacheDictionary.find(userID); it != profileIconCacheDictionary.end()) {
    // An entry whose texture was destroyed elsewhere is dropped and the picture downloaded again.
    if (it->second && it->second->IsAlive()) co_return it->second;
    profileIconCacheDictionary.erase(it);
  }
  // Nothing is cached without a picture, so the next request tries again.
  if (!userProfileData.has_userinfo()) co_return nullptr;
  engine::Task<Icon> downloading = NetworkService::DownloadIconAsync(userProfileData.userinfo().profileimageurl(), size);
  Icon texture = co_await downloading;
  if (!texture) co_return nullptr;
  // A fetch for the same user may have finished meanwhile; the later one wins.
  if (auto it = profileIconCacheDictionary.find(userID); it != profileIconCacheDictionary.end()) {
    // If the download gave back the very texture already cached, destroying it here would store a
    // dead one.
    if (it->second && it->second != texture) it->second->Destroy();
    profileIconCacheDictionary.erase(it);
  }
  profileIconCacheDictionary[userID] = texture;
  co_return texture;
}

}  // namespace hv
