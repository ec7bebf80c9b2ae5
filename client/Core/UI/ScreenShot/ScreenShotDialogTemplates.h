#pragma once
// The screenshot feature's dialogs as the dialog service builds them: the share,
// tweet, camera-roll and gallery dialogs, by their catalogue names, each with its
// presenter.
//
//   for (const auto& t : hv::screenshot_dialogs::Templates()) add(t.name, t.build);

#include "engine/Scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace hv::screenshot_dialogs {

struct Template {
  std::string name;
  std::function<engine::SceneObject*(engine::SceneObject*)> build;
};
const std::vector<Template>& Templates();

}  // namespace hv::screenshot_dialogs
