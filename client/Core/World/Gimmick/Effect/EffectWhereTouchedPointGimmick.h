#pragma once
// EffectWhereTouchedPointGimmick: plays a particle effect of the effect table where
// a character touches the node, turned the way the character faces; a touch while
// the effect still plays is ignored.

#include "AV/ISoundEffectService.h"
#include "Base/AppService.h"
#include "Core/Records/MasterAssets/EffectMasterData.h"
#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv {

class EffectWhereTouchedPointGimmick : public CharacterDetector, public IGimmick, public engine::Injectable {
 public:
  EffectWhereTouchedPointGimmick() = default;
  EffectWhereTouchedPointGimmick(const EffectWhereTouchedPointGimmick& other)
      : CharacterDetector(other),
        type_(other.type_),
        scale_(other.scale_),
        effectMasterData_(other.effectMasterData_),
        sound_(other.sound_) {}
  HV_CLONEABLE(EffectWhereTouchedPointGimmick)

  // From the gimmick importer's scope.
  HV_INJECT(AppService<ISoundEffectService>)
  void Construct(ISoundEffectService* sound) { sound_ = sound; }

  engine::Transform& Owner() override { return transform(); }
  const std::string& Type() const { return type_; }
  void SetType(std::string type) { type_ = std::move(type); }
  float Scale() const { return scale_; }
  // A non-finite scale is refused with a log line.
  void SetScale(float scale);
  const std::shared_ptr<const EffectMasterData>& GetEffectMasterData() const { return effectMasterData_; }
  void SetEffectMasterData(std::shared_ptr<const EffectMasterData> data) { effectMasterData_ = std::move(data); }

  // Makes the node's collider a trigger and the effect copy (at the scene root); a
  // type the table does not hold hides the node.
  void Init();
  void PlayEffect(ICharacterActor& character);
  engine::ParticleRenderer* SelfEffect() const { return selfEffect_.Get(); }
  void SetSelfEffect(engine::ParticleRenderer* effect) { selfEffect_ = effect; }

 protected:
  void ProcessEnterAction(ICharacterActor& actor) override;
  void OnDestroy() override;

 private:
  engine::Task<void> MakeEffect(std::string prefab);

  std::string type_;
  float scale_ = 1.f;
  std::shared_ptr<const EffectMasterData> effectMasterData_;
  ISoundEffectService* sound_ = nullptr;
  engine::Ref<engine::ParticleRenderer> selfEffect_;
  uint32_t layerMask_ = 0;
};

}  // namespace hv
