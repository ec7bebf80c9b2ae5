#pragma once
// OnlineUsersVisibilityManager: decides every frame which remote avatars and name
// boards are shown: performers always; everyone else only inside the display distance
// and the 45° cone in front of the main camera, and only among the nearest (a budget
// of avatars and a smaller one of name boards, taken from the world and the user's
// PlayerVisibility setting). It writes the two "by optimize" flags of each state.
//
//   root->AddComponent<hv::OnlineUsersVisibilityManager>();   // beside the users table
//   b.AddComponentFound<hv::OnlineUsersVisibilityManager>();  // its scope joins the two
//
// The threshold is the distance at index `limit` of the ascending distances, so with more
// players than the limit the nearest limit + 1 (and ties) fall within it. Squared
// distances are compared; the display distance squared is kept in 64 bits. The work
// lists are reserved once and reused. Main thread only.

#include "Core/Players/Online/OnlineUsersManager.h"

#include "Base/AppService.h"
#include "Base/Settings/SettingsService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace hv {

class OnlinePlayerState;

// One non-performer in one frame.
struct VisibilityData {
  uint32_t UserId = 0;
  float Distance = 0.f;  // squared, to the camera
  OnlinePlayerState* State = nullptr;
  float Angle = 0.f;  // degrees off the camera's forward direction
};

class OnlineUsersVisibilityManager : public engine::Behaviour,
                                     public engine::Injectable,
                                     public IOnlineUsersVisibility {
 public:
  static constexpr int32_t UnlimitedAvatarLimit = 100000;
  static constexpr int32_t PlayerVisibilityRecommended = -1;
  static constexpr int32_t PlayerVisibilityUnlimited = 999;
  static constexpr float ViewAngleDegrees = 45.f;
  static constexpr size_t kPlayerCapacity = 500;
  static constexpr size_t kVipCapacity = 50;

  OnlineUsersVisibilityManager();
  ~OnlineUsersVisibilityManager() override;

  // The scope hands over the scene's users table; the manager then hears of every
  // player it creates (and takes those already present).
  HV_INJECT(AppService<SettingsService>, OnlineUsersManager)
  void Construct(SettingsService* settings, OnlineUsersManager* users);

  /* TABLE */
  void Add(uint32_t userId, OnlinePlayerState* state) override;
  void Remove(uint32_t userId) override;
  size_t Count() const { return onlinePlayerStates_.size(); }

  /* LIMITS */
  // The world's values (area options of the current world information), published
  // as RecommendedPlayerVisibilityLimit.
  void UpdateVisibleLimitRecommend();
  // The values in force from the recommendation and the PlayerVisibility setting.
  void UpdateVisibleLimit();
  int32_t AvatarLimit() const { return avatarLimit_; }
  int32_t NameboardLimit() const { return nameboardLimit_; }
  int64_t AvatarDisplayDistance() const { return avatarDisplayDistance_; }
  int32_t AvatarLimitRecommend() const { return avatarLimitRecommend_; }
  int32_t NameboardLimitRecommend() const { return nameboardLimitRecommend_; }
  int64_t AvatarDisplayDistanceRecommend() const { return avatarDisplayDistanceRecommend_; }

  /* PER FRAME */
  void UpdateAvatarVisibility();
  // Where the camera is read from; the main camera's when the component starts.
  void SetCameraTransform(engine::Transform* camera) { cameraTransform_ = engine::Ref<engine::Transform>(camera); }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  SettingsService* settings_ = nullptr;
  // The limit as an index of the ascending distances, the last one when beyond.
  static size_t ThresholdIndex(size_t count, int32_t limit);

  engine::Ref<OnlineUsersManager> users_;
  std::map<uint32_t, engine::Ref<OnlinePlayerState>> onlinePlayerStates_;

  int32_t avatarLimitRecommend_ = 0;
  int32_t nameboardLimitRecommend_ = 0;
  int64_t avatarDisplayDistanceRecommend_ = 0;
  int32_t avatarLimit_ = 0;
  int32_t nameboardLimit_ = 0;
  int64_t avatarDisplayDistance_ = 0;

  std::vector<VisibilityData> allPlayerVisibilityData_;
  std::vector<float> sortedAllPlayerDistance_;
  std::vector<OnlinePlayerState*> vipPlayers_;
  engine::Ref<engine::Transform> cameraTransform_;
};

}  // namespace hv
