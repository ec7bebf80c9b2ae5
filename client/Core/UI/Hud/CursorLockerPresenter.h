#pragma once
// CursorLockerModel reads the input style in force; CursorLockerPresenter, an entry
// point of the area scene's scope, hands it to the CursorLocker when the scope is built.
//
//   builder.AddComponentFound<hv::hud::CursorLocker>();
//   builder.AddEntryPoint<hv::hud::CursorLockerPresenter>();

#include "Base/AppService.h"
#include "Core/Records/Input/VAZInputHandlerType.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/UI/Hud/CursorLocker.h"

#include "engine/DI/EntryPoints.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Ref.h"

namespace hv::hud {

class CursorLockerModel {
 public:
  // The input style in force; Mobile before a world scene has set the input settings.
  static VAZInputHandlerType GetVAZInputHandlerType(const InputSettingsRepository& input);
};

class CursorLockerPresenter : public engine::IInitialiseEntry {
 public:
  using Dependencies = engine::Deps<CursorLocker, AppService<InputSettingsRepository>>;
  CursorLockerPresenter(CursorLocker* cursorLocker, InputSettingsRepository* input)
      : cursorLocker_(cursorLocker), input_(input) {}
  void Initialise() override;

 private:
  engine::Ref<CursorLocker> cursorLocker_;
  InputSettingsRepository* input_;
};

}  // namespace hv::hud
