#pragma once
// DeepLinkService: the links that open the app: the link it was started with and each
// link that activates it while it runs. Keeps the latest link, splits it into a
// command (the host) and query parameters, and publishes an event per activation
// (the launch link is only stored: ask IsDeepLinkActivated and GetCommand for it).
//
//   auto* links = hv::ServiceLocator::Get<hv::DeepLinkService>();
//   if (links->IsDeepLinkActivated() && links->GetCommand() == hv::DeepLinkCommand::MobileAuthCommand) ...
//   links->OnActivatedDeepLinkObservable().Subscribe([](const hv::DeepLinkEvent& e) {
//     if (auto area = hv::DeepLinkService::AreaWorldId(e)) GoTo(*area);
//   }).AddTo(this);
//
// Link text comes from outside the app: values are checked before use (AreaWorldId).
// GetCommand and GetParameters raise engine::FormatException for an empty or relative
// URL. Main thread only; the stream ends with the service object.

#include "Base/ServiceLocator.h"
#include "Core/Services/DeepLink/DeepLinkEvent.h"
#include "Core/Services/DeepLink/IDeepLinkServiceImpl.h"

#include "engine/Core/TypeName.h"
#include "engine/Reactive/Subject.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class DeepLinkService : public BehaviourService<DeepLinkService> {
 public:
  const std::string& DeeplinkURL() const;
  engine::Observable<DeepLinkEvent> OnActivatedDeepLinkObservable() const {
    return onActivatedDeepLinkSubject_.AsObservable();
  }
  bool IsDeepLinkActivated() const;
  std::string GetCommand() const;
  DeepLinkParameters GetParameters() const;
  // Forgets the stored link; publishes nothing.
  void Clear();

  // The host of an absolute URL.
  static std::string GetCommand(std::string_view url);
  // The query of an absolute URL: character references decoded, split at "&", names
  // and values percent-decoded (plus as space). A part without "=" is skipped.
  static DeepLinkParameters GetParameters(std::string_view url);

  // The world id an "area" link asks for: the first "param" value when it is a world
  // id (lower-case letters, digits and hyphens, 1 to 64 of them); none for other
  // commands, for "web" and for anything else.
  static std::optional<std::string> AreaWorldId(const DeepLinkEvent& event);
  static bool IsWorldId(std::string_view text);

  // Tests put a platform side of their own in place (the subscription moves to it).
  void SetImpl(std::unique_ptr<IDeepLinkServiceImpl> impl);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Publish();

  std::unique_ptr<IDeepLinkServiceImpl> impl_;
  engine::Subject<DeepLinkEvent> onActivatedDeepLinkSubject_;
  engine::Disposable implSubscription_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::DeepLinkService, "Halvern.OvraCore.DeepLinkService", "DeepLinkService")
