#pragma once
// IWebViewPageRelay: hands an app-to-page record (a JSON text) to the web pages the
// in-app browser has open. Not built yet: the app shell binds a stand-in
// (BindShellStandIns) that records what it was given.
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
