#pragma once
// FieldItemGimmick: a pick-up on a world node. The local player collects it by
// touching it; a remote player standing within 1.5 m takes it too (decided on each
// client from positions, nothing is sent). A taken item comes back after the
// repository's respawn time with a short rise. The importer makes it a child of the
// node; at start it swaps places with the node, which becomes its visual object.
//
// Main thread only.

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/Tween.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

class GetItemHandler;

class FieldItemGimmick : public CharacterDetector, public IGimmick, public engine::Injectable {
 public:
  static constexpr float UpdateInterval = 0.3f;
  static constexpr float ColliderScaleOffset = 1.5f;
  static constexpr float CollisionDistance = 1.5f;
  static constexpr float MoveDistance = 0.5f;
  static constexpr float MoveDuration = 0.5f;
  static constexpr float RotationDuration = 0.5f;

  FieldItemGimmick() = default;
  FieldItemGimmick(const FieldItemGimmick& other);
  HV_CLONEABLE(FieldItemGimmick)

  // The area's scope hands the item its handler as the copy is made.
  HV_INJECT(GetItemHandler, AppService<FieldItemRepository>, AppService<ISoundEffectService>,
            AppService<IVibrationService>)
  void Construct(GetItemHandler* getItemHandler, FieldItemRepository* repository, ISoundEffectService* sound,
                 IVibrationService* vibration) {
    getItemHandler_ = getItemHandler;
    repository_ = repository;
    sound_ = sound;
    vibration_ = vibration;
  }

  engine::Transform& Owner() override { return transform(); }

  int32_t Number() const { return number_; }
  void SetNumber(int32_t number) { number_ = number; }
  bool EnableGimmick() const { return enableGimmick_; }
  void SetEnableGimmick(bool enable) { enableGimmick_ = enable; }
  // Shared by every item of the run (kept in the repository): the kunai game forbids
  // remote pick-ups.
  static bool CanBeObtainedByOnlinePlayer();
  static void SetCanBeObtainedByOnlinePlayer(bool can);

  void SetActiveFieldItem(bool isActive);

  /* STATE */
  bool IsCooldown() const { return isCooldown_; }
  bool IsGettable() const;
  // False when the number was taken by another item: this one stays inert.
  bool IsRegistered() const { return registered_; }
  engine::SceneObject* FieldItemObject() const { return fieldItemObject_.Get(); }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void ProcessEnterAction(ICharacterActor& actor) override;

 private:
  engine::Task<void> HideThenShow();
  void Reappear();

  int32_t number_ = 0;
  bool enableGimmick_ = true;
  bool isCooldown_ = false;
  bool registered_ = false;
  engine::Vector3 itemOriginalPosition_;
  engine::Quaternion itemOriginalRotation_ = engine::Quaternion::Identity();
  engine::Ref<engine::SceneObject> fieldItemObject_;
  float elapsedTime_ = 0.f;
  engine::Ref<GetItemHandler> getItemHandler_;
  FieldItemRepository* repository_ = nullptr;
  ISoundEffectService* sound_ = nullptr;
  IVibrationService* vibration_ = nullptr;
  std::vector<std::shared_ptr<engine::Tween>> pausedTweens_;
};

}  // namespace hv
