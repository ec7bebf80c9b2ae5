#include "Core/UI/Customize/CustomizeWindowModel.h"

#include "Core/Services/ModelLocator/ModelLocator.h"

#include <memory>

namespace hv {

void CustomizeWindowModel::OnCreate() {
  // At creation rather than start: the tabs' parts look the model up as they start.
  // The component owns itself; the registry only points at it until it goes.
  ModelLocator::Set(std::shared_ptr<CustomizeWindowModel>(this, [](CustomizeWindowModel*) {}), true);
  registered_ = true;
}

void CustomizeWindowModel::OnDestroy() {
  if (registered_) {
    ModelLocator::Remove(std::shared_ptr<CustomizeWindowModel>(this, [](CustomizeWindowModel*) {}), true);
    registered_ = false;
  } else {
    Dispose();
  }
  engine::Behaviour::OnDestroy();
}

}  // namespace hv
