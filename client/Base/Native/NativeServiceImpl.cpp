/*
 * Writes a share as a single log line with its text, URL and image path.
 */
#include "Base/Native/NativeServiceImpl.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {
// The quotes keep an empty text, shown as "", apart from an absent one, shown as none.
std::string Shown(const std::optional<std::string>& part) { return part ? "\"" + *part + "\"" : "none"; }
}  // namespace

void NativeServiceImplDesktop::ShowShareIntent(const std::optional<std::string>& text,
                                               const std::optional<std::string>& url,
                                               const std::optional<std::string>& imagePath) {
  engine::Debug::Log("share: text {}, url {}, image {}", Shown(text), Shown(url), Shown(imagePath));
}

}  // namespace hv
