#pragma once
// EffectWhereTouchedPointGimmick: plays a particle effect of the effect table where
// a character touches the node, turned the way the character faces.

#include "Core/Data/MasterAssets/EffectMasterData.h"

#include "engine/Scene/Component.h"

#include <memory>
#include <string>

namespace hv {

class EffectWhereTouchedPointGimmick : public engine::Behaviour {
 public:
  HV_CLONEABLE(EffectWhereTouchedPointGimmick)

  const std::string& Type() const { return type_; }
  void SetType(std::string type) { type_ = std::move(type); }
  float Scale() const { return scale_; }
  // A non-finite scale is refused with a log line.
  void SetScale(float scale);
  const std::shared_ptr<const EffectMasterData>& GetEffectMasterData() const { return effectMasterData_; }
  void SetEffectMasterData(std::shared_ptr<const EffectMasterData> data) { effectMasterData_ = std::move(data); }

  void Init();

 protected:
  std::string type_;
  float scale_ = 1.f;
  std::shared_ptr<const EffectMasterData> effectMasterData_;
};

}  // namespace hv
