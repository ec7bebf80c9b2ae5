/*
 * Lets an address reach the desktop only after IsWebPage has parsed it, so file: and mailto: links
 * are refused with a warning; for accepted ones the result is whatever OpenURL returns.
 */
#include "Core/Services/WebView/SystemBrowser.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"
#include "engine/Text/Uri.h"

namespace hv {

bool SystemBrowser::IsWebPage(std::string_view url) {
  const auto uri = engine::Uri::TryParse(url);
  return uri && (uri->Scheme() == "http" || uri->Scheme() == "https") && !uri->Host().empty();
}

bool SystemBrowser::OpenWebPage(std::string_view url) {
  if (!IsWebPage(url)) {
    engine::Debug::LogWarning("web view: refused to open \"{}\" outside: only http and https pages are opened", url);
    return false;
  }
  return engine::Application::Instance().OpenURL(url);
}

}  // namespace hv
