/*
 * Passes the server-given addresses to the current Domain and from there to the avatar constants,
 * and throws as long as Initialize has made no Domain.
 */
#include "Core/Records/Server/DomainService.h"

#include "Core/Records/Avatar/Constants.h"

#include "engine/Core/Exception.h"

namespace hv {

const IReaderDomain& DomainService::Domain() const {
  if (!domain_) throw engine::InvalidOperationException("DomainService.Initialize has not run.");
  return *domain_;
}

void DomainService::SetupDomains(const proto::Domains* domainsData) {
  // Checked before the message, so a null message also throws when there is no Domain.
  if (!domain_) throw engine::InvalidOperationException("DomainService.Initialize has not run.");
  if (!domainsData) {
    isDomainAvailable_ = false;
    return;
  }
  domain_->SetResourceStorage(domainsData->resources());
  domain_->SetUserResourceStorage(domainsData->userdata());
  domain_->SetProfileImageUrlHeader(domainsData->profileimage());
  // Must follow the setters, because it copies what the Domain holds at this moment.
  ApplyOtherSettings();
  isDomainAvailable_ = true;
}

void DomainService::ApplyOtherSettings() {
  if (!domain_) throw engine::InvalidOperationException("DomainService.Initialize has not run.");
  avatarConstants_->SetResourceStorageDomain(domain_->ResourceStorage());
  avatarConstants_->SetUserResourceStorageDomain(domain_->UserResourceStorage());
}

}  // namespace hv
