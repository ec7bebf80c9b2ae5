#pragma once
// UpgradeDialogBase: what the upgrade dialogs of a facility and of a held character or
// weapon share: the next level's cost, time and experience (or that there is none), the
// upgrade button and, while the target upgrades, the time left, the finish-now button
// with its gem price and the advertisement button with its reduction rate and stock.
// It shows what it is told and publishes the taps; the presenter decides.
//
// Main thread only.

#include "Core/Records/Constants/CurrencyType.h"
#include "Core/QuarryKnights/Widgets/PurchaseButton.h"
#include "View/UI/DecisionDialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <optional>
#include <string>

namespace hv {

class UpgradeDialogBase : public DecisionDialog {
 public:
  struct NextLevel {
    CurrencyType currency = CurrencyType::Coin;
    std::int32_t cost = 0;
    std::int32_t timeSeconds = 0;
    std::int32_t exp = 0;
    // The resource's own name when the currency type has none for it ("stone").
    std::string currencyName;
  };

  void SetTitle(const std::string& name, std::int32_t level);
  // The next level's values, or none: no further upgrade, told by `maxLevelText`.
  void ShowNextLevel(const std::optional<NextLevel>& next, const std::string& maxLevelText);
  // Idle (the upgrade button) or upgrading (time left, finish now, advertisement).
  void SetUpgrading(bool upgrading);
  void ShowUpgradingContent(std::int64_t remainingMs, std::int32_t upgradeNowCost, std::int32_t reduceRate,
                            std::int32_t adStock);

  std::string TitleText() const;
  std::string NextLevelText() const;
  std::string RemainingText() const;
  std::string ReduceRateText() const;
  bool IsUpgradingShown() const;

  engine::Observable<engine::Unit> OnUpgradeClicked() const { return upgrade_.AsObservable(); }
  engine::Observable<engine::Unit> OnUpgradeNowClicked() const { return upgradeNow_.AsObservable(); }
  engine::Observable<engine::Unit> OnReduceTimeClicked() const { return reduceTime_.AsObservable(); }

  /* TEMPLATE PARTS */
  struct Parts {
    engine::Label* title = nullptr;
    engine::Label* nextLevel = nullptr;
    engine::SceneObject* idleGroup = nullptr;
    engine::Button* upgradeButton = nullptr;
    engine::SceneObject* upgradingGroup = nullptr;
    engine::Label* remaining = nullptr;
    engine::Label* reduceRate = nullptr;
    PurchaseButton* upgradeNowButton = nullptr;
    PurchaseButton* reduceTimeButton = nullptr;
  };
  void SetParts(const Parts& parts);

  // The shared body, for a derived dialog's template.
  static void BuildBody(UpgradeDialogBase& dialog, engine::SceneObject& body);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Label> title_;
  engine::Ref<engine::Label> nextLevel_;
  engine::Ref<engine::SceneObject> idleGroup_;
  engine::Ref<engine::Button> upgradeButton_;
  engine::Ref<engine::SceneObject> upgradingGroup_;
  engine::Ref<engine::Label> remaining_;
  engine::Ref<engine::Label> reduceRate_;
  engine::Ref<PurchaseButton> upgradeNowButton_;
  engine::Ref<PurchaseButton> reduceTimeButton_;
  engine::Subject<engine::Unit> upgrade_;
  engine::Subject<engine::Unit> upgradeNow_;
  engine::Subject<engine::Unit> reduceTime_;
};

// The upgrade dialog of one held character or weapon (its presenter:
// UnitUpgradePresenter).
class UnitUpgradeDialog : public UpgradeDialogBase {};

// The upgrade dialog of one facility of the fortress island (its presenter:
// FacilityUpgradePresenter); it also shows the player level the next level needs
// while the player's is lower.
class FacilityUpgradeDialog : public UpgradeDialogBase {
 public:
  // The player level the next level needs, as its presenter words it; empty: the
  // player's level is enough (or there is no next level).
  void ShowRequiredLevel(const std::string& text);
  std::string RequiredLevelText() const;

  void SetRequiredLevelLabel(engine::Label* label) { requiredLevel_ = label; }

 private:
  engine::Ref<engine::Label> requiredLevel_;
};

}  // namespace hv
