#pragma once
// GFIReviewDialogPresenter: opens the framework's review dialog and waits for the
// user's answer, for ReviewRequester. The dialog takes `iconLoader` as its assets
// loader and shows the loader's icon once its assets are loaded.

#include "GameFramework/GFAppIconTextureLoader.h"

#include "engine/Async/Task.h"

#include <memory>

namespace hv {

class GFIReviewDialogPresenter {
 public:
  virtual ~GFIReviewDialogPresenter() = default;
  // True when OK was pressed; false when the dialog was cancelled, closed or destroyed,
  // and at once when none could be loaded (one is open or loading). The first answer wins.
  virtual engine::Task<bool> ShowReviewDialogAsync(std::shared_ptr<GFAppIconTextureLoader> iconLoader) = 0;
};

}  // namespace hv
