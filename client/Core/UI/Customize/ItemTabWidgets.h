#pragma once
// ItemTabWidgets: the few widget shapes the item tab builds in code (a rect, a faded
// panel, an image button, a toggle), so that its views and their builder agree.

#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Toggle.h"

#include <string>

namespace hv::item_tab {

inline engine::SceneObject* Rect(std::string name, engine::SceneObject* parent, engine::Vector2 position,
                                 engine::Vector2 size) {
  auto* object = engine::SceneObject::Create<engine::RectTransform>(std::move(name), parent);
  auto* rt = engine::RectTransform::Of(object);
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return object;
}

// A panel faded by an EasyFadeUIView over its own canvas group.
inline EasyFadeUIView* Fader(engine::SceneObject* object, bool shown) {
  object->AddComponent<engine::CanvasGroup>();
  auto* fader = object->AddComponent<EasyFadeUIView>();
  fader->SetInitDisplay(shown);
  return fader;
}

inline engine::Button* ImageButton(std::string name, engine::SceneObject* parent, engine::Vector2 position,
                                   engine::Vector2 size) {
  auto* object = Rect(std::move(name), parent, position, size);
  object->AddComponent<engine::Image>();
  return object->AddComponent<engine::Button>();
}

inline engine::Toggle* ImageToggle(std::string name, engine::SceneObject* parent, engine::Vector2 position,
                                   engine::Vector2 size, engine::ToggleGroup* group) {
  auto* object = Rect(std::move(name), parent, position, size);
  object->AddComponent<engine::Image>();
  auto* toggle = object->AddComponent<engine::Toggle>();
  if (group) toggle->SetGroup(group);
  return toggle;
}

}  // namespace hv::item_tab
