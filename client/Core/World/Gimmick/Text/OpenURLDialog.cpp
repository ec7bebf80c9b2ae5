/*
 * Fills the dialog from one option entry and carries out its button. Init copies the chosen entry
 * into entry_ and sets the texts before its only suspension, the image load, so the button
 * handler, which reads only entry_, works while the image is still on its way. The loaded texture
 * is held in texture_ until OnDestroy destroys it.
 */
#include "Core/World/Gimmick/Text/OpenURLDialog.h"

#include "Core/World/Gimmick/Text/WebPageLink.h"
#include "Core/World/Media/NFTService.h"
#include "Core/Services/WebView/IWebViewManager.h"

#include "Base/ServiceLocator.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

namespace hv {

engine::Task<void> OpenURLDialog::Init(std::shared_ptr<const AreaMasterData> areaMasterData, std::string id) {
  if (!areaMasterData || !areaMasterData->optionMasterData) co_return;
  const OptionMasterData& options = *areaMasterData->optionMasterData;
  const OptionMasterData::Info* info = options.GetInfo(id, AreaOptions::OpenURL);
  if (!info) info = options.GetInfo(id, AreaOptions::CloseDialog);
  if (!info) co_return;
  entry_ = *info;
  SetRawTitle(info->data.title);
  SetRawMessage(info->data.message);
  if (engine::Label* label = buttonLabel_.Get()) label->SetText(info->data.button_text);
  std::optional<std::string> imageUrl;
  try {
    imageUrl = areaMasterData->TryResolveRelative_AbsolutePath(info->data.image_url);
  } catch (const engine::FormatException& e) {
    engine::Debug::LogWarning("OpenURLDialog: image {} not shown: {}", info->data.image_url, e.what());
  }
  // Without a usable address the dialog stays as it is, with its texts and button but no new
  // image.
  if (!imageUrl || imageUrl->empty()) co_return;
  auto load = nft_->CreateTexture2DAsync(*imageUrl, DestroyToken());
  std::shared_ptr<engine::Texture2D> texture = co_await load;
  if (!texture) co_return;
  texture_ = texture;
  // The image part is looked up only after the wait, since it may have gone meanwhile.
  if (engine::RawImage* image = image_.Get()) image->SetTexture(texture_);
}

void OpenURLDialog::OnOkButtonClicked(engine::Unit unit) {
  // A "close" entry only closes; an "open-url" entry opens its page in the in-app
  // browser ("view_type" "dialog") or the desktop's.
  if (entry_ && entry_->type == AreaOptions::OpenURL && !entry_->data.url.empty()) {
    if (entry_->data.view_type == ViewTypeDialog) {
      // Checked here because this branch bypasses WebPageLink::Open, which makes the same check
      // itself.
      if (WebPageLink::IsOpenable(entry_->data.url)) {
        webViews_->OpenURL(entry_->data.url, {});
      } else {
        engine::Debug::LogWarning("OpenURLDialog: refused to open \"{}\": only http and https pages are opened",
                                  entry_->data.url);
      }
    } else {
      WebPageLink::Open(entry_->data.url);
    }
  }
  // Reached on every path, so a refused page or an entry without a URL still gets the base
  // handling of the button.
  MessageDialog::OnOkButtonClicked(unit);
}

void OpenURLDialog::OnDestroy() {
  if (texture_) texture_->Destroy();
  texture_.reset();
  MessageDialog::OnDestroy();
}

}  // namespace hv
