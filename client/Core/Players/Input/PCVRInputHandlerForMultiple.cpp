/*
 * Stores pushed values in three separate tables, one per value type, and reads them back by name.
 * A value stays until it is set again, so the writer must also report releases. One name can hold
 * a bool, a float and a vector at once without conflict.
 */
#include "Core/Players/Input/PCVRInputHandlerForMultiple.h"

namespace hv {

namespace {

template <class T>
void Put(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
  // Overwriting in place keeps one entry per name, which is why Find can stop at its first match.
  for (auto& [n, v] : list) {
    if (n == name) {
      v = value;
      return;
    }
  }
  list.emplace_back(std::string(name), value);
}

template <class T>
T Find(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
  for (const auto& [n, v] : list) {
    if (n == name) return v;
  }
  return T{};
}

}  // namespace

// The argument's type picks the table. An int or double literal fits float and bool equally and
// does not compile, so write 1.f or true.
void PCVRInputHandlerForMultiple::SetValue(std::string_view actionName, float value) { Put(floats_, actionName, value); }
void PCVRInputHandlerForMultiple::SetValue(std::string_view actionName, bool value) { Put(bools_, actionName, value); }
void PCVRInputHandlerForMultiple::SetValue(std::string_view actionName, float x, float y) {
  Put(vectors_, actionName, engine::Vector2{x, y});
}

bool PCVRInputHandlerForMultiple::GetBool(std::string_view actionName) { return Find(bools_, actionName); }
float PCVRInputHandlerForMultiple::GetFloat(std::string_view actionName) { return Find(floats_, actionName); }
engine::Vector2 PCVRInputHandlerForMultiple::GetVector2(std::string_view actionName) {
  return Find(vectors_, actionName);
}

}  // namespace hv
