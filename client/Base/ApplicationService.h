#pragma once
// ApplicationService: the installed app's store and build versions and its store and
// review addresses, for the review flow, the update check, the settings footer and
// the API parameters.

#include "Base/ServiceLocator.h"

#include <memory>
#include <string>

namespace hv {

// What the platform answers; the phone build calls the app's application plug-in
// ("jp.co.halvern.base.ApplicationPlugin").
class ApplicationServiceImpl {
 public:
  virtual ~ApplicationServiceImpl() = default;
  virtual std::string GetCurrentExternalVersion() = 0;
  virtual std::string GetCurrentInternalVersion() = 0;
  virtual std::string GetApplicationStoreUrl() = 0;
  virtual std::string GetReviewStoreUrl() = 0;
};

// The desktop: the versions the build gives the engine's Application, and no store
// page (empty addresses), since a desktop build is not installed from a store.
class ApplicationServiceImplDesktop final : public ApplicationServiceImpl {
 public:
  std::string GetCurrentExternalVersion() override;
  std::string GetCurrentInternalVersion() override;
  std::string GetApplicationStoreUrl() override;
  // As on the phone, the review address is the store page.
  std::string GetReviewStoreUrl() override;
};

class ApplicationService : public Service<ApplicationService> {
 public:
  ApplicationService();
  explicit ApplicationService(std::unique_ptr<ApplicationServiceImpl> impl);

  std::string GetCurrentExternalVersion();
  std::string GetCurrentInternalVersion();
  std::string GetApplicationStoreUrl();
  std::string GetReviewStoreUrl();

 private:
  std::unique_ptr<ApplicationServiceImpl> impl_;
};

}  // namespace hv
