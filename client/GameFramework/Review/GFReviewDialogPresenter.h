#pragma once
// GFReviewDialogPresenter: the review dialog of ReviewRequester, loaded through the
// dialog service into the active scene and answered by the user.
//
//   auto requester = std::make_shared<hv::ReviewRequester>(std::make_shared<hv::GFReviewDialogPresenter>());
//
// Main thread only.

#include "GameFramework/Review/GFIReviewDialogPresenter.h"

namespace hv {

class GFReviewDialogPresenter final : public GFIReviewDialogPresenter {
 public:
  // OK answers true; cancel, close or the dialog's destruction false.
  engine::Task<bool> ShowReviewDialogAsync(std::shared_ptr<GFAppIconTextureLoader> iconLoader) override;
};

}  // namespace hv
