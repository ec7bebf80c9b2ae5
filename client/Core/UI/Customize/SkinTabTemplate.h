#pragma once
// SkinTabTemplate: the skin tab's content, built into its panel by the customise
// dialog's template: the grid of owned skins (five slots a row) and the variant list
// of the worn skin's group beside it, each with its row template.
//
//   tabs.skin = hv::customize_dialog::BuildSkinTab;
//
// Main thread only.

#include "Core/UI/Customize/CustomizeDialogTemplate.h"

namespace hv::customize_dialog {

void BuildSkinTab(const TabParts& parts);

}  // namespace hv::customize_dialog
