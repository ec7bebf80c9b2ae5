#pragma once
// UnitDetailPresenter: the unit detail dialog of one fortress unit, on the dialog's
// root (wired by UnitDetailLifetimeScope).
//
//   auto* presenter = dialog->object().GetComponent<hv::UnitDetailPresenter>();
//   presenter->SetUnit(unit);    // before Show
//   dialog->Show();
//
// A tapped character or weapon (one of those the user detail says are held, or no
// weapon) changes the unit shown here only. When the dialog closes, however it closes,
// a unit whose character or weapon differs from the one it opened with goes to the
// repository (UnitRepository::ChangeUnitData), which shows it at once and sends it; the
// change stays whatever the server answers.
//
// Main thread only.

#include "Core/QuarryKnights/Units/UnitDetailDialog.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/UnitData.h"
#include "Core/Services/QuarryKnights/UnitRepository.h"

#include "Base/AppService.h"

#include "Localize/ILocalizationService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>
#include <string>

namespace hv {

class UnitDetailPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(UnitDetailDialog, hv::AppService<UnitRepository>, hv::AppService<QKMasterDataService>,
            hv::AppService<ILocalizationService>)
  void Construct(UnitDetailDialog* dialog, UnitRepository* units, QKMasterDataService* master,
                 ILocalizationService* texts) {
    dialog_ = dialog;
    units_ = units;
    master_ = master;
    texts_ = texts;
  }

  void SetUnit(UnitData unit);
  // The unit as the dialog shows it now.
  const UnitData& Unit() const { return unit_; }

 protected:
  void OnStart() override;

 private:
  void Choose(bool character, const std::string& id);
  void Refresh();
  void Commit();
  // "<name>  Lv.<level>", the name from the language tables.
  std::string Caption(const std::string& id, int level) const;

  engine::Ref<UnitDetailDialog> dialog_;
  UnitRepository* units_ = nullptr;
  QKMasterDataService* master_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  UnitData unit_;
  std::optional<UnitData> opened_;  // as it was when the dialog was given it
  bool committed_ = false;
};

class UnitDetailLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<UnitDetailDialog>();
    builder.AddComponentFound<UnitDetailPresenter>();
  }
};

// The detail dialog's template with its presenter, as the app registers it.
engine::SceneObject* BuildUnitDetailDialog(engine::SceneObject* parent);

}  // namespace hv
