#pragma once
// WebViewService: the stream of open requests (an address and a size in canvas units)
// for code that cannot reach the view layer; WebViewManager serves it once initialised.
// A request nobody listens to is lost.
//
//   webViews->OpenUrl(url, 0, 0);   // opens at 1800 x 940
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Math/Vector2.h"
#include "engine/Reactive/Subject.h"

#include <string>
#include <utility>

namespace hv {

class WebViewService final : public Service<WebViewService> {
 public:
  using Request = std::pair<std::string, engine::Vector2>;
  static constexpr engine::Vector2 DefaultSize{1800, 940};

  void OpenUrl(std::string url, float sizeX, float sizeY);
  engine::Observable<Request> OnOpenUrl() const;

 private:
  engine::Subject<Request> requests_;
};

}  // namespace hv
