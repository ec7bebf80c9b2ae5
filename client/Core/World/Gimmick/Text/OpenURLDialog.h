#pragma once
// OpenURLDialog: the dialog of a URL gimmick: the title, text, image and button of
// the world's "open-url" option entry (or its "close" entry when there is none); the
// button opens the entry's page (http and https only) — in the in-app browser when its
// "view_type" is "dialog", else in the desktop's — and closes the dialog.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Area/OptionMasterData.h"

#include "Core/Services/WebView/IWebViewManager.h"
#include "Core/World/Media/NFTService.h"

#include "Base/AppService.h"
#include "View/UI/MessageDialog.h"

#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

class OpenURLDialog : public MessageDialog, public engine::Injectable {
 public:
  // The web views are made at the first page opened, not with every dialog.
  HV_INJECT(AppService<NFTService>, DeferredAppService<IWebViewManager>)
  void Construct(NFTService* nft, DeferredAppService<IWebViewManager> webViews) {
    nft_ = nft;
    webViews_ = webViews;
  }
  static constexpr std::string_view ViewTypeDialog = "dialog";
  // Sets nothing when the area has neither entry.
  engine::Task<void> Init(std::shared_ptr<const AreaMasterData> areaMasterData, std::string id);
  const std::optional<OptionMasterData::Info>& Entry() const { return entry_; }

  /* TEMPLATE PARTS */
  void SetImage(engine::RawImage* image) { image_ = image; }
  void SetButtonLabel(engine::Label* label) { buttonLabel_ = label; }

 protected:
  void OnOkButtonClicked(engine::Unit unit) override;
  void OnDestroy() override;

 private:
  NFTService* nft_ = nullptr;
  DeferredAppService<IWebViewManager> webViews_;
  std::optional<OptionMasterData::Info> entry_;
  engine::Ref<engine::RawImage> image_;
  engine::Ref<engine::Label> buttonLabel_;
  std::shared_ptr<engine::Texture2D> texture_;
};

}  // namespace hv
