#pragma once
// MjsLoader: names the script module the creative world would run and holds what a
// module would be given: the effect table, the world's camera and the parent of what
// it makes. The layout sets it; the creative-world presenter keeps it unused. Nothing
// here loads or runs a module.
//
//   auto* loader = root->AddComponent<hv::MjsLoader>();
//   loader->SetParts({"main.mjs", effects, rigCamera, &parent->transform()});
//
// Main thread only.

#include "Core/Records/MasterAssets/EffectMasterData.h"

#include "engine/CameraRig/RigCamera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <string>

namespace hv {

class MjsLoader : public engine::Behaviour {
 public:
  struct Parts {
    std::string jsFileName;
    std::shared_ptr<const EffectMasterData> effectMasterData;
    engine::RigCamera* novimCamera = nullptr;
    engine::Transform* novimParent = nullptr;
  };

  MjsLoader() = default;
  MjsLoader(const MjsLoader& other)
      : engine::Behaviour(other),
        jsFileName_(other.jsFileName_),
        effectMasterData_(other.effectMasterData_),
        novimCamera_(other.novimCamera_),
        novimParent_(other.novimParent_) {}
  HV_CLONEABLE(MjsLoader)

  void SetParts(Parts parts) {
    jsFileName_ = std::move(parts.jsFileName);
    effectMasterData_ = std::move(parts.effectMasterData);
    novimCamera_ = parts.novimCamera;
    novimParent_ = parts.novimParent;
  }
  const std::string& JsFileName() const { return jsFileName_; }
  const std::shared_ptr<const EffectMasterData>& EffectMaster() const { return effectMasterData_; }
  engine::RigCamera* NovimCamera() const { return novimCamera_.Get(); }
  engine::Transform* NovimParent() const { return novimParent_.Get(); }

 private:
  std::string jsFileName_;
  std::shared_ptr<const EffectMasterData> effectMasterData_;
  engine::Ref<engine::RigCamera> novimCamera_;
  engine::Ref<engine::Transform> novimParent_;
};

}  // namespace hv
