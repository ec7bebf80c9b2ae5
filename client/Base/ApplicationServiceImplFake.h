/*
 * Stands in for the platform answers: each getter returns the current value of a public field, so
 * a test can change an answer between calls.
 */
#pragma once
// ApplicationServiceImplFake: scriptable app versions and store addresses for tests.

#include "Base/ApplicationService.h"

#include <string>

namespace hv {

class ApplicationServiceImplFake final : public ApplicationServiceImpl {
 public:
  std::string externalVersion = "1.0.0";
  std::string internalVersion = "1";
  std::string storeUrl = "https://store.example.test/app";
  // Held apart from storeUrl, so changing one leaves the other as it was.
  std::string reviewUrl = "https://store.example.test/app";

  std::string GetCurrentExternalVersion() override { return externalVersion; }
  std::string GetCurrentInternalVersion() override { return internalVersion; }
  std::string GetApplicationStoreUrl() override { return storeUrl; }
  std::string GetReviewStoreUrl() override { return reviewUrl; }
};

}  // namespace hv
