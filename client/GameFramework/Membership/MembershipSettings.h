#pragma once
// MembershipSettings: the deployment values of the legal and contact entries: the terms
// and privacy pages, the official accounts and the support mail address. None is built
// into the code: the app sets them from its environment, and an empty value opens
// nothing.
//
//   auto* settings = hv::ServiceLocator::Get<hv::MembershipSettings>();
//   settings->termsOfUseBaseUrl = base + "/legal/terms";
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <string>

namespace hv {

struct OfficialAccount {
  std::string Url;        // the account's web address
  std::string UrlScheme;  // the app link that opens it in its app
  std::string PackageName;
};

class MembershipSettings : public Service<MembershipSettings> {
 public:
  // Terms of use: the base address, "/" and the language code.
  std::string termsOfUseBaseUrl;
  std::string privacyPolicyBaseUrl;
  // The engine maker's privacy policy, linked from the privacy settings.
  std::string engineMakerPrivacyPolicyUrl;
  // The user's data-privacy (opt-out) page of the engine's analytics, where known.
  std::string dataPrivacyUrl;
  std::string supportMailAddress;
  // Official accounts: web addresses and the names the app links use.
  std::string twitterUrl;
  std::string twitterScreenName;
  std::string facebookUrl;
  std::string facebookPageId;
  std::string instagramUrl;
  std::string instagramUserName;
};

}  // namespace hv
