#pragma once
// UiTestDriver: drives the UI in tests the way a user would — finds a widget by
// path or name, then taps, drags, scrolls or types into it through scripted input,
// stepping frames so that every event runs in its real phase.
//
//   engine::testing::TestLoop loop;
//   BuildDialog();
//   engine::UiTestDriver ui;
//   ui.Click("Canvas/Dialog/Body/OkButton");      // touch down, frame, up, frame
//   ui.Type("Canvas/Dialog/NameField", "Hana");    // select, type, frame
//   ui.Drag(ui.FindByName("List"), {0, 300});
//
// A tap lands on the centre of the object's rectangle: whatever is on top there
// gets it, as on a phone. A path or name that finds nothing is a NotFoundException
// naming it. Test code only; main thread only.

#include "engine/Math/Vector2.h"

#include <string_view>

namespace engine {

class SceneObject;

class UiTestDriver {
 public:
  // "Root/Child/Grandchild" from a root object of a loaded scene; inactive objects count.
  SceneObject* Find(std::string_view path) const;
  // The first active object of that name, scenes and hierarchy in order.
  SceneObject* FindByName(std::string_view name) const;
  // The centre of the object's rectangle on screen.
  Vector2 ScreenCenter(const SceneObject* object) const;

  void TapAt(Vector2 screenPoint);
  void Click(SceneObject* object);
  void Click(std::string_view path) { Click(Find(path)); }
  // Touch down at from, move there in steps (one frame each), lift.
  void DragAt(Vector2 from, Vector2 to, int steps = 5);
  void Drag(SceneObject* object, Vector2 delta, int steps = 5);
  void Drag(std::string_view path, Vector2 delta, int steps = 5) { Drag(Find(path), delta, steps); }
  // Mouse wheel over a point, one frame.
  void ScrollAt(Vector2 screenPoint, Vector2 delta);
  // Taps the field to select it and types the text in one frame.
  void Type(SceneObject* field, std::string_view text);
  void Type(std::string_view path, std::string_view text) { Type(Find(path), text); }
  // Return (submit) and Escape (back), one frame each.
  void PressReturn();
  void PressBack();

  int fingerId = 0;
};

}  // namespace engine
