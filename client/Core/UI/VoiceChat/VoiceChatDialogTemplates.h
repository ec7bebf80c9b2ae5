#pragma once
// The built-in templates of the voice dialogs (the mic button's two, the speaker and
// operator dialogs and the mic and sound settings), in the shape of the app's other
// dialogs. The app registers each under "Dialogs/<name>" in its dialog master.
//
//   for (const auto& t : hv::voice_chat_dialogs::Templates()) add(t.name, t.build);
//
// Main thread only.

#include "engine/Scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace hv::voice_chat_dialogs {

struct Template {
  std::string name;
  std::function<engine::SceneObject*(engine::SceneObject*)> build;
};

const std::vector<Template>& Templates();

}  // namespace hv::voice_chat_dialogs
