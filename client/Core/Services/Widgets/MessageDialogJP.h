#pragma once
// MessageDialogJP: a message dialog with a template of its own.

#include "View/UI/MessageDialog.h"

namespace hv {

class MessageDialogJP : public MessageDialog {};

}  // namespace hv
