#pragma once
// IDeepLinkServiceImpl: the platform side of the deep-link service: the latest link
// URL and the stream of links that activate the running app. DeepLinkServiceMobileMacImpl
// is built on the engine application's launch link and link activations.
//
//   auto impl = std::make_unique<hv::DeepLinkServiceMobileMacImpl>();
//   impl->OnActivatedDeepLinkAsObservable().Subscribe([](const std::string& url) { ... });
//
// Main thread only; Dispose (or destruction) stops listening to the engine.

#include "Core/Services/DeepLink/DeepLinkEvent.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"

#include <string>

namespace hv {

class IDeepLinkServiceImpl {
 public:
  virtual ~IDeepLinkServiceImpl() = default;
  virtual const std::string& DeeplinkURL() const = 0;
  virtual std::string GetCommand() const = 0;
  virtual DeepLinkParameters GetParameters() const = 0;
  virtual bool IsDeepLinkActivated() const = 0;
  virtual engine::Observable<std::string> OnActivatedDeepLinkAsObservable() const = 0;
  virtual void Clear() = 0;
  virtual void Dispose() = 0;
};

class DeepLinkServiceMobileMacImpl final : public IDeepLinkServiceImpl {
 public:
  // Stores the engine's launch link and starts listening for activations. The launch
  // link is handled as an activation at once, before anyone can listen.
  DeepLinkServiceMobileMacImpl();
  ~DeepLinkServiceMobileMacImpl() override;

  const std::string& DeeplinkURL() const override { return deeplinkURL_; }
  std::string GetCommand() const override;
  DeepLinkParameters GetParameters() const override;
  bool IsDeepLinkActivated() const override { return !deeplinkURL_.empty(); }
  engine::Observable<std::string> OnActivatedDeepLinkAsObservable() const override {
    return onActivatedDeepLinkSubject_.AsObservable();
  }
  void Clear() override { deeplinkURL_.clear(); }
  void Dispose() override;

  void OnActivatedDeepLink(std::string url);

 private:
  std::string deeplinkURL_;
  engine::Subject<std::string> onActivatedDeepLinkSubject_;
  engine::Disposable listener_;
};

}  // namespace hv
