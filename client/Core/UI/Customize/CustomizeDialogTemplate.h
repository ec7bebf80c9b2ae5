#pragma once
// CustomizeDialogTemplate: the code-built template of the customise dialog. The shell
// (close button, tab buttons, the window and its two tab panels, the avatar preview
// and the drawing statistics) is built here; each tab's content is built by its own
// builder into its panel, so a tab is hosted by naming its builder in Tabs:
//
//   hv::customize_dialog::Tabs tabs = hv::customize_dialog::DefaultTabs();
//   tabs.item = [](const hv::customize_dialog::TabParts& parts) { BuildItemTab(parts); };
//   registry.RegisterTemplate("Dialogs/CustomizeDialog",
//                             [tabs](engine::SceneObject* p) { return BuildCustomizeDialog(p, tabs); });
//
// A builder runs while the template is inactive; what it adds wakes with the dialog,
// after the dialog's CustomizeLifetimeScope has built, so a scope the builder puts on
// its panel finds that scope as its parent (LocalPlayerCustomize, SwitchAvatarType,
// CustomizeWindowModel, the avatarObjectPool transform). Main thread only.

#include "engine/Scene/SceneObject.h"

#include <functional>

namespace hv {

class CustomizeDialog;
class CustomizeRotateCharacterView;
class SwitchAvatarType;

namespace customize_dialog {

// What a tab builder may use. The panel is stretched over the tab area and faded by
// the window; the preview is shared by both tabs.
struct TabParts {
  CustomizeDialog* dialog = nullptr;
  SwitchAvatarType* switchAvatarType = nullptr;
  engine::SceneObject* window = nullptr;
  engine::SceneObject* panel = nullptr;
  CustomizeRotateCharacterView* preview = nullptr;
};
using TabBuilder = std::function<void(const TabParts&)>;

struct Tabs {
  TabBuilder skin;
  TabBuilder item;
};

// The tabs this client has.
Tabs DefaultTabs();

engine::SceneObject* BuildCustomizeDialog(engine::SceneObject* parent, const Tabs& tabs);
inline engine::SceneObject* BuildCustomizeDialog(engine::SceneObject* parent) {
  return BuildCustomizeDialog(parent, DefaultTabs());
}

}  // namespace customize_dialog
}  // namespace hv
