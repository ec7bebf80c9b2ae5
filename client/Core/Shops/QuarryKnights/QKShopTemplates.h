#pragma once
// The templates of the fortress game's shop screens and the present box, each with its
// view and presenter (and, for the emote shop, its preview avatar). Main thread only.

#include "Core/QuarryKnights/Widgets/QKDialogTemplates.h"

#include <vector>

namespace hv {

std::vector<qk_dialogs::Template> QuarryKnightsTemplates();

}  // namespace hv
