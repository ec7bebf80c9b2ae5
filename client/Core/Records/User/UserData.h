/*
 * Keeps one player's values in one object and offers them through a wide reading interface and a
 * narrow editing one. A getter, a stream and a setter of the same value all work on one reactive
 * property, so a write through either the class or the editor interface reaches those who
 * subscribed through the reader. HP takes a longer way: AddHP clamps against the maximum, a plain
 * number without a stream, and ends in SetHP, which notifies every time. What neither interface
 * declares needs the concrete type.
 */
#pragma once
// UserData: the observable state of one player, local or remote. Every value but the
// maximum HP is a reactive property: a subscriber hears the current value at once and
// then each change; a plain setter publishes only a value that differs (texts and
// numbers by value, the e-mail array and the avatar info by identity).
//
//   auto user = std::make_shared<hv::UserData>();
//   user->OnUpdateHP().Subscribe([](int32_t hp) { ... });   // hears 100 now
//   user->AddHP(-150);                                      // hears 0
//
// Readers take it as IReaderUserData, the profile editors as IEditorUserData. Main
// thread only; subscribers run inside the setter.

#include "engine/App/RuntimePlatform.h"
#include "engine/Reactive/ReactiveProperty.h"

#include "Core/Records/Avatar/AvatarInfo.h"

#include "qk-user.pb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// Zero is Audience, not None, so a zero-initialised role is a real role. Code that means "no role"
// has to say None.
enum class VoiceRoleType : int32_t {
  Audience = 0,
  Host = 1,
  // The largest int32_t, far from the small numbers of the real roles. Do not use the role as an
  // array index without ruling this value out.
  None = 2147483647,
};

// Here zero is the Default member, so unlike the voice role a value-initialised one already equals
// the start value of a fresh UserData.
enum class AgoraAudioType : int32_t {
  Default = 0,
  Music = 1,
};

// The linked addresses are shared, not copied: a new array is a new value.
using ConnectedEmails = std::shared_ptr<const std::vector<proto::ConnectedEmail>>;

// Read access for code that must not change the player. The auth id, user id, device uid, mic
// volume and maximum HP have a getter here but no stream; for the first two and the mic volume the
// stream exists on UserData itself.
class IReaderUserData {
 public:
  // Lets an owner destroy the object through a pointer to this interface.
  virtual ~IReaderUserData() = default;

  virtual uint32_t UID() const = 0;
  virtual const std::string& AuthID() const = 0;
  virtual int32_t UserID() const = 0;
  virtual const std::string& DeviceUID() const = 0;
  // The text getters return references, not copies. Copy the text if it has to outlast a later
  // setter call, which may replace what the reference shows.
  virtual const std::string& Username() const = 0;
  // Null until an array has been set, so test the pointer before walking the addresses. Null and
  // an empty array are different values.
  virtual const ConnectedEmails& Email() const = 0;
  virtual const std::string& TwitterId() const = 0;
  virtual const std::string& TwitterIconUrl() const = 0;
  virtual const std::string& TwitterProfileName() const = 0;
  virtual const std::string& TwitterToken() const = 0;
  virtual engine::RuntimePlatform Platform() const = 0;
  virtual int32_t VoiceState() const = 0;
  virtual int32_t MicMode() const = 0;
  virtual int32_t MicVolume() const = 0;
  virtual VoiceRoleType VoiceRole() const = 0;
  virtual bool IsPerformer() const = 0;
  virtual AgoraAudioType AudioType() const = 0;
  virtual int32_t CustomAudibleDistance() const = 0;
  virtual int32_t HP() const = 0;
  // No stream announces a new maximum. A display of HP against the maximum has to read this again,
  // for instance whenever the HP stream fires.
  virtual int32_t MaxHP() const = 0;
  // An absent team and a team with an empty name are two different values; test has_value() rather
  // than the text's length.
  virtual const std::optional<std::string>& TeamId() const = 0;
  virtual bool IsBoss() const = 0;
  virtual float WeakPointDamageMultiplier() const = 0;
  virtual float Size() const = 0;
  virtual int32_t Score() const = 0;
  // Null until an avatar has been set. The record behind the pointer is not const, but changing it
  // in place publishes nothing, because only a setter call with another pointer counts as a
  // change.
  virtual const std::shared_ptr<AvatarInfo>& CurrentAvatarInfo() const = 0;
  virtual const std::optional<std::string>& CharacterCubeInfo() const = 0;
  virtual bool IsAI() const = 0;

