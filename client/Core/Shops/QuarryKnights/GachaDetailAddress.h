#pragma once
// GachaDetailAddress: the detail page of a gacha under the web domain, its id
// percent-encoded as a query value (so that an id cannot add parameters or leave the
// page's path); none unless the domain is an http or https address with a plain host.
//
//   auto page = hv::GachaDetailAddress(system.domains().web(), info.gachaid());
//   if (page) webViews->OpenFullScreenWebView(*page, ct, 1800, 940);

#include <optional>
#include <string>

namespace hv {

std::optional<std::string> GachaDetailAddress(const std::string& webDomain, const std::string& gachaId);

}  // namespace hv
