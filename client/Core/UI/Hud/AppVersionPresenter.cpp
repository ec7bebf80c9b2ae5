/*
 * Hands the application's external version to the view once at start, if there is a view.
 */
#include "Core/UI/Hud/AppVersionPresenter.h"

#include "Base/ApplicationService.h"
#include "Base/ServiceLocator.h"

namespace hv {

void AppVersionPresenter::OnStart() {
  if (auto* view = view_.Get()) view->ShowVersion(application_->GetCurrentExternalVersion());
}

}  // namespace hv
