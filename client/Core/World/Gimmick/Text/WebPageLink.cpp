/*
 * Decides from the parsed address whether a link may be opened; Open applies that check itself,
 * while callers using another browser call IsOpenable first.
 */
#include "Core/World/Gimmick/Text/WebPageLink.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"
#include "engine/Text/Uri.h"

namespace hv {

bool WebPageLink::IsOpenable(std::string_view url) {
  const auto uri = engine::Uri::TryParse(url);
  return uri && (uri->Scheme() == "http" || uri->Scheme() == "https") && !uri->Host().empty();
}

bool WebPageLink::Open(std::string_view url) {
  if (!IsOpenable(url)) {
    engine::Debug::LogWarning("WebPageLink: refused to open \"{}\": only http and https pages are opened", url);
    return false;
  }
  return engine::Application::Instance().OpenURL(url);
}

}  // namespace hv
