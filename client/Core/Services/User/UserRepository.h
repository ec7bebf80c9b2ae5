#pragma once
// UserRepository: the local user's client state for the whole run. The identity,
// Twitter, voice and game values live in one UserData record, read everywhere through
// IReaderUserData; the setters here write it and save and mirror into the API
// parameters the few values that must survive a restart or reach the request header.
// Beside it: where the user stands, the room number, the addresses to warp back to,
// the emote and warp counters and the profile icon image.
//
//   hv::UserRepository::Init();                                  // the "Setup" scene, before login
//   auto repository = hv::UserRepository::GetInstance();
//   repository->SetUsername("Mika");                             // saved and sent as "uname"
//   repository->UserData()->OnUpdateUsername().Subscribe(...);
//   repository->SetCurrentAddress(std::make_shared<hv::Address>("novim-skyland", ""));
//
// The Twitter token is kept in the encrypted settings store, never in plain text and
// never in the log. A later Init replaces the instance; holders of the old one keep it
// alive and keep reading it. The current instance is held by UserRepositorySlot, a
// service, so a fresh locator has none until Init. Main thread only.

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Address/Address.h"
#include "Core/Records/User/UserData.h"
#include "Core/Services/Function/LockFunctionService.h"
#include "Core/Services/SaveData/SaveDataService.h"

#include "engine/Async/Task.h"
#include "engine/Core/TypeName.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Render/Texture2D.h"

#include "qk-user.pb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

enum class TwitterTokenKey : std::int32_t { Token = 0 };
std::string_view MemberName(TwitterTokenKey key);

