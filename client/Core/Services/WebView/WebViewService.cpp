/*
 * Publishes each open call as an address and size pair to the current subscribers.
 */
#include "Core/Services/WebView/WebViewService.h"

namespace hv {

void WebViewService::OpenUrl(std::string url, float sizeX, float sizeY) {
  engine::Vector2 size{sizeX, sizeY};
  // Both sides must be near zero to get the default; 800 x 0 passes unchanged.
  if (sizeX * sizeX + sizeY * sizeY < 1e-10f) size = DefaultSize;
  requests_.OnNext({std::move(url), size});
}

engine::Observable<WebViewService::Request> WebViewService::OnOpenUrl() const {
  return requests_.AsObservable();
}

}  // namespace hv
