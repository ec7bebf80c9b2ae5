#include "Core/Players/Online/Visibility/OnlineUsersVisibilityManager.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Area/WorldInfoReadings.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

OnlineUsersVisibilityManager::OnlineUsersVisibilityManager() {
  allPlayerVisibilityData_.reserve(kPlayerCapacity);
  sortedAllPlayerDistance_.reserve(kPlayerCapacity);
  vipPlayers_.reserve(kVipCapacity);
}

OnlineUsersVisibilityManager::~OnlineUsersVisibilityManager() = default;

void OnlineUsersVisibilityManager::Construct(SettingsService* settings, OnlineUsersManager* users) {
  settings_ = settings;
  users_ = engine::Ref<OnlineUsersManager>(users);
  if (!users) return;
  users->SetVisibilityManager(this);
  for (const auto& [userId, player] : users->OnlinePlayers()) {
    if (OnlinePlayer* p = player.Get()) Add(userId, p->State());
  }
}

void OnlineUsersVisibilityManager::OnDestroy() {
  // The table may outlive us within the scene's teardown: it must not call a
  // destroyed manager.
  if (OnlineUsersManager* users = users_.Get()) users->SetVisibilityManager(nullptr);
}

/* TABLE */

void OnlineUsersVisibilityManager::Add(uint32_t userId, OnlinePlayerState* state) {
  onlinePlayerStates_[userId] = engine::Ref<OnlinePlayerState>(state);
}

void OnlineUsersVisibilityManager::Remove(uint32_t userId) { onlinePlayerStates_.erase(userId); }

/* LIMITS */

void OnlineUsersVisibilityManager::OnStart() {
  if (engine::Camera* camera = engine::Camera::main(); camera && !cameraTransform_) {
    cameraTransform_ = engine::Ref<engine::Transform>(&camera->transform());
  }
  UpdateVisibleLimitRecommend();
  UpdateVisibleLimit();
  settings_->OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        if (e.Key.Is(SettingsKey::PlayerVisibility)) UpdateVisibleLimit();
      })
      .AddTo(this);
}

void OnlineUsersVisibilityManager::UpdateVisibleLimitRecommend() {
  // A world without area options reads as zeros: limits 50 and 10, distance 0.
  const auto world = AreaInformationService::CurrentWorldInfo();
  const proto::WorldInfoResponse empty;
  const proto::WorldInfoResponse& info = world ? *world : empty;
  avatarLimitRecommend_ = WorldInfoReadings::RecommendedAvatarLimit(info);
  settings_->SetInt(SettingsKey::RecommendedPlayerVisibilityLimit, avatarLimitRecommend_);
  nameboardLimitRecommend_ = WorldInfoReadings::RecommendedNameboardLimit(info);
  const int64_t distance = WorldInfoReadings::AvatarDisplayDistance(info);
  avatarDisplayDistanceRecommend_ = distance * distance;
}

void OnlineUsersVisibilityManager::UpdateVisibleLimit() {
  int32_t v = settings_->GetInt(SettingsKey::PlayerVisibility, PlayerVisibilityRecommended);
  if (v == PlayerVisibilityRecommended) {
    v = avatarLimitRecommend_;
  } else if (v == PlayerVisibilityUnlimited) {
    v = UnlimitedAvatarLimit;
  }
  avatarLimit_ = v;
  avatarDisplayDistance_ = avatarDisplayDistanceRecommend_;
  nameboardLimit_ = std::min(nameboardLimitRecommend_, v);
}

/* PER FRAME */

void OnlineUsersVisibilityManager::OnUpdate() { UpdateAvatarVisibility(); }

size_t OnlineUsersVisibilityManager::ThresholdIndex(size_t count, int32_t limit) {
  // A negative limit (a damaged setting) shows only the nearest.
  const size_t index = limit < 0 ? 0 : static_cast<size_t>(limit);
  return index < count ? index : count - 1;
}

void OnlineUsersVisibilityManager::UpdateAvatarVisibility() {
  if (onlinePlayerStates_.empty()) return;
  engine::Transform* camera = cameraTransform_.Get();
  if (!camera) {
    // The camera went with its scene object; take the current main one.
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    camera = &main->transform();
    cameraTransform_ = engine::Ref<engine::Transform>(camera);
  }
  const engine::Vector3 cameraPosition = camera->position();
  const engine::Vector3 forward = camera->forward();
  allPlayerVisibilityData_.clear();
  sortedAllPlayerDistance_.clear();
  vipPlayers_.clear();

  for (const auto& [userId, ref] : onlinePlayerStates_) {
    OnlinePlayerState* state = ref.Get();
    if (!state) continue;
    if (state->UserData().IsPerformer()) {
      vipPlayers_.push_back(state);
      continue;
    }
    const engine::Vector3 d = state->transform().position() - cameraPosition;
    VisibilityData data;
    data.UserId = userId;
    data.State = state;
    data.Angle = engine::Vector3::Angle(d, forward);
    data.Distance = d.squaredLength();
    allPlayerVisibilityData_.push_back(data);
    sortedAllPlayerDistance_.push_back(data.Distance);
  }

  for (OnlinePlayerState* vip : vipPlayers_) {
    vip->SetVisibleAvatarByOptimize(true);
    vip->SetVisibleStatusUIByOptimize(true);
  }
  if (sortedAllPlayerDistance_.empty()) return;

  // The entries at the two indexes of the ascending order: a partial selection gives
  // the same values as the full sort, in linear time. The second selection stays on
  // the side of the first that holds its index.
  auto& d = sortedAllPlayerDistance_;
  const size_t avatarIndex = ThresholdIndex(d.size(), avatarLimit_);
  const size_t nameboardIndex = ThresholdIndex(d.size(), nameboardLimit_);
  std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(avatarIndex), d.end());
  const float avatarThreshold = d[avatarIndex];
  if (nameboardIndex < avatarIndex) {
    std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(nameboardIndex),
                     d.begin() + static_cast<std::ptrdiff_t>(avatarIndex));
  } else if (nameboardIndex > avatarIndex) {
    std::nth_element(d.begin() + static_cast<std::ptrdiff_t>(avatarIndex) + 1,
                     d.begin() + static_cast<std::ptrdiff_t>(nameboardIndex), d.end());
  }
  const float nameboardThreshold = d[nameboardIndex];
  const double displayDistance = static_cast<double>(avatarDisplayDistance_);

  for (const VisibilityData& data : allPlayerVisibilityData_) {
    const bool near = static_cast<double>(data.Distance) <= displayDistance;
    const bool inView = data.Angle <= ViewAngleDegrees;
    // A state's listeners may hide or destroy other players; the flags of a
    // destroyed one are still written safely (the component is freed at frame end).
    data.State->SetVisibleAvatarByOptimize(near && inView && data.Distance <= avatarThreshold);
    data.State->SetVisibleStatusUIByOptimize(near && inView && data.Distance <= nameboardThreshold);
  }
}

}  // namespace hv
