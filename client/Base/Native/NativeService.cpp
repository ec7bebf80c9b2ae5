/*
 * Folds the hash tags into the text and passes the share to the current implementation, the
 * desktop one until SetImpl replaces it.
 */
#include "Base/Native/NativeService.h"

namespace hv {

NativeService::NativeService() : impl_(std::make_unique<NativeServiceImplDesktop>()) {}

void NativeService::Share(std::optional<std::string> text, std::optional<std::string> url,
                          std::optional<std::string> imagePath, const std::vector<std::string>& hashTags,
                          engine::Rect) {
  // With tags given, even only empty ones, an absent text becomes an empty string.
  if (!hashTags.empty()) {
    std::string joined = text.value_or(std::string());
    for (const auto& tag : hashTags) {
      if (tag.empty()) continue;
      joined += joined.empty() ? "#" : " #";
      joined += tag;
    }
    text = std::move(joined);
  }
  impl_->ShowShareIntent(text, url, imagePath);
}

}  // namespace hv