  virtual engine::ReadOnlyReactiveProperty<uint32_t> OnUpdateUID() const = 0;
  virtual engine::ReadOnlyReactiveProperty<std::string> OnUpdateUsername() const = 0;
  virtual engine::ReadOnlyReactiveProperty<ConnectedEmails> OnUpdateEmail() const = 0;
  virtual engine::ReadOnlyReactiveProperty<std::string> OnUpdateTwitterId() const = 0;
  virtual engine::ReadOnlyReactiveProperty<std::string> OnUpdateTwitterIconUrl() const = 0;
  virtual engine::ReadOnlyReactiveProperty<std::string> OnUpdateTwitterProfileName() const = 0;
  virtual engine::ReadOnlyReactiveProperty<std::string> OnUpdateTwitterToken() const = 0;
  virtual engine::ReadOnlyReactiveProperty<engine::RuntimePlatform> OnUpdatePlatform() const = 0;
  virtual engine::ReadOnlyReactiveProperty<int32_t> OnUpdateVoiceState() const = 0;
  virtual engine::ReadOnlyReactiveProperty<int32_t> OnUpdateMicMode() const = 0;
  virtual engine::ReadOnlyReactiveProperty<VoiceRoleType> OnUpdateVoiceRole() const = 0;
  virtual engine::ReadOnlyReactiveProperty<bool> OnUpdateIsPerformer() const = 0;
  // The stream of AudioType(), written by SetAudio; the three names differ but share one property.
  virtual engine::ReadOnlyReactiveProperty<AgoraAudioType> OnUpdateAudio() const = 0;
  virtual engine::ReadOnlyReactiveProperty<int32_t> OnUpdateCustomAudibleDistance() const = 0;
  virtual engine::ReadOnlyReactiveProperty<int32_t> OnUpdateHP() const = 0;
  virtual engine::ReadOnlyReactiveProperty<std::optional<std::string>> OnUpdateTeamId() const = 0;
  virtual engine::ReadOnlyReactiveProperty<bool> OnUpdateIsBoss() const = 0;
  virtual engine::ReadOnlyReactiveProperty<float> OnUpdateWeakPointDamageMultiplier() const = 0;
  virtual engine::ReadOnlyReactiveProperty<float> OnUpdateSize() const = 0;
  virtual engine::ReadOnlyReactiveProperty<int32_t> OnUpdateScore() const = 0;
  virtual engine::ReadOnlyReactiveProperty<std::shared_ptr<AvatarInfo>> OnUpdateCurrentAvatarInfo() const = 0;
  virtual engine::ReadOnlyReactiveProperty<std::optional<std::string>> OnUpdateCharacterCubeInfo() const = 0;
  virtual engine::ReadOnlyReactiveProperty<bool> OnUpdateIsAI() const = 0;
};

// Write access to identity, profile, voice and avatar values, without any getter. HP, score, team,
// mic mode and the performer, boss and AI flags are missing here, so a holder of this interface
// alone cannot change them.
class IEditorUserData {
 public:
  virtual ~IEditorUserData() = default;

  virtual void SetUID(uint32_t value) = 0;
  // Texts are taken by value and moved on into the property, so a caller that is done with its
  // string can pass it with std::move and save a copy.
  virtual void SetAuthID(std::string value) = 0;
  virtual void SetUsername(std::string value) = 0;
  virtual void SetTwitterId(std::string value) = 0;
  virtual void SetTwitterIconUrl(std::string value) = 0;
  virtual void SetPlatform(engine::RuntimePlatform value) = 0;
  virtual void SetVoiceState(int32_t value) = 0;
  virtual void SetVoiceRole(VoiceRoleType value) = 0;
  virtual void SetAudio(AgoraAudioType value) = 0;
  virtual void SetCurrentAvatarInfo(std::shared_ptr<AvatarInfo> value) = 0;
};

