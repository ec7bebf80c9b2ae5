#pragma once
// The fortress game's dialog templates, built in code, for the app to register with its
// built-in dialogs (App/BuiltInDialogs.cpp) and for tests to register the same way:
//
//   for (const auto& t : hv::qk_dialogs::Templates()) add(t.name, t.build);
//
// Main thread only.

#include "engine/Scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace hv::qk_dialogs {

struct Template {
  std::string name;
  std::function<engine::SceneObject*(engine::SceneObject*)> build;
};

const std::vector<Template>& Templates();

}  // namespace hv::qk_dialogs
