/*
 * Looks up objects under the roots of the loaded scenes and turns taps, drags, wheel turns and
 * typing into scripted input. Object-based actions go through ScreenCenter to get a point and then
 * use the point-based ones. Frames run between input changes, so a press is handled before its
 * move or release is sent.
 */
#include "engine/UI/UiTestDriver.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

namespace {
std::vector<SceneObject*> Roots() {
  auto& sm = SceneManager::Instance();
  std::vector<Scene*> scenes = sm.LoadedScenes();
  // The persistent scene is appended when the list lacks it, so that its roots are searched too
  // but never listed twice.
  if (Scene* p = sm.PersistentScene(); std::find(scenes.begin(), scenes.end(), p) == scenes.end()) scenes.push_back(p);
  std::vector<SceneObject*> out;
  for (auto* s : scenes) {
    if (!s) continue;
    for (auto* r : s->GetRootGameObjects()) out.push_back(r);
  }
  return out;
}

SceneObject* FindNamed(SceneObject* o, std::string_view name) {
  // An inactive or dying object hides its whole subtree from the search.
  if (!o->IsActiveInHierarchy() || o->IsDestroying()) return nullptr;
  if (o->name() == name) return o;
  for (auto& c : o->children()) {
    // Depth first: a match deep under the first child wins over the second child itself.
    if (auto* hit = FindNamed(c.get(), name)) return hit;
  }
  return nullptr;
}
}  // namespace

SceneObject* UiTestDriver::Find(std::string_view path) const {
  const auto slash = path.find('/');
  // "Canvas/Panel/Ok" splits into "Canvas" and "Panel/Ok"; without a slash the whole path is the
  // root's name.
  const std::string_view first = path.substr(0, slash);
  for (auto* root : Roots()) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    // Roots may share a name, so a failed lookup under one goes on to the next.
    if (auto* t = root->transform().Find(path.substr(slash + 1))) return t->owner();
  }
  throw NotFoundException(fmt::format("No UI object at path \"{}\".", path));
}

SceneObject* UiTestDriver::FindByName(std::string_view name) const {
  for (auto* root : Roots()) {
    if (auto* hit = FindNamed(root, name)) return hit;
  }
  throw NotFoundException(fmt::format("No active UI object named \"{}\".", name));
}

Vector2 UiTestDriver::ScreenCenter(const SceneObject* object) const {
  auto* rt = RectTransform::Of(object);
  if (!rt) throw ArgumentException(fmt::format("\"{}\" is not a UI object.", object ? object->name() : "null"));
  return rt->LocalPointToScreenPoint(rt->rect().center());
}

void UiTestDriver::TapAt(Vector2 p) {
  auto& in = Input::State();
  in.BeginTouch(fingerId, p);
  engine::testing::RunFrames(1);
  in.EndTouch(fingerId);
  engine::testing::RunFrames(1);
}

void UiTestDriver::Click(SceneObject* object) { TapAt(ScreenCenter(object)); }

void UiTestDriver::DragAt(Vector2 from, Vector2 to, int steps) {
  auto& in = Input::State();
  // At least one step, which also keeps the division below from being by zero.
  steps = std::max(steps, 1);
  in.BeginTouch(fingerId, from);
  engine::testing::RunFrames(1);
  for (int i = 1; i <= steps; ++i) {
    // Counting from 1 to steps makes the last move land on the end point, where the finger is then
    // lifted.
    in.MoveTouch(fingerId, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    engine::testing::RunFrames(1);
  }
  in.EndTouch(fingerId);
  engine::testing::RunFrames(1);
}

void UiTestDriver::Drag(SceneObject* object, Vector2 delta, int steps) {
  const Vector2 from = ScreenCenter(object);
  DragAt(from, from + delta, steps);
}

void UiTestDriver::ScrollAt(Vector2 p, Vector2 delta) {
  auto& in = Input::State();
  in.SetMousePosition(p);
  in.ScrollMouse(delta);
  engine::testing::RunFrames(1);
}

void UiTestDriver::Type(SceneObject* field, std::string_view text) {
  // The tap runs its two frames first, so the field has handled it before the text arrives.
  Click(field);
  Input::State().TypeText(text);
  engine::testing::RunFrames(1);
}

void UiTestDriver::PressReturn() {
  Input::State().TapKey(Key::Return);
  engine::testing::RunFrames(1);
}

void UiTestDriver::PressBack() {
  Input::State().TapKey(Key::Escape);
  engine::testing::RunFrames(1);
}

}  // namespace engine
