#pragma once
// ServerTextureLoader: shows an image of the content server's resource storage (its
// path under the storage) on the raw image of its object, at start unless told not
// to. A failed request is logged with the path and leaves the image as it was.
//
// OpenExternalLinks: two buttons that open the fortress game's official website and
// its official X account page in the system browser (addresses are settings).
//
// Main thread only.

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

#include <string>

namespace hv {

class ServerTextureLoader : public engine::Behaviour {
 public:
  ServerTextureLoader() = default;
  ServerTextureLoader(const ServerTextureLoader& other)
      : engine::Behaviour(other), path(other.path), isAutoRun(other.isAutoRun) {}
  HV_CLONEABLE(ServerTextureLoader)

  /* AUTHORED */
  std::string path;
  bool isAutoRun = true;
  void SetRawImage(engine::RawImage* image) { rawImage_ = image; }

  engine::Task<void> LoadAsync();

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::RawImage> rawImage_;
};

class OpenExternalLinks : public engine::Behaviour {
 public:
  OpenExternalLinks() = default;
  OpenExternalLinks(const OpenExternalLinks& other)
      : engine::Behaviour(other), officialSiteUrl(other.officialSiteUrl), officialXUrl(other.officialXUrl) {}
  HV_CLONEABLE(OpenExternalLinks)

  void SetButtons(engine::Button* ovraButton, engine::Button* xButton) {
    ovraButton_ = ovraButton;
    XButton_ = xButton;
  }
  std::string officialSiteUrl;
  std::string officialXUrl;

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> ovraButton_;
  engine::Ref<engine::Button> XButton_;
};

}  // namespace hv