// Both interfaces are views of this one object: a name set through IEditorUserData is at once what
// IReaderUserData returns. The class does no locking and, apart from the clamp in AddHP, checks no
// ranges; values are stored as given.
class UserData final : public IEditorUserData, public IReaderUserData {
 public:
  UserData() = default;
  // A copy would be a second player state whose changes the subscribers of the first never hear.
  // Deleting the copy operations also leaves the class without move operations, so share it by
  // pointer.
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  /* VALUES */
  uint32_t UID() const override { return uID_.Value(); }
  const std::string& AuthID() const override { return authID_.Value(); }
  int32_t UserID() const override { return userID_.Value(); }
  const std::string& DeviceUID() const override { return deviceUID_.Value(); }
  const std::string& Username() const override { return username_.Value(); }
  const ConnectedEmails& Email() const override { return email_.Value(); }
  const std::string& TwitterId() const override { return twitterId_.Value(); }
  const std::string& TwitterIconUrl() const override { return twitterIconUrl_.Value(); }
  const std::string& TwitterProfileName() const override { return twitterProfileName_.Value(); }
  const std::string& TwitterToken() const override { return twitterToken_.Value(); }
  engine::RuntimePlatform Platform() const override { return platform_.Value(); }
  int32_t VoiceState() const override { return voiceState_.Value(); }
  int32_t MicMode() const override { return micMode_.Value(); }
  int32_t MicVolume() const override { return micVolume_.Value(); }
  VoiceRoleType VoiceRole() const override { return voiceRole_.Value(); }
  bool IsPerformer() const override { return isPerformer_.Value(); }
  AgoraAudioType AudioType() const override { return audio_.Value(); }
  int32_t CustomAudibleDistance() const override { return customAudibleDistance_.Value(); }
  int32_t HP() const override { return hp_.Value(); }
  // A plain field, not a property, which is why there is no stream to go with it.
  int32_t MaxHP() const override { return maxHP_; }
  const std::optional<std::string>& TeamId() const override { return teamId_.Value(); }
  bool IsBoss() const override { return isBoss_.Value(); }
  float WeakPointDamageMultiplier() const override { return weakPointDamageMultiplier_.Value(); }
  float Size() const override { return size_.Value(); }
  int32_t Score() const override { return score_.Value(); }
  const std::shared_ptr<AvatarInfo>& CurrentAvatarInfo() const override { return currentAvatarInfo_.Value(); }
  const std::optional<std::string>& CharacterCubeInfo() const override { return characterCubeInfo_.Value(); }
  bool IsAI() const override { return isAI_.Value(); }

