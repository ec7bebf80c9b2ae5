#pragma once
// The kunai of the game: KunaiGameTarget marks a target candidate; ThrownKunai is one
// flying kunai (a pooled element) that homes on its target, tests its path with a ray
// each frame and sticks in what it hits; KunaiHandler is their pool, the kunai in the
// local player's hand and the throws of the other players.
//
//   handler->Setup(&character.transform(), importer, 35.f);
//   handler->SetTarget(target); handler->SetThrowToken(token);
//   kunai::HitType hit = co_await handler->Throw(&character.transform(), true, 0);
//
// Every flight waits on ThrowToken() and on its element; cancelled, the element goes
// back to the pool. Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Players/Online/RemoteActionEvents.h"
#include "Core/World/Area/AreaImporter.h"
#include "Core/Games/Kunai/KunaiGameRules.h"
#include "Core/Games/Host/ObjectPoolHandler.h"
#include "Core/Games/Host/PooledObject.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <array>
#include <optional>
#include <vector>

namespace hv {

class KunaiGameTarget : public engine::Behaviour {
 public:
  HV_CLONEABLE(KunaiGameTarget)
  engine::Transform* Owner() { return &transform(); }
};

class ThrownKunai : public PooledObject {
 public:
  static constexpr std::string_view IgnoreCameraLayerName = "Ignore Camera Collider";
  static constexpr std::string_view DefaultLayerName = "Default";
  static constexpr std::string_view BurnerName = "Burner";
  static constexpr int MaxHits = 10;

  // The local player's hits vibrate (none: still); the pool hands it in.
  void SetVibration(IVibrationService* vibration) { vibration_ = vibration; }

  ThrownKunai() = default;
  ThrownKunai(const ThrownKunai& other) = default;
  HV_CLONEABLE(ThrownKunai)

  void Init(engine::SceneObject* kunaiModel);
  engine::Task<kunai::HitType> Throw(engine::Vector3 startPosition, engine::Ref<engine::Transform> target,
                                     bool isFromLocalPlayer, int offsetIndex, float maxThrowLength,
                                     engine::Quaternion throwRotation, engine::CancellationToken token);
  // The first hit on this frame's path that stops a kunai; none when nothing does.
  std::optional<engine::RayHit> CheckHit(float frameSeconds);
  kunai::HitType OnHit(const std::optional<engine::RayHit>& hit, bool isFromLocalPlayer,
                       engine::Quaternion throwRotation);

  /* TEMPLATE VALUES */
  engine::Vector3 startPositionOffset{0.f, 1.2f, 0.f};
  float throwSpeed = 30.f;
  engine::Vector3 hitPositionOffset{0.f, 0.f, 0.f};
  std::array<engine::Vector3, 4> kunaiPositionOffsetList{};

  float PassedLength() const { return passedLength_; }
  engine::SceneObject* Model() const { return kunaiModel_.Get(); }

 protected:
  void OnReturnToPool() override;

 private:
  engine::Vector3 AimDirection() const;

  engine::Ref<engine::SceneObject> kunaiModel_;
  engine::Quaternion defaultModelRotation_ = engine::Quaternion::Identity();
  engine::Ref<engine::Transform> target_;
  float passedLength_ = 0;
  float maxThrowLength_ = 35.f;
  engine::Vector3 kunaiPositionOffset_{};
  std::array<engine::RayHit, MaxHits> hits_{};
  IVibrationService* vibration_ = nullptr;
};

class KunaiHandler : public ObjectPoolHandler<ThrownKunai>, public engine::Injectable {
 public:
  static constexpr float DefaultMaxThrowLength = 35.f;

  HV_INJECT(hv::AppService<RemoteActionEvents>, hv::OptionalAppService<IVibrationService>)
  void Construct(RemoteActionEvents* remoteActions, IVibrationService* vibration) {
    remoteActions_ = remoteActions;
    vibration_ = vibration;
  }

  void Setup(engine::Transform* localCharacter, AreaImporter* areaImporter, float maxThrowLength);
  void Grab();
  void ReleaseKunai() { HideGrabbedKunai(); }
  void HideGrabbedKunai();
  void ReturnAllKunai();
  engine::Task<kunai::HitType> Throw(engine::Transform* owner, bool isFromLocalPlayer, int index);
  engine::Transform* Hand();
  void SetThrowRotation(engine::Quaternion q) { throwRotation_ = q; }
  engine::Quaternion ThrowRotation() const { return throwRotation_; }

  void SetTarget(engine::Transform* target) { target_ = engine::Ref<engine::Transform>(target); }
  engine::Transform* Target() const { return target_.Get(); }
  void SetThrowToken(std::optional<engine::CancellationToken> token) { throwToken_ = std::move(token); }
  float MaxThrowLength() const { return maxThrowLength_; }
  engine::SceneObject* KunaiModel() const { return kunaiModel_.Get(); }
  engine::SceneObject* GrabbedKunai() const { return grabbedKunai_.Get(); }
  // The kunai flown for other players since the start (for tests and the benchmark).
  int RemoteThrowCount() const { return remoteThrows_; }

  /* TEMPLATE VALUES */
  engine::Vector3 grabOffset{0.f, 0.f, 0.f};
  engine::Vector3 grabRotation{0.f, 0.f, 0.f};

 protected:
  void OnStart() override;
  void OnInstantiate(ThrownKunai* obj) override;

 private:
  engine::Task<void> FindModel(engine::Ref<AreaImporter> importer);
  void ThrowForRemote(engine::Transform* owner, bool isPowerUp);

  engine::Ref<engine::SceneObject> kunaiModel_;
  engine::Ref<engine::SceneObject> grabbedKunai_;
  engine::Ref<engine::Transform> localCharacter_;
  engine::Ref<engine::Transform> handCache_;
  engine::Ref<engine::Transform> target_;
  std::optional<engine::CancellationToken> throwToken_;
  float maxThrowLength_ = DefaultMaxThrowLength;
  engine::Quaternion throwRotation_ = engine::Quaternion::Identity();
  int remoteThrows_ = 0;
  RemoteActionEvents* remoteActions_ = nullptr;
  IVibrationService* vibration_ = nullptr;
};

}  // namespace hv
