#pragma once
// ReloadAreaPresenter: a keyboard shortcut that reloads the current area. Every frame it
// checks the shortcut table; a combination that is fully held with one of its keys
// pressed in this frame starts a reload of the user's current address through the
// area-scene loader, one at a time. The table is empty, so no key reloads.
//
//   hv::TemplateLifetimeScope::Inject(area->AddComponent<hv::ReloadAreaPresenter>());
//   hv::ReloadAreaPresenter::CheckShortcutKey({{engine::Key::LeftControl, engine::Key::R}});  // this frame?
//
// A failed reload ends its task with the error (the global exception handler) and
// leaves the presenter reloading, so no later reload starts in that scene. Main
// thread only.

#include "Base/AppService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"

#include "engine/Async/Task.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Component.h"

#include <span>
#include <vector>

namespace hv {

class ReloadAreaPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  using KeyCombination = std::vector<engine::Key>;

  // From its maker (AddAreaShellUtilities), injected as a part made in code.
  HV_INJECT(AppService<UserRepositorySlot>, AppService<IAreaSceneLoader>)
  void Construct(UserRepositorySlot* users, IAreaSceneLoader* loader) {
    users_ = users;
    loader_ = loader;
  }

  // The shortcuts that reload: none.
  static const std::vector<KeyCombination>& ShortcutKeyArray();

  // True when some combination of `shortcuts` is fully held with one of its keys
  // pressed in this frame; a combination without keys never fires.
  static bool CheckShortcutKey(std::span<const KeyCombination> shortcuts);
  bool CheckShortcutKey() const { return CheckShortcutKey(ShortcutKeyArray()); }
  // True when every key is held; no keys count as held.
  static bool GetKeys(std::span<const engine::Key> keyCodes);
  // True when any of the keys went down in this frame.
  static bool GetAnyKeyDown(std::span<const engine::Key> keyCodes);

  // Reloads the current area; ends at once while a reload runs or after one failed.
  engine::Task<void> ReloadArea();
  bool IsReloadingArea() const { return reloadingArea_; }

 protected:
  void OnUpdate() override;

 private:
  bool reloadingArea_ = false;
  UserRepositorySlot* users_ = nullptr;
  IAreaSceneLoader* loader_ = nullptr;
};

}  // namespace hv
