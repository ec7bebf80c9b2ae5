/*
 * Keeps a copy of each share in call order, so the newest is at the back.
 */
#pragma once
// NativeServiceImplFake: records every share for tests.

#include "Base/Native/NativeServiceImpl.h"

#include <optional>
#include <string>
#include <vector>

namespace hv {

class NativeServiceImplFake final : public NativeServiceImpl {
 public:
  struct Share {
    std::optional<std::string> text;
    std::optional<std::string> url;
    std::optional<std::string> imagePath;
  };
  // Once the service owns the fake, a pointer to this vector stays valid only until another
  // implementation replaces it.
  std::vector<Share> shares;

  void ShowShareIntent(const std::optional<std::string>& text, const std::optional<std::string>& url,
                       const std::optional<std::string>& imagePath) override {
    shares.push_back({text, url, imagePath});
  }
};

}  // namespace hv
