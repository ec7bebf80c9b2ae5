#pragma once
// ShowImageDialog: shows one downloaded image at a given size, with a spinner while it
// loads; an image that cannot be had closes the dialog. No automatic background.
//
//   co_await dialog->Show(url, 800, 600);
//
// Main thread only.

#include "Core/Services/Widgets/LoadingImage.h"
#include "View/UI/Dialog.h"

#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

#include <string>

namespace hv {

class ShowImageDialog : public Dialog {
 public:
  void SetParts(engine::RawImage* image, LoadingImage* loadingImage, engine::Button* closeButton) {
    image_ = image;
    loadingImage_ = loadingImage;
    closeButton_ = closeButton;
  }
  using Dialog::Show;
  engine::Task<void> Show(std::string url, float sizeX, float sizeY);

  engine::RawImage* image() const { return image_.Get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Ref<engine::RawImage> image_;
  engine::Ref<LoadingImage> loadingImage_;
  engine::Ref<engine::Button> closeButton_;
};

}  // namespace hv
