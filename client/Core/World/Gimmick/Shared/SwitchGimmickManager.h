#pragma once
// SwitchGimmickManager: the area's named on/off switches that link switch objects to
// the doors, platforms and visibility they drive. A switch is created off the first
// time its name is used; the switch named by the empty text is always off. Names are
// compared exactly. The area importer clears the table before each area's nodes are
// built, so every area starts with all switches off.
//
//   auto& switches = *hv::ServiceLocator::Get<hv::SwitchGimmickManager>();
//   switches.GetSwitchObservable("gate").Subscribe([this](bool on) { Show(on); }).AddTo(this);
//   switches.SetSwitchState("gate", true);      // subscribers hear true; again: nothing
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class SwitchGimmickManager : public Service<SwitchGimmickManager> {
 public:
  // The empty name: a switch that can only be off.
  static constexpr std::string_view forceOffTag = "";

  // The named switch; a new name gets a new switch, off.
  engine::ReactiveProperty<bool>& GetOrCreateSwitch(std::string_view tag);
  // Assigns the state (the empty name is always assigned off).
  void SetSwitchState(std::string_view tag, bool isOn);
  // The current value first, then every change.
  engine::Observable<bool> GetSwitchObservable(std::string_view tag);
  bool GetSwitchState(std::string_view tag);
  // Forgets every name; old subscribers keep their switch but hear nothing more.
  void ClearSwitches() { switchDictionary_.clear(); }
  size_t SwitchCount() const { return switchDictionary_.size(); }

  /* SHARED SWITCHES: the switch objects that apply room records, by name */
  void AddSynchroSwitch(engine::Component* gimmick, std::string tag);
  // A live shared switch object has the name.
  bool IsSynchroTag(std::string_view tag) const;
  // The first live shared switch object: the one that reports a record no switch takes.
  bool IsFirstSynchroSwitch(const engine::Component* gimmick) const;

 private:
  struct SynchroSwitch {
    engine::Ref<engine::Component> gimmick;
    std::string tag;
  };
  std::vector<SynchroSwitch> synchroSwitches_;
  std::map<std::string, std::unique_ptr<engine::ReactiveProperty<bool>>, std::less<>> switchDictionary_;
};

}  // namespace hv
