/*
 * Hands out the owned domain by reference; Initialize destroys the old one, so fetch it again
 * afterwards.
 */
#include "Core/Data/DomainService.h"

#include "engine/Core/Exception.h"

namespace hv {

const IReaderDomain& DomainService::Domain() const {
  if (!domain_) throw engine::InvalidOperationException("DomainService.Initialize has not run.");
  return *domain_;
}

}  // namespace hv
