/*
 * Answers version and store queries by forwarding each call to one platform object, which the
 * desktop build fills from the engine's Application.
 */
#include "Base/ApplicationService.h"

#include "engine/App/Application.h"

#include <utility>

namespace hv {

std::string ApplicationServiceImplDesktop::GetCurrentExternalVersion() {
  return engine::Application::Instance().version();
}
std::string ApplicationServiceImplDesktop::GetCurrentInternalVersion() {
  return engine::Application::Instance().buildVersion();
}
std::string ApplicationServiceImplDesktop::GetApplicationStoreUrl() { return {}; }
// Goes through the store getter, so a change to the store address carries over to reviews.
std::string ApplicationServiceImplDesktop::GetReviewStoreUrl() { return GetApplicationStoreUrl(); }

ApplicationService::ApplicationService() : ApplicationService(std::make_unique<ApplicationServiceImplDesktop>()) {}
// Takes sole ownership of impl, which must not be null, because every query dereferences it
// unchecked.
ApplicationService::ApplicationService(std::unique_ptr<ApplicationServiceImpl> impl) : impl_(std::move(impl)) {}

std::string ApplicationService::GetCurrentExternalVersion() { return impl_->GetCurrentExternalVersion(); }
std::string ApplicationService::GetCurrentInternalVersion() { return impl_->GetCurrentInternalVersion(); }
std::string ApplicationService::GetApplicationStoreUrl() { return impl_->GetApplicationStoreUrl(); }
std::string ApplicationService::GetReviewStoreUrl() { return impl_->GetReviewStoreUrl(); }

}  // namespace hv
