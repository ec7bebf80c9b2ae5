#pragma once
// Debugging aids of the area scenes.
//
// OnlyForDevObject: its object stays active only when the app talks to the
// development servers. DebugScript: a marker component without behaviour.
// OvraService: adds the "[Ovra Core]" page to the debug menu of development builds,
// marks objects with DebugScript and recolours a subtree for debugging: the direct
// children of a target take the given colour and every deeper descendant ends red;
// the target itself keeps its materials.
//
//   hv::ServiceLocator::Get<hv::OvraService>()->ChangeColorForDebug(root, engine::Color::Green());
//
// Main thread only.

#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/AppService.h"
#include "Base/ServiceLocator.h"
#include "Core/Records/Server/DomainService.h"

#include "engine/Math/Color.h"
#include "engine/Scene/Component.h"

#include <string>

namespace hv {

class OnlyForDevObject : public engine::Behaviour, public engine::Injectable {
 public:
  OnlyForDevObject() = default;
  OnlyForDevObject(const OnlyForDevObject& other) : engine::Behaviour(other), domains_(other.domains_) {}
  HV_CLONEABLE(OnlyForDevObject)
  HV_INJECT(AppService<DomainService>)
  void Construct(DomainService* domains) { domains_ = domains; }

 protected:
  void OnStart() override;

 private:
  DomainService* domains_ = nullptr;
};

class DebugScript : public engine::Behaviour {
 public:
  HV_CLONEABLE(DebugScript)
};

class OvraService : public BehaviourService<OvraService> {
 public:
  static constexpr const char* DebugMenuName = "[Ovra Core]";

  HV_CLONEABLE(OvraService)

  using Dependencies = engine::Deps<AppService<DebugMenuService>>;
  // The menu goes in once the service has what it needs, right after it is made.
  void Construct(DebugMenuService* menus) {
    menus_ = menus;
    Initialize();
  }

  void Initialize() { AddDebugMenu(); }
  void AddDebugMenu();
  void Hello(const std::string&) {}
  void AddDebugComponent(engine::SceneObject& target);
  void ChangeColorForDebug(engine::SceneObject& target, engine::Color debugColor);

 private:
  DebugMenuService* menus_ = nullptr;
};

}  // namespace hv
