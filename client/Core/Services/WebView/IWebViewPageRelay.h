#pragma once
// IWebViewPageRelay: hands an app-to-page record (a JSON text) to the web pages the
// in-app browser has open (WebViewPageRelay).
//
//   hv::ServiceLocator::Get<hv::IWebViewPageRelay>()->SendToPages(record.ToJson());
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <string>

namespace hv {

class IWebViewPageRelay : public virtual IServiceBase {
 public:
  virtual void SendToPages(std::string recordJson) = 0;
};

}  // namespace hv
