/*
 * Runs the base handler's setup or teardown first, then publishes the new count.
 */
#include "Core/Services/Widgets/CountableDialogHandler.h"

#include <algorithm>

namespace hv {

void CountableDialogHandler::SetupDialog(IDialog* dialog) {
  DefaultDialogHandler::SetupDialog(dialog);
  dialogCount_.SetValue(dialogCount_.Value() + 1);
}

void CountableDialogHandler::DestroyDialog(IDialog* dialog) {
  DefaultDialogHandler::DestroyDialog(dialog);
  // An unmatched destroy leaves the count at 0, not -1.
  dialogCount_.SetValue(std::max(0, dialogCount_.Value() - 1));
}

}  // namespace hv
