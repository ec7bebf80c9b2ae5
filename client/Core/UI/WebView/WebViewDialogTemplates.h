#pragma once
// WebViewDialogTemplates: the two web dialogs' templates, built in code: the full-screen
// dialog (a close button in its header, the page below it, the loading image, and the
// command presenters) and the browser dialog with navigation, filling the screen
// less a margin.
//
//   for (const auto& t : hv::web_view_dialogs::Templates()) registry.RegisterTemplate("Dialogs/" + t.name, t.build);
//
// Main thread only.

#include "engine/Scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace hv::web_view_dialogs {

struct Template {
  std::string name;
  std::function<engine::SceneObject*(engine::SceneObject*)> build;
};

const std::vector<Template>& Templates();

}  // namespace hv::web_view_dialogs
