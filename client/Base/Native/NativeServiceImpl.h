#pragma once
// NativeServiceImpl: the platform's share sheet ("jp.co.halvern.hvnative.ShareIntentManager"
// on the phone), and the desktop's, which writes the share to the log.

#include <optional>
#include <string>

namespace hv {

class NativeServiceImpl {
 public:
  virtual ~NativeServiceImpl() = default;
  // Each part may be none.
  virtual void ShowShareIntent(const std::optional<std::string>& text, const std::optional<std::string>& url,
                               const std::optional<std::string>& imagePath) = 0;
};

class NativeServiceImplDesktop final : public NativeServiceImpl {
 public:
  void ShowShareIntent(const std::optional<std::string>& text, const std::optional<std::string>& url,
                       const std::optional<std::string>& imagePath) override;
};

}  // namespace hv