class UserRepository final : public IEditorUserData,
                             public IUserSignUpState,
                             public std::enable_shared_from_this<UserRepository> {
 public:
  using Icon = std::shared_ptr<engine::Texture2D>;
  // Compared by identity: a new address object always publishes, the same one again
  // does not.
  using AddressRef = std::shared_ptr<const Address>;

  static constexpr std::string_view UserIDKey = "User-UserID";
  static constexpr std::string_view DeviceUIDKey = "User-DeviceUID";
  static constexpr std::string_view UsernameKey = "User-Name";
  static constexpr std::string_view TwitterIDKey = "User-TwitterID";
  // Where an older build kept the token in plain text; Init moves it out.
  static constexpr std::string_view TwitterTokenPlainKey = "User-TwitterToken";

  /* INSTANCE */
  // A new instance filled from the saved values; replaces the earlier one, also as the
  // user the function gates read.
  static void Init();
  // Null before the first Init.
  static std::shared_ptr<UserRepository> GetInstance();
  // Destroys the current instance's profile icon image; registered to run at quit.
  static void Clear();

  /* USER VALUES */
  std::shared_ptr<const IReaderUserData> UserData() const { return userData_; }
  bool IsSignUp() const override { return !userData_->Username().empty(); }

  // The editor slots: write the record; SetUsername and SetTwitterId also save and
  // mirror their value.
  void SetUID(uint32_t value) override { userData_->SetUID(value); }
  void SetAuthID(std::string value) override { userData_->SetAuthID(std::move(value)); }
  void SetUsername(std::string value) override;
  void SetTwitterId(std::string value) override;
  void SetTwitterIconUrl(std::string value) override { userData_->SetTwitterIconUrl(std::move(value)); }
  void SetPlatform(engine::RuntimePlatform value) override { userData_->SetPlatform(value); }
  void SetVoiceState(int32_t value) override { userData_->SetVoiceState(value); }
  void SetVoiceRole(VoiceRoleType value) override { userData_->SetVoiceRole(value); }
  void SetAudio(AgoraAudioType value) override { userData_->SetAudio(value); }
  void SetCurrentAvatarInfo(std::shared_ptr<AvatarInfo> value) override {
    userData_->SetCurrentAvatarInfo(std::move(value));
  }

  // Saved under "User-UserID" and sent as "user_id".
  void SetUserID(int32_t userId);
  // Sent as "device_uid"; saved only by CreateDeviceUIDIfNeed.
  void SetDeviceUID(std::string deviceUid);
  // With no device uid yet: "<user id>_<random 0..65534 in upper-case hex>", saved
  // under "User-DeviceUID" and sent. Otherwise nothing changes.
  void CreateDeviceUIDIfNeed();
  // Kept in the encrypted settings store and sent as "token".
  void SetTwitterToken(std::string token);
  void SetEmail(ConnectedEmails emails) { userData_->SetEmail(std::move(emails)); }

  void SetMicMode(int32_t value) { userData_->SetMicMode(value); }
  void SetMicVolume(int32_t value) { userData_->SetMicVolume(value); }
  void SetIsPerformer(bool value) { userData_->SetIsPerformer(value); }
  void SetCustomAudibleDistance(int32_t value) { userData_->SetCustomAudibleDistance(value); }
  void SetTeamId(std::optional<std::string> value) { userData_->SetTeamId(std::move(value)); }
  void SetSize(float value) { userData_->SetSize(value); }
  void SetScore(int32_t value) { userData_->SetScore(value); }
  void SetCharacterCubeInfo(std::optional<std::string> value) { userData_->SetCharacterCubeInfo(std::move(value)); }
  // Every write publishes, also of the current value.
  void SetHP(int32_t value) { userData_->SetHP(value); }
  // Current + value, clamped to 0 .. maximum.
  void AddHP(int32_t value) { userData_->AddHP(value); }
  // Publishes nothing and leaves the current hit points unclamped.
  void SetMaxHP(int32_t value) { userData_->SetMaxHP(value); }

  /* WHERE THE USER IS */
  // A copy: changing it leaves the repository's address alone. None while unset.
  std::optional<Address> CurrentAddress() const;
  engine::ReadOnlyReactiveProperty<AddressRef> CurrentAddressObservable() const { return currentAddress_; }
  void SetCurrentAddress(AddressRef address) { currentAddress_.SetValue(std::move(address)); }

  engine::ReadOnlyReactiveProperty<int32_t> WSRoomNumberObservable() const { return wsRoomNumber_; }
  void SetWSRoomNumber(int32_t roomNumber) { wsRoomNumber_.SetValue(roomNumber); }

  // The addresses warp objects return to, last pushed first.
  void PushAccessRoute(Address address) { accessRoute_.push_back(std::move(address)); }
  // The last pushed address; the default address when the stack is empty.
  Address PopAccessRoute();
  void ResetAccessRoute() { accessRoute_.clear(); }

  /* GAME STATE */
  int32_t WarpCount() const { return warpCount_; }
  void SetWarpCount(int32_t count) { warpCount_ = count; }
  const std::string& CurrentEmoteId() const { return currentEmoteId_; }
  void SetEmoteId(std::string emoteId) { currentEmoteId_ = std::move(emoteId); }
  int32_t EmoteCount() const { return emoteCount_; }
  void SetEmoteCount(int32_t count) { emoteCount_ = count; }
  bool IsBlowingAway() const { return isBlowingAway_; }
  void SetIsBlowingAway(bool blowingAway) { isBlowingAway_ = blowingAway; }
  // Nothing sets it: melee hits in custom games always land.
  bool IsHyperArmor() const { return false; }

  /* PROFILE ICON */
  engine::ReadOnlyReactiveProperty<Icon> OnUpdateProfileIcon() const { return profileIcon_; }
  // Both start the download without waiting; an empty address starts none.
  void UpdateProfileIcon(const proto::UserProfileImageGetResponse& response);
  void SetProfileIconUrl(std::string url);
  // Downloads the image and makes it this instance's icon, destroying the previous
  // one; a failed download leaves the icon as it was. Keeps the instance alive.
  engine::Task<void> GetProfileIconTextureAsync(std::string url);
  // The address downloaded for `url`: a "t" parameter of the current Unix time keeps
  // caches from serving an old image, joined with "&" when `url` has a query already.
  static std::string CacheBustedUrl(const std::string& url, std::int64_t unixSeconds);

  // A uid for this run: uniform over the 32-bit range, never 0.
  static std::uint32_t DrawUID();

 private:
  UserRepository(SaveDataService* saveData, SettingsService* settings) : saveData_(saveData), settings_(settings) {}

  // The stores of the locator whose slot made this instance.
  SaveDataService* saveData_;
  SettingsService* settings_;
  static engine::Task<void> DownloadProfileIcon(std::shared_ptr<UserRepository> self, std::string url);

  std::shared_ptr<hv::UserData> userData_ = std::make_shared<hv::UserData>();
  engine::ReactiveProperty<AddressRef> currentAddress_{AddressRef()};
  engine::ReactiveProperty<int32_t> wsRoomNumber_{0};
  std::vector<Address> accessRoute_;
  engine::ReactiveProperty<Icon> profileIcon_{Icon()};
  int32_t warpCount_ = 0;
  std::string currentEmoteId_;
  int32_t emoteCount_ = 0;
  bool isBlowingAway_ = false;
};

// Holds the current UserRepository of a locator, and the services it stores into;
// UserRepository::Init fills it.
class UserRepositorySlot : public Service<UserRepositorySlot> {
 public:
  using Dependencies =
      engine::Deps<AppService<SaveDataService>, AppService<SettingsService>, AppService<LockFunctionService>>;
  UserRepositorySlot(SaveDataService* saveData, SettingsService* settings, LockFunctionService* gates)
      : saveData(saveData), settings(settings), gates(gates) {}

  SaveDataService* const saveData;
  SettingsService* const settings;
  LockFunctionService* const gates;
  std::shared_ptr<UserRepository> current;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::TwitterTokenKey, "Halvern.OvraCore.TwitterTokenKey", "TwitterTokenKey")
