/*
 * Opens the dialog first and downloads second: Show turns the spinner on, waits until the opening
 * has finished, then fetches the texture and places it. Both waits carry the dialog's destroy
 * token, which ties them to its lifetime.
 */
#include "Core/UI/Dialogs/ShowImageDialog.h"

#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/UI/RectTransform.h"

namespace hv {

void ShowImageDialog::OnCreate() {
  Dialog::OnCreate();
  SetAutoBackground(false);
}

void ShowImageDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); });
}

engine::Task<void> ShowImageDialog::Show(std::string url, float sizeX, float sizeY) {
  if (auto* spinner = loadingImage_.Get()) spinner->SetActiveLoadingImage(true);
  auto showing = ShowAsync(DialogCompletionTiming::ShowingFinished, DestroyToken());
  co_await showing;
  if (auto* body = Body()) body->transform().SetLocalPosition({0, 0, 0});
  auto download = NetworkServiceDownloads::DownloadTexture2DAsync(url, {}, -1, DestroyToken());
  auto texture = co_await download;
  // Without a texture the dialog closes and the image part is left untouched.
  if (!texture) {
    Close();
    co_return;
  }
  if (auto* spinner = loadingImage_.Get()) spinner->SetActiveLoadingImage(false);
  if (auto* raw = image_.Get()) {
    // The size comes from the caller, not from the texture, so a 400 by 400 picture shown with
    // 800, 600 is stretched to 800 by 600.
    if (auto* rt = engine::RectTransform::Of(&raw->object())) rt->SetSizeDelta({sizeX, sizeY});
    raw->SetTexture(std::move(texture));
    raw->SetColor(engine::Color::White());
  }
}

}  // namespace hv
