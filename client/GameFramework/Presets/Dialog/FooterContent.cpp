#include "GameFramework/Presets/Dialog/FooterContent.h"

#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"

#include "Base/ApplicationService.h"

#include "engine/Async/Waits.h"
#include "engine/Reactive/Broker.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Text/Formatter.h"

#include <algorithm>
#include <map>

namespace hv {

engine::SceneObject* FooterContent::Element(Type type) const {
  // The enum value is the index into ElementNames, so the two must keep the same order:
  // PrivacyPolicy is 5 and finds "Terms/PrivacyPolicyButton". A missing child gives null, which
  // callers check.
  auto* t = object().transform().Find(ElementNames[static_cast<size_t>(type)]);
  return t ? t->owner() : nullptr;
}

engine::Button* FooterContent::ButtonOf(Type type) const {
  auto* element = Element(type);
  return element ? element->GetComponent<engine::Button>() : nullptr;
}

void FooterContent::OnCreated() {
  if (auto* copyright = Element(Type::Copyright)) {
    if (auto* label = copyright->GetComponent<engine::Label>()) {
      label->SetText("");
      const nlohmann::json* year = table_->Find("CopyrightYear");
      // The year as written in the table ("2023"); anything else fills nothing in.
      if (year) label->SetText(engine::Formatter::Format(CopyrightFormat, year->is_string() ? year->get<std::string>() : ""));
    }
  }
  if (auto* version = Element(Type::AppVersion)) {
    if (auto* label = version->GetComponent<engine::Label>()) {
      label->SetText(
          engine::Formatter::Format(AppVersionFromat, app_->GetCurrentExternalVersion(), app_->GetCurrentInternalVersion()));
    }
  }
  auto connect = [this](Type type, std::function<void()> action) {
    if (auto* b = ButtonOf(type)) b->onClick.AddListener(std::move(action)).AddTo(this);
  };
  // The plain links need only the actions pointer, so they capture that; the two flows below run
  // as coroutines of this object and capture this.
  auto* actions = actions_;
  connect(Type::Facebook, [actions] { actions->OpenOfficialAccount(OfficialAccountType::FACEBOOK); });
  connect(Type::Twitter, [actions] { actions->OpenOfficialAccount(OfficialAccountType::TWITTER); });
  connect(Type::Instagram, [actions] { actions->OpenOfficialAccount(OfficialAccountType::INSTAGRAM); });
  connect(Type::TermsOfService, [actions] { actions->OpenTermsOfService(); });
  connect(Type::PrivacyPolicy, [actions] { actions->OpenPrivacyPolicy(); });
  connect(Type::PrivacySettings, [this] { ShowPrivacySettings().Forget(); });
  connect(Type::CustomerSupport, [this] { ShowCustomerSupport().Forget(); });
  UpdateLayoutNextFrame().Forget();
  // Translated labels differ in width, so a language change needs the grid measured again. The Ref
  // guards against an event that comes after the footer is gone.
  engine::Broker::Receive<LanguageChanged>()
      .Subscribe([self = engine::Ref<FooterContent>(this)](const LanguageChanged&) {
        if (self) self->UpdateLayoutNextFrame().Forget();
      })
      .AddTo(this);
  SetEnabledFooterContentWithSettings();
}

engine::Task<void> FooterContent::UpdateLayoutNextFrame() {
  auto frame = engine::NextFrame(DestroyToken());
  co_await frame;
  UpdateLayout();
}

engine::Task<void> FooterContent::ShowPrivacySettings() {
  auto flow = actions_->ShowPrivacySettingsAsync();
  co_await flow;
}

engine::Task<void> FooterContent::ShowCustomerSupport() {
  auto flow = actions_->ShowCustomerSupportAsync();
  co_await flow;
}

void FooterContent::SetEnabledFooterContentWithSettings() {
  auto enabled = table_->FindIntArray("EnabledFooterContentTypes");
  if (!enabled) return;
  // Holds the elements not yet shown; whatever is left after the loop is switched off. Taking an
  // element out once shown also makes a repeated value harmless, as its second look-up finds
  // nothing.
  std::map<std::int32_t, engine::SceneObject*> remaining;
  for (std::int32_t t = 0; t < static_cast<std::int32_t>(ElementNames.size()); ++t) {
    if (auto* e = Element(static_cast<Type>(t))) remaining[t] = e;
  }
  std::vector<Type> shown;
  for (std::int32_t value : *enabled) {
    if (value < 0 || value >= static_cast<std::int32_t>(ElementNames.size())) return;  // not footer types
    auto it = remaining.find(value);
    if (it == remaining.end()) continue;
    const auto type = static_cast<Type>(value);
    if (type == Type::Halvern) continue;
    // Skipped entries stay in the remaining map and so are hidden even when the table lists them.
    if (type == Type::PrivacySettings && !actions_->IsGDPRTargetLocale()) continue;
    it->second->SetActive(true);
    shown.push_back(type);
    remaining.erase(it);
  }
  for (auto& [type, element] : remaining) element->SetActive(false);
  auto any = [&shown](std::initializer_list<Type> types) {
    return std::any_of(types.begin(), types.end(),
                       [&shown](Type t) { return std::find(shown.begin(), shown.end(), t) != shown.end(); });
  };
  // A group with no shown entry is switched off as a whole. With {4, 7} listed, "Terms" stays on
  // for the terms button and "OfficialAccounts" goes off.
  if (auto* t = object().transform().Find("OfficialAccounts")) {
    t->owner()->SetActive(any({Type::Halvern, Type::Facebook, Type::Twitter, Type::Instagram}));
  }
  if (auto* t = object().transform().Find("Terms")) {
    t->owner()->SetActive(any({Type::TermsOfService, Type::PrivacyPolicy, Type::PrivacySettings, Type::CustomerSupport}));
  }
}

void FooterContent::UpdateLayout() {
  auto* terms = object().transform().Find("Terms");
  if (!terms) return;
  float widest = 0;
  bool anyLabel = false;
  for (auto* label : terms->owner()->GetComponentsInChildren<engine::Label>(false)) {
    anyLabel = true;
    widest = std::max(widest, label->preferredWidth());
  }
  if (!anyLabel) return;
  if (auto* grid = terms->owner()->GetComponent<engine::GridLayoutGroup>()) {
    // All cells share one width, that of the widest label: preferred widths of 120, 180 and 150
    // give cells 180 wide. The height stays as built.
    grid->SetCellSize({widest, grid->cellSize().y});
  }
  if (auto* rect = engine::RectTransform::Of(&object())) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void FooterContent::OnImplemented(TableViewCell& row, UserSettingsContent& content) {
  SettingsCellContent::OnImplemented(row, content);
  const std::string key = EntryKey();
  for (Type type : {Type::Halvern, Type::Facebook, Type::Twitter, Type::Instagram, Type::TermsOfService,
                    Type::PrivacyPolicy, Type::CustomerSupport}) {
    if (auto* b = ButtonOf(type)) {
      // A click is reported under the row's key, "Footer", whichever button it was, in addition to
      // the action connected in OnCreated. The listener holds content by reference, so content
      // must outlive the connection.
      b->onClick.AddListener([&content, key] { content.PublishClicked(key); }).AddTo(this);
    }
  }
}

}  // namespace hv
