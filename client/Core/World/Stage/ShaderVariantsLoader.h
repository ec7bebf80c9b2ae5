#pragma once
// ShaderVariantsLoader: warms up a collection of shader variants after its scene
// starts, one variant a frame, so the first frames of an area do not stall on all of
// them at once. Nothing waits for it.
//
//   loader->SetCollection(collection);   // before the scene starts

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"

#include <memory>

namespace hv {

// The variants a renderer backend would compile ahead of use.
class IShaderVariantCollection {
 public:
  virtual ~IShaderVariantCollection() = default;
  // Warms up to `variantCount` more variants; true once every variant is warm.
  virtual bool WarmUpProgressively(int variantCount) = 0;
  virtual bool IsWarmedUp() const = 0;
};

class ShaderVariantsLoader : public engine::Behaviour {
 public:
  HV_CLONEABLE(ShaderVariantsLoader)
  void SetCollection(std::shared_ptr<IShaderVariantCollection> collection) { collection_ = std::move(collection); }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> WarmUp();
  std::shared_ptr<IShaderVariantCollection> collection_;
};

}  // namespace hv
