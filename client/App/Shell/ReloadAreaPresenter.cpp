/*
 * Checks a table of key combinations every frame and, on a match, hands the user's current address
 * to the area loader. OnUpdate does not wait for the reload; reloadingArea_ is what turns away
 * further calls until the running one has succeeded.
 */
#include "App/Shell/ReloadAreaPresenter.h"

#include <algorithm>

namespace hv {

const std::vector<ReloadAreaPresenter::KeyCombination>& ReloadAreaPresenter::ShortcutKeyArray() {
  static const std::vector<KeyCombination> none;
  return none;
}

bool ReloadAreaPresenter::CheckShortcutKey(std::span<const KeyCombination> shortcuts) {
  // With Control held and R pressed later, only the frame in which R goes down matches; holding
  // both does not repeat it.
  return std::any_of(shortcuts.begin(), shortcuts.end(),
                     [](const KeyCombination& keys) { return GetKeys(keys) && GetAnyKeyDown(keys); });
}

bool ReloadAreaPresenter::GetKeys(std::span<const engine::Key> keyCodes) {
  return std::all_of(keyCodes.begin(), keyCodes.end(), [](engine::Key key) { return engine::Input::GetKey(key); });
}

bool ReloadAreaPresenter::GetAnyKeyDown(std::span<const engine::Key> keyCodes) {
  return std::any_of(keyCodes.begin(), keyCodes.end(), [](engine::Key key) { return engine::Input::GetKeyDown(key); });
}

void ReloadAreaPresenter::OnUpdate() {
  if (CheckShortcutKey()) ReloadArea().Forget();
}

engine::Task<void> ReloadAreaPresenter::ReloadArea() {
  if (reloadingArea_) co_return;
  reloadingArea_ = true;
  std::shared_ptr<const Address> address;
  // Without a current repository the address stays null, and the loader is called all the same.
  if (auto repository = users_->current) address = repository->CurrentAddressObservable().Value();
  // Not bound to this presenter: the reload replaces the scene that holds it.
  auto replacing = loader_->ReplaceAreaAsync(std::move(address), std::nullopt);
  co_await replacing;
  reloadingArea_ = false;
}

}  // namespace hv