  /* CHANGE STREAMS: current value, then changes. The device uid and the maximum HP have none. */
  engine::ReadOnlyReactiveProperty<uint32_t> OnUpdateUID() const override { return uID_; }
  // Not part of IReaderUserData, like the user id and mic volume streams: a subscriber needs the
  // UserData itself.
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateAuthID() const { return authID_; }
  engine::ReadOnlyReactiveProperty<int32_t> OnUpdateUserID() const { return userID_; }
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateUsername() const override { return username_; }
  engine::ReadOnlyReactiveProperty<ConnectedEmails> OnUpdateEmail() const override { return email_; }
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateTwitterId() const override { return twitterId_; }
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateTwitterIconUrl() const override { return twitterIconUrl_; }
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateTwitterProfileName() const override {
    return twitterProfileName_;
  }
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateTwitterToken() const override { return twitterToken_; }
  engine::ReadOnlyReactiveProperty<engine::RuntimePlatform> OnUpdatePlatform() const override { return platform_; }
  engine::ReadOnlyReactiveProperty<int32_t> OnUpdateVoiceState() const override { return voiceState_; }
  engine::ReadOnlyReactiveProperty<int32_t> OnUpdateMicMode() const override { return micMode_; }
  engine::ReadOnlyReactiveProperty<int32_t> OnUpdateMicVolume() const { return micVolume_; }
  engine::ReadOnlyReactiveProperty<VoiceRoleType> OnUpdateVoiceRole() const override { return voiceRole_; }
  engine::ReadOnlyReactiveProperty<bool> OnUpdateIsPerformer() const override { return isPerformer_; }
  engine::ReadOnlyReactiveProperty<AgoraAudioType> OnUpdateAudio() const override { return audio_; }
  engine::ReadOnlyReactiveProperty<int32_t> OnUpdateCustomAudibleDistance() const override {
    return customAudibleDistance_;
  }
  engine::ReadOnlyReactiveProperty<int32_t> OnUpdateHP() const override { return hp_; }
  engine::ReadOnlyReactiveProperty<std::optional<std::string>> OnUpdateTeamId() const override { return teamId_; }
  engine::ReadOnlyReactiveProperty<bool> OnUpdateIsBoss() const override { return isBoss_; }
  engine::ReadOnlyReactiveProperty<float> OnUpdateWeakPointDamageMultiplier() const override {
    return weakPointDamageMultiplier_;
  }
  engine::ReadOnlyReactiveProperty<float> OnUpdateSize() const override { return size_; }
  engine::ReadOnlyReactiveProperty<int32_t> OnUpdateScore() const override { return score_; }
  engine::ReadOnlyReactiveProperty<std::shared_ptr<AvatarInfo>> OnUpdateCurrentAvatarInfo() const override {
    return currentAvatarInfo_;
  }
  engine::ReadOnlyReactiveProperty<std::optional<std::string>> OnUpdateCharacterCubeInfo() const override {
    return characterCubeInfo_;
  }
  engine::ReadOnlyReactiveProperty<bool> OnUpdateIsAI() const override { return isAI_; }

  /* SETTERS: publish only a value that differs, but SetHP and AddHP */
  void SetUID(uint32_t value) override { uID_.SetValue(value); }
  // Subscribers run before a setter returns. When several values change together, a subscriber to
  // the first still reads the old state of those set after it, so set what others depend on first.
  void SetAuthID(std::string value) override { authID_.SetValue(std::move(value)); }
  void SetUserID(int32_t value) { userID_.SetValue(value); }
  // Stored in a property like its neighbours, but as no stream is offered, a reader learns of a
  // new device uid only by asking for it.
  void SetDeviceUID(std::string value) { deviceUID_.SetValue(std::move(value)); }
  void SetUsername(std::string value) override { username_.SetValue(std::move(value)); }
  // Compares pointers, not addresses in the array: setting the same pointer again is silent, while
  // a new array with equal content is published.
  void SetEmail(ConnectedEmails value) { email_.SetValue(std::move(value)); }
  void SetTwitterId(std::string value) override { twitterId_.SetValue(std::move(value)); }
  void SetTwitterIconUrl(std::string value) override { twitterIconUrl_.SetValue(std::move(value)); }
  void SetTwitterProfileName(std::string value) { twitterProfileName_.SetValue(std::move(value)); }
  void SetTwitterToken(std::string value) { twitterToken_.SetValue(std::move(value)); }
  void SetPlatform(engine::RuntimePlatform value) override { platform_.SetValue(value); }
  void SetVoiceState(int32_t value) override { voiceState_.SetValue(value); }
  void SetMicMode(int32_t value) { micMode_.SetValue(value); }
  void SetMicVolume(int32_t value) { micVolume_.SetValue(value); }
  void SetVoiceRole(VoiceRoleType value) override { voiceRole_.SetValue(value); }
  void SetIsPerformer(bool value) { isPerformer_.SetValue(value); }
  void SetAudio(AgoraAudioType value) override { audio_.SetValue(value); }
  void SetCustomAudibleDistance(int32_t value) { customAudibleDistance_.SetValue(value); }
  void SetSize(float value) { size_.SetValue(value); }
  // To announce an edited avatar, pass a new record. Setting the pointer already held stays
  // silent, even if the record behind it was altered meanwhile.
  void SetCurrentAvatarInfo(std::shared_ptr<AvatarInfo> value) override { currentAvatarInfo_.SetValue(std::move(value)); }
  // Always publishes, even the current value: a heal to full still shows the effect.
  void SetHP(int32_t value) { hp_.SetAndNotify(value); }
  // Current HP plus value, clamped to 0 .. MaxHP, then SetHP.
  void AddHP(int32_t value);
  // Leaves HP as it is, even above the new maximum, until the next AddHP.
  void SetMaxHP(int32_t value) { maxHP_ = value; }
  // Going from no team to an empty name is a change and is published; nullopt clears the team.
  void SetTeamId(std::optional<std::string> value) { teamId_.SetValue(std::move(value)); }
  void SetIsBoss(bool value) { isBoss_.SetValue(value); }
  void SetWeakPointDamageMultiplier(float value) { weakPointDamageMultiplier_.SetValue(value); }
  // Takes the new total, not a difference, and does not clamp it, so a negative score is kept.
  void SetScore(int32_t value) { score_.SetValue(value); }
  void SetCharacterCubeInfo(std::optional<std::string> value) { characterCubeInfo_.SetValue(std::move(value)); }
  void SetIsAI(bool value) { isAI_.SetValue(value); }

