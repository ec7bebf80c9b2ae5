/*
 * Turns the settings table and the row factories into a scrolling list. On start the content
 * builds hidden copies of the rows under an inactive holder; the listed ones supply the row count,
 * heights and keys, while the table view gets a fresh copy from the same factory for each row it
 * asks for. Events run the other way: a row's streams are forwarded into the content's subjects,
 * which the dialog hands out. The list is put together once, at the start, so the table and extra
 * rows must be set before then.
 */
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"

#include "Base/TemplateLifetimeScope.h"

#include "engine/Async/Waits.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Layout.h"

#include <algorithm>
#include <cmath>

namespace hv {

/* UserSettingsDialogSettings */

const nlohmann::json* UserSettingsDialogSettings::Find(const std::string& name) const {
  if (!entries_.is_object()) return nullptr;
  auto it = entries_.find(name);
  // Points into entries_, so it holds only until the next SetEntries.
  return it == entries_.end() ? nullptr : &*it;
}

std::optional<std::vector<std::int32_t>> UserSettingsDialogSettings::FindIntArray(const std::string& name) const {
  const nlohmann::json* entry = Find(name);
  if (!entry || !entry->is_array()) return std::nullopt;
  std::vector<std::int32_t> values;
  for (const auto& v : *entry) {
    // One wrong element rejects the whole array: [3, "BGM"] gives none, while an empty array gives
    // an empty list.
    if (!v.is_number_integer()) return std::nullopt;
    const auto n = v.get<std::int64_t>();
    // Compared in 64 bits before narrowing: 3000000000 rejects the array instead of wrapping to a
    // negative number.
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    values.push_back(static_cast<std::int32_t>(n));
  }
  return values;
}

nlohmann::json UserSettingsDialogSettings::AppEntries() {
  using T = UserSettingsType;
  nlohmann::json types = nlohmann::json::array();
  // The order here does not set the order on screen; the list only looks names up in it and
  // follows the row templates.
  for (T t : {T::BGMVolume, T::SEVolume, T::VoiceVolume, T::ScreenVolume, T::MicVolume, T::MicMode, T::Vibrate,
              T::PushNotifications, T::Language, T::PlayerVisibility, T::Vsync, T::Locale, T::NamePlate,
              T::PlayerIcon, T::AreaInformation, T::DebugInformation, T::Footer}) {
    types.push_back(static_cast<std::int32_t>(t));
  }
  // Halvern, Copyright, AppVersion, PrivacySettings (FooterContent::Type).
  return {{"EnabledUserSettingsTypes", types},
          {"EnabledFooterContentTypes", nlohmann::json::array({0, 7, 8, 9})},
          {"CopyrightYear", "2023"}};
}

/* UserSettingsContent */

engine::SceneObject* UserSettingsContent::Holder() {
  if (!holder_) {
    auto* holder = engine::SceneObject::Create<engine::RectTransform>("Prototypes", &object());
    // Never active: prototypes are asked for their keys, their creation code never runs.
    holder->SetActive(false);
    holder_ = holder;
  }
  return holder_.Get();
}

SettingsCellContent* UserSettingsContent::Probe(const SettingsCellFactory& factory) {
  return factory ? factory(Holder()) : nullptr;
}

// Keeps the probe itself as the prototype, so a listed row is not built a second time.
void UserSettingsContent::AddPrototype(const SettingsCellFactory& factory, SettingsCellContent* probe) {
  prototypes_.push_back({factory, probe});
}

// Extra rows pass neither the table nor IsEnabled; only a factory that yields no row is dropped.
void UserSettingsContent::InsertAdditionals() {
  if (additionals_.empty()) return;
  std::vector<Prototype> extra;
  for (const auto& factory : additionals_) {
    if (auto* probe = Probe(factory)) extra.push_back({factory, probe});
  }
  // Just above the footer: in front of the last listed row.
  auto at = prototypes_.empty() ? prototypes_.end() : prototypes_.end() - 1;
  // With A, Footer listed and X, Y added, the result is A, X, Y, Footer. In an empty list the
  // extra rows stand alone.
  prototypes_.insert(at, extra.begin(), extra.end());
}

void UserSettingsContent::InstantiateCellContents() {
  auto enabled = table_->FindIntArray("EnabledUserSettingsTypes");
  // Leaves before InsertAdditionals, so without a usable entry the extra rows are missing too.
  if (!enabled) return;
  std::vector<std::string> names;
  for (std::int32_t value : *enabled) {
    auto type = UserSettingsTypeOf(value);
    if (!type) return;  // not an array of row types: nothing is listed
    names.emplace_back(MemberName(*type));
  }
  for (const auto& factory : cellContentTemplates_) {
    auto* probe = Probe(factory);
    if (!probe || !probe->IsEnabled()) continue;
    const std::string key = probe->EntryKey();
    // A row with an empty key is listed without asking the table; any other key must match an
    // enabled type's name exactly.
    if (!key.empty() && std::find(names.begin(), names.end(), key) == names.end()) continue;
    AddPrototype(factory, probe);
  }
  InsertAdditionals();
}

void UserSettingsContent::OnStart() {
  engine::Behaviour::OnStart();
  InstantiateCellContents();
  if (auto* table = tableView_.Get()) {
    if (auto* rect = engine::RectTransform::Of(&table->object())) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    // The prototypes must exist by now, because the view takes its row count and sizes from them.
    table->SetDataSource(this);
  }
  // Replaces the starting -1, which keeps OnLateUpdate idle until the first layout is done.
  if (auto* body = body_.Get()) laidOutWidth_ = body->rect().width;
}

void UserSettingsContent::OnLateUpdate() {
  auto* body = body_.Get();
  auto* table = tableView_.Get();
  // Differences under half a unit are ignored: from 864 to 864.3 nothing happens, to 576 the rows
  // are rebuilt.
  if (!body || !table || laidOutWidth_ < 0 || std::abs(body->rect().width - laidOutWidth_) < 0.5f) return;
  laidOutWidth_ = body->rect().width;
  // Taken before the reload and put back after it, so the user keeps their place in the list.
  const engine::Vector2 offset = table->GetOffset();
  table->ReloadData();
  table->SetOffset(offset);
}

std::vector<SettingsCellContent*> UserSettingsContent::Prototypes() const {
  std::vector<SettingsCellContent*> cells;
  for (const auto& p : prototypes_) {
    if (auto* c = p.cell.Get()) cells.push_back(c);
  }
  return cells;
}

int UserSettingsContent::GetNumberOfCells(TableView&) { return static_cast<int>(prototypes_.size()); }

// The width comes from the body and the height from the prototype; a bad index or a lost prototype
// gives height 0.
engine::Vector2 UserSettingsContent::GetCellSize(TableView&, int index) {
  float width = 0;
  if (auto* body = body_.Get()) width = body->rect().width;
  float height = 0;
  if (index >= 0 && index < static_cast<int>(prototypes_.size())) {
    if (auto* cell = prototypes_[static_cast<size_t>(index)].cell.Get()) {
      if (auto* rect = engine::RectTransform::Of(&cell->object())) height = rect->rect().height;
    }
  }
  return {width, height};
}

void UserSettingsContent::ImplementCellContent(TableView&, TableViewCell& row) {
  const int index = row.Index();
  if (index < 0 || index >= static_cast<int>(prototypes_.size())) return;
  const auto& factory = prototypes_[static_cast<size_t>(index)].factory;
  SettingsCellContent* cell = factory ? factory(&row.object()) : nullptr;
  if (!cell) return;
  if (auto* rect = engine::RectTransform::Of(&cell->object())) {
    // Stretches the copy over its table row, so it takes the row's size rather than its own.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
  }
  // The factory leaves the copy inactive. Its services must be in place before SetActive wakes it,
  // and OnImplemented comes last, on a row that is already awake.
  TemplateLifetimeScope::Inject(cell->object());
  cell->object().SetActive(true);
  cell->OnImplemented(row, *this);
}

// Subscriptions are tied to the row, not to this content, so a row rebuilt by a reload does not
// leave its old forwarding behind.
void UserSettingsContent::Connect(engine::Observable<Dialog*> shown, engine::Observable<Dialog*> closed,
                                  engine::Component& row) {
  shown.Subscribe([this](Dialog* d) { onChildDialogShown_.OnNext(d); }).AddTo(&row);
  closed.Subscribe([this](Dialog* d) { onChildDialogClosed_.OnNext(d); }).AddTo(&row);
}

void UserSettingsContent::ConnectToggled(engine::Observable<std::string> toggled, engine::Component& row) {
  toggled.Subscribe([this](const std::string& key) { onToggled_.OnNext(key); }).AddTo(&row);
}

void UserSettingsContent::ConnectValueChanged(engine::Observable<std::string> changed, engine::Component& row) {
  changed.Subscribe([this](const std::string& key) { onValueChanged_.OnNext(key); }).AddTo(&row);
}

void UserSettingsContent::ConnectClicked(engine::Observable<std::string> clicked, engine::Component& row) {
  clicked.Subscribe([this](const std::string& key) { onClicked_.OnNext(key); }).AddTo(&row);
}

/* UserSettingsDialog */

engine::Observable<std::string> UserSettingsDialog::OnToggledAsObservable() const {
  // Without content the caller still gets a stream it can subscribe to; it just carries nothing.
  return content_ ? content_->OnToggledAsObservable() : engine::Subject<std::string>().AsObservable();
}
engine::Observable<std::string> UserSettingsDialog::OnClickedAsObservable() const {
  return content_ ? content_->OnClickedAsObservable() : engine::Subject<std::string>().AsObservable();
}
engine::Observable<Dialog*> UserSettingsDialog::OnChildDialogShownAsObservable() const {
  return content_ ? content_->OnChildDialogShownAsObservable() : engine::Subject<Dialog*>().AsObservable();
}
engine::Observable<Dialog*> UserSettingsDialog::OnChildDialogClosedAsObservable() const {
  return content_ ? content_->OnChildDialogClosedAsObservable() : engine::Subject<Dialog*>().AsObservable();
}

void UserSettingsDialog::OnStart() {
  Dialog::OnStart();
  if (auto* close = closeButton_.Get()) {
    close->onClick
        .AddListener([this] {
          vibration_->Vibrate(VibrationType::Selection);
          Close();
        })
        .AddTo(this);
  }
  FitNextFrame().Forget();
}

// Waits one frame before fitting, under the dialog's destroy token. The fitter is looked up after
// the wait, not before.
engine::Task<void> UserSettingsDialog::FitNextFrame() {
  auto frame = engine::NextFrame(DestroyToken());
  co_await frame;
  if (auto* fitter = bodyFitter_.Get()) fitter->Apply();
}

}  // namespace hv
