#include "View/UI/DialogBackKeyBinding.h"

#include "Base/ServiceLocator.h"
#include "View/Input/AndroidBackKeyService.h"

namespace hv {

IDialogBackKeyService& IDialogBackKeyService::Current() {
  if (auto* service = ServiceLocator::Get<IDialogBackKeyService>()) return *service;
  auto* binding = new DialogBackKeyBinding();
  ServiceLocator::Add<IDialogBackKeyService>(binding);
  return *binding;
}

engine::Disposable DialogBackKeyBinding::Subscribe(std::function<void(engine::Unit)> onKeyDown, int priority) {
  return ServiceLocator::Get<AndroidBackKeyService>()->OnAndroidBackKeyDown().Subscribe(std::move(onKeyDown),
                                                                                        priority);
}

}  // namespace hv