 private:
  engine::ReactiveProperty<uint32_t> uID_{0u};
  engine::ReactiveProperty<std::string> authID_;
  engine::ReactiveProperty<int32_t> userID_{0};
  engine::ReactiveProperty<std::string> deviceUID_;
  engine::ReactiveProperty<std::string> username_;
  // Starts as a null pointer, not as an empty list.
  engine::ReactiveProperty<ConnectedEmails> email_;
  engine::ReactiveProperty<std::string> twitterId_;
  engine::ReactiveProperty<std::string> twitterIconUrl_;
  engine::ReactiveProperty<std::string> twitterProfileName_;
  engine::ReactiveProperty<std::string> twitterToken_;
  engine::ReactiveProperty<engine::RuntimePlatform> platform_{engine::RuntimePlatform{}};
  engine::ReactiveProperty<int32_t> voiceState_{0};
  engine::ReactiveProperty<int32_t> micMode_{0};
  engine::ReactiveProperty<int32_t> micVolume_{0};
  // Set explicitly because value initialisation would give 0, which is Audience.
  engine::ReactiveProperty<VoiceRoleType> voiceRole_{VoiceRoleType::None};
  engine::ReactiveProperty<bool> isPerformer_{false};
  engine::ReactiveProperty<AgoraAudioType> audio_{AgoraAudioType::Default};
  // Starts equal to maxHP_ below, so a fresh player is at full health. Change both together, or
  // the first AddHP would pull HP down to a smaller maximum.
  engine::ReactiveProperty<int32_t> hp_{100};
  // Read by AddHP at the time of the call, so raise it before healing. From 100 HP, AddHP(200)
  // stops at 100 under the starting maximum, but gives 300 if SetMaxHP(300) came first. The same
  // order lets an HP subscriber who reads MaxHP() see the new maximum.
  int32_t maxHP_ = 100;
  // Starts as nullopt, so a first SetTeamId with an empty text is already heard.
  engine::ReactiveProperty<std::optional<std::string>> teamId_;
  engine::ReactiveProperty<bool> isBoss_{false};
  // A factor of 1 leaves what it multiplies unchanged.
  engine::ReactiveProperty<float> weakPointDamageMultiplier_{1.0f};
  engine::ReactiveProperty<float> size_{1.0f};
  engine::ReactiveProperty<int32_t> score_{0};
  // Starts at -1, so a distance of 0 set on purpose is a different value and is published. Check
  // for the negative start value before using it as a length.
  engine::ReactiveProperty<int32_t> customAudibleDistance_{-1};
  // Null until the first SetCurrentAvatarInfo. Ownership is shared, so a record that a subscriber
  // still holds survives its replacement here.
  engine::ReactiveProperty<std::shared_ptr<AvatarInfo>> currentAvatarInfo_;
  engine::ReactiveProperty<std::optional<std::string>> characterCubeInfo_;
  engine::ReactiveProperty<bool> isAI_{false};
};

}  // namespace hv
