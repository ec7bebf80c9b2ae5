#pragma once
// IDialogLoader: creates dialogs by class into a scene's dialog stack and destroys them.
// DialogType names a dialog class at run time (its simple name and how its component
// is found on a template instance).
//
//   auto* notice = co_await loader.LoadDialogAsync<NoticeDialog>(nullptr, DestroyToken());
//   IDialog* any = co_await loader.LoadDialogAsync(hv::DialogType::Of<NoticeDialog>(), nullptr, ct);
//
// A null scene stands for the active scene. Main thread only.

#include "View/UI/IDialog.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Core/TypeName.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace hv {

class DialogType {
 public:
  using Finder = std::function<IDialog*(engine::SceneObject&)>;
  DialogType(std::string name, Finder find) : name_(std::move(name)), find_(std::move(find)) {}

  // T is any component type; its component is none when it is not a dialog.
  template <class T>
  static DialogType Of() {
    std::string name;
    if constexpr (engine::HasDeclaredTypeName<T>()) {
      name = std::string(engine::ShortTypeNameOf<T>());
    } else {
      name = SimpleName(typeid(T));
    }
    return DialogType(std::move(name), [](engine::SceneObject& object) -> IDialog* {
      return dynamic_cast<IDialog*>(object.GetComponent<T>());
    });
  }

  // The class name without its namespaces.
  const std::string& Name() const { return name_; }
  IDialog* Find(engine::SceneObject& object) const { return find_ ? find_(object) : nullptr; }

  static std::string SimpleName(const std::type_info& type);

 private:
  std::string name_;
  Finder find_;
};

class IDialogLoader {
 public:
  virtual ~IDialogLoader() = default;

  // None when the class cannot be loaded now (see the loader's rules).
  template <class T>
  engine::Task<T*> LoadDialogAsync(engine::Scene* scene, engine::CancellationToken ct) {
    auto load = LoadDialogAsync(DialogType::Of<T>(), scene, std::move(ct));
    IDialog* dialog = co_await load;
    co_return dynamic_cast<T*>(dialog);
  }
  virtual engine::Task<IDialog*> LoadDialogAsync(DialogType type, engine::Scene* scene,
                                                 engine::CancellationToken ct) = 0;
  virtual void DestroyDialog(IDialog* dialog) = 0;
};

}  // namespace hv
