#pragma once
// DomainService: owns the current Domain and says whether the server-given addresses
// have arrived. Start-up calls Initialize(Production) before the first request.

#include "Base/ServiceLocator.h"
#include "Core/Data/Domain.h"

#include <memory>

namespace hv {

class DomainService final : public Service<DomainService> {
 public:
  // A new Domain for the environment becomes the current one; server-given values of
  // an earlier one are gone.
  void Initialize(AppEnvironment environment) { domain_ = std::make_unique<hv::Domain>(environment); }

  // The current domain. Throws InvalidOperationException before Initialize.
  const IReaderDomain& Domain() const;
  bool IsDomainAvailable() const { return isDomainAvailable_; }

 private:
  std::unique_ptr<hv::Domain> domain_;
  bool isDomainAvailable_ = false;
};

}  // namespace hv
