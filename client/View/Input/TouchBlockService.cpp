#include "View/Input/TouchBlockService.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"

namespace hv {

namespace {
TouchBlocker* MakeBlocker(const char* name, engine::SceneObject* parent) {
  auto* object = engine::SceneObject::Create<engine::RectTransform>(name, parent);
  return object->AddComponent<TouchBlocker>();
}
}  // namespace

void TouchBlockService::BlockLocal() {
  // At the root of the current scene, so that it goes with that scene.
  if (!localBlocker_) localBlocker_ = MakeBlocker("LocalTouchBlocker", nullptr);
  localBlocker_->Block();
}

void TouchBlockService::UnblockLocal() {
  if (auto* blocker = localBlocker_.Get()) blocker->Unblock();
}

void TouchBlockService::BlockGlobal() {
  // Under the service's own object, which is kept across scene changes.
  if (!globalBlocker_) globalBlocker_ = MakeBlocker("GlobalTouchBlocker", &object());
  globalBlocker_->Block();
}

void TouchBlockService::UnblockGlobal() {
  if (auto* blocker = globalBlocker_.Get()) blocker->Unblock();
}

bool TouchBlockService::IsLocalBlocking() const {
  auto* blocker = localBlocker_.Get();
  return blocker && blocker->IsBlocking();
}

bool TouchBlockService::IsGlobalBlocking() const {
  auto* blocker = globalBlocker_.Get();
  return blocker && blocker->IsBlocking();
}

}  // namespace hv
