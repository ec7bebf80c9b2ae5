/*
 * Fills in and wires the widgets that the upgrade dialogs share. BuildBody creates them and hands
 * them over through SetParts; OnStart then turns taps on the three action buttons into events on
 * the dialog's subjects, so the parts must be set before it runs. Afterwards a presenter pushes
 * values in through the Show and Set methods, which keep no copy: the text getters read back from
 * the labels. A part that is absent is skipped by the setters and reads as empty text or false.
 */
#include "Core/QuarryKnights/Fortress/UpgradeDialogBase.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "Core/QuarryKnights/Units/UnitUpgradeCell.h"

#include "View/UI/DialogTemplates.h"

namespace hv {

namespace {
// A currency without a case of its own, Ads included, reads as "coin"; a resource outside the enum
// has to come in through NextLevel::currencyName.
const char* CurrencyName(CurrencyType c) {
  switch (c) {
    case CurrencyType::Purple: return "purple";
    case CurrencyType::Blue: return "blue";
    case CurrencyType::Gold: return "gold";
    case CurrencyType::Gem: return "gem";
    default: return "coin";
  }
}
}  // namespace

void UpgradeDialogBase::SetParts(const Parts& p) {
  title_ = p.title;
  nextLevel_ = p.nextLevel;
  idleGroup_ = p.idleGroup;
  upgradeButton_ = p.upgradeButton;
  upgradingGroup_ = p.upgradingGroup;
  remaining_ = p.remaining;
  reduceRate_ = p.reduceRate;
  upgradeNowButton_ = p.upgradeNowButton;
  reduceTimeButton_ = p.reduceTimeButton;
}

void UpgradeDialogBase::OnStart() {
  DecisionDialog::OnStart();
  // The dialog's own buttons: their listeners live as long as the dialog.
  if (auto* b = upgradeButton_.Get()) b->onClick.AddListener([this] { upgrade_.OnNext({}); });
  if (auto* b = upgradeNowButton_.Get()) {
    // Unlike the plain upgrade button, the purchase buttons expose their taps as an observable, so
    // the subscription is tied to this dialog with AddTo.
    b->OnClickedButton().Subscribe([this](engine::Unit) { upgradeNow_.OnNext({}); }).AddTo(this);
  }
  if (auto* b = reduceTimeButton_.Get()) {
    b->OnClickedButton().Subscribe([this](engine::Unit) { reduceTime_.OnNext({}); }).AddTo(this);
  }
}

void UpgradeDialogBase::SetTitle(const std::string& name, std::int32_t level) {
  if (auto* l = title_.Get()) l->SetText(name + "  Lv." + std::to_string(level));
}

void UpgradeDialogBase::ShowNextLevel(const std::optional<NextLevel>& next, const std::string& maxLevelText) {
  if (auto* l = nextLevel_.Get()) {
    if (next) {
      // The resource's own name wins over the enum: with currencyName "stone" the currency field
      // is ignored.
      const std::string currency = next->currencyName.empty() ? CurrencyName(next->currency) : next->currencyName;
      // Exp 50, cost 200 and 90 seconds of "stone" give "Exp +50  200 stone  " followed by the
      // formatted 90000 ms. Widening before the multiplication matters: in 32 bits, times above
      // 2147483 seconds would overflow.
      l->SetText("Exp +" + std::to_string(next->exp) + "  " + std::to_string(next->cost) + " " + currency + "  " +
                 UnitUpgradeCell::FormatRemaining(std::int64_t{next->timeSeconds} * 1000));
    } else {
      l->SetText(maxLevelText);
    }
  }
  // At the top level the button stays visible but can't be tapped; a later call with a next level
  // enables it again.
  if (auto* b = upgradeButton_.Get()) b->SetInteractable(next.has_value());
}

// Flips both groups together so that one replaces the other; the texts inside them are left as
// they were.
void UpgradeDialogBase::SetUpgrading(bool upgrading) {
  if (auto* g = idleGroup_.Get()) g->SetActive(!upgrading);
  if (auto* g = upgradingGroup_.Get()) g->SetActive(upgrading);
}

// Fills the upgrading group without showing it; SetUpgrading does that. The rate is a whole
// percentage: 30 reads "-30%".
void UpgradeDialogBase::ShowUpgradingContent(std::int64_t remainingMs, std::int32_t upgradeNowCost,
                                             std::int32_t reduceRate, std::int32_t adStock) {
  if (auto* l = remaining_.Get()) l->SetText(UnitUpgradeCell::FormatRemaining(remainingMs));
  if (auto* l = reduceRate_.Get()) l->SetText("-" + std::to_string(reduceRate) + "%");
  if (auto* b = upgradeNowButton_.Get()) b->SetPrice(CurrencyType::Gem, upgradeNowCost);
  if (auto* b = reduceTimeButton_.Get()) b->SetPrice(CurrencyType::Ads, 0, adStock);
}

std::string UpgradeDialogBase::TitleText() const { return title_ ? title_->text() : std::string(); }
std::string UpgradeDialogBase::NextLevelText() const { return nextLevel_ ? nextLevel_->text() : std::string(); }
std::string UpgradeDialogBase::RemainingText() const { return remaining_ ? remaining_->text() : std::string(); }
std::string UpgradeDialogBase::ReduceRateText() const { return reduceRate_ ? reduceRate_->text() : std::string(); }
bool UpgradeDialogBase::IsUpgradingShown() const {
  auto* g = upgradingGroup_.Get();
  return g != nullptr && g->IsActiveSelf();
}

void UpgradeDialogBase::BuildBody(UpgradeDialogBase& d, engine::SceneObject& body) {
  using namespace dialog_templates;
  Parts p;
  // In rows from the top of the 400 high body, none over another: the title left of the
  // close square, the next level, (the facility's required level,) the time left; at the
  // foot the two buttons, the advertisement's stock line over its button and its rate
  // over that.
  p.title = qk_widgets::MakeLabel("Title", &body, {-20, 155}, {400, 50});
  p.nextLevel = qk_widgets::MakeLabel("NextLevel", &body, {0, 100}, {560, 50});
  p.idleGroup = MakeRect("Idle", &body);
  p.upgradeButton = qk_widgets::MakeLocalizedButton("UpgradeButton", p.idleGroup, {0, -100}, "QK_UPGRADE");
  p.upgradingGroup = MakeRect("Upgrading", &body);
  p.remaining = qk_widgets::MakeLabel("Remaining", p.upgradingGroup, {0, 10}, {500, 40});
  p.reduceRate = qk_widgets::MakeLabel("ReduceRate", p.upgradingGroup, {150, -40}, {200, 40});
  p.upgradeNowButton = qk_widgets::MakePurchaseButton("UpgradeNowButton", p.upgradingGroup, {-150, -140});
  p.reduceTimeButton = qk_widgets::MakePurchaseButton("ReduceTimeButton", p.upgradingGroup, {150, -140});
  // A new dialog starts idle, until SetUpgrading(true) swaps the groups.
  p.upgradingGroup->SetActive(false);
  d.SetParts(p);
  d.SetCloseButton(MakeCloseButton(body));
}

void FacilityUpgradeDialog::ShowRequiredLevel(const std::string& text) {
  // BuildBody doesn't make this label: it comes from SetRequiredLevelLabel, and without it the
  // text is dropped.
  if (auto* l = requiredLevel_.Get()) l->SetText(text);
}

std::string FacilityUpgradeDialog::RequiredLevelText() const {
  return requiredLevel_ ? requiredLevel_->text() : std::string();
}

}  // namespace hv
