#pragma once
// The built-in templates of the framework's preset dialogs: the user settings with this
// app's rows, the player-visibility, vertical-sync, language, region and microphone
// choices, the microphone settings, the network error, the app quit and the download
// progress. The app registers each under "Dialogs/<name>" in its dialog master.
//
//   for (const auto& t : hv::preset_dialogs::Templates()) add(t.name, t.build);
//
// Main thread only.

#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"

#include "engine/Scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace hv::preset_dialogs {

struct Template {
  std::string name;
  std::function<engine::SceneObject*(engine::SceneObject*)> build;
};

const std::vector<Template>& Templates();

// This app's rows of the settings list, in display order.
std::vector<SettingsCellFactory> UserSettingsRows();

// Row factories of each kind: an object of that name with a localised title ("Title")
// and the kind's parts.
template <class Row>
SettingsCellFactory ToggleRow(std::string name, std::string titleKey);
template <class Row>
SettingsCellFactory SliderRow(std::string name, std::string titleKey);
template <class Row>
SettingsCellFactory ButtonRow(std::string name, std::string titleKey);

// The parts of the three kinds, under a row object of the settings width, made inactive
// (the list wakes a row once it has handed it its services).
engine::SceneObject* MakeRowObject(const std::string& name, engine::SceneObject* parent, float height,
                                   const std::string& titleKey);
void AddToggleParts(engine::SceneObject* row);
void AddSliderParts(engine::SceneObject* row);
void AddButtonParts(engine::SceneObject* row);

template <class Row>
SettingsCellFactory ToggleRow(std::string name, std::string titleKey) {
  return [name, titleKey](engine::SceneObject* parent) -> SettingsCellContent* {
    auto* row = MakeRowObject(name, parent, 90, titleKey);
    AddToggleParts(row);
    return row->AddComponent<Row>();
  };
}
template <class Row>
SettingsCellFactory SliderRow(std::string name, std::string titleKey) {
  return [name, titleKey](engine::SceneObject* parent) -> SettingsCellContent* {
    auto* row = MakeRowObject(name, parent, 90, titleKey);
    AddSliderParts(row);
    return row->AddComponent<Row>();
  };
}
template <class Row>
SettingsCellFactory ButtonRow(std::string name, std::string titleKey) {
  return [name, titleKey](engine::SceneObject* parent) -> SettingsCellContent* {
    auto* row = MakeRowObject(name, parent, 90, titleKey);
    AddButtonParts(row);
    return row->AddComponent<Row>();
  };
}

}  // namespace hv::preset_dialogs
