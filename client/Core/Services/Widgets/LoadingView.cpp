/*
 * Sets the overlay's canvas to its fixed sorting order and starts the spinner.
 */
#include "Core/Services/Widgets/LoadingView.h"

namespace hv {

void LoadingView::OnStart() {
  if (auto* c = canvas()) c->SetSortingOrder(SortingOrder);
  if (auto* image = loadingImage_.Get()) image->SetActiveLoadingImage(true);
}

}  // namespace hv
