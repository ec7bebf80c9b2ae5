#pragma once
// The shops' dialog templates, built in code, for the app to register with its
// built-in dialogs after the fortress game's (the avatar shop's "ShopDialog" takes the
// place of the fortress game's shell of that name) and for tests the same way:
//
//   for (const auto& t : hv::shop_dialogs::Templates()) add(t.name, t.build);
//
// Main thread only.

#include "Core/QuarryKnights/Widgets/QKDialogTemplates.h"

#include <vector>

namespace hv::shop_dialogs {

const std::vector<qk_dialogs::Template>& Templates();

// The avatar shop's dialog: the shop view, its list styles, the preview avatar and the
// shop's scope with its presenter.
engine::SceneObject* BuildShopDialog(engine::SceneObject* parent);

}  // namespace hv::shop_dialogs
