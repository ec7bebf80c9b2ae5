#pragma once
// UserProfileService: profile requests of the signed-in user and other users, and an
// in-memory cache of other users' profile icons by user id.
//
//   auto answer = co_await hv::UserProfileService::GetProfileInfoAsync();
//   auto icon = co_await hv::ServiceLocator::Get<hv::UserProfileService>()->GetProfileIcon(42);
//
// The cache owns its textures: clearing it or replacing an entry destroys the texture
// it held, so a view must test whether its icon is still a cached value before it
// destroys one itself. The request operations return the parsed answers unchanged
// and do not look at `success`. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"

#include "qk-user.pb.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace hv {

class UserProfileService final : public Service<UserProfileService> {
 public:
  using Icon = std::shared_ptr<engine::Texture2D>;

  ~UserProfileService() override;

  /* SERVER CALLS */
  static engine::Task<proto::UserProfileGetResponse> GetProfileInfoAsync();
  static engine::Task<proto::UserPublicProfileGetResponse> GetProfileInfoAsync(std::int32_t userID);
  // A field left none is not sent, so the server keeps it; lang and region always go.
  static engine::Task<proto::UserProfileUpdateResponse> UploadUserProfile(
      std::optional<std::string> userName = std::nullopt, std::optional<std::string> location = std::nullopt,
      std::optional<std::string> profileText = std::nullopt);
  static proto::UserProfileUpdateRequest BuildProfileUpdate(const std::optional<std::string>& userName,
                                                            const std::optional<std::string>& location,
                                                            const std::optional<std::string>& profileText);
  static engine::Task<proto::UserCodeChangeResponse> RequestUserCodeChange(std::string newCode);
  static engine::Task<proto::UserProfileImageUploadResponse> GetUserProfileImageUploadURL();
  static engine::Task<proto::UserProfileImageGetResponse> GetUserProfileImageURL();

  /* ICON CACHE */
  void Initialize();
  void ClearProfileIconCache();
  // Decoded to fit `size` x `size`: another user's picture never costs more than the
  // icon it is shown as. Calls for a user whose icon is still loading share that load
  // (and its size).
  engine::Task<Icon> GetProfileIcon(std::int32_t userID, int size = 128);
  engine::Task<Icon> GetProfileIcon(proto::UserPublicProfileGetResponse userProfileData, std::int32_t userID,
                                    int size = 128);
  const std::map<std::int32_t, Icon>& ProfileIconCacheDictionary() const { return profileIconCacheDictionary; }
  bool IsCached(const engine::Texture2D* texture) const;

 private:
  engine::Task<Icon> FetchProfileIcon(std::int32_t userID, int size);
  void ForgetFinishedLoad(std::int32_t userID);

  std::map<std::int32_t, Icon> profileIconCacheDictionary;
  std::map<std::int32_t, engine::SharedTask<Icon>> loadingIcons_;
};

}  // namespace hv
