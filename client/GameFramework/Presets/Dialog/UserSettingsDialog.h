#pragma once
// UserSettingsDialog: the user's settings as one scrolling list of rows. Which rows show
// is decided by the content's row templates (in their order), each row's IsEnabled and
// the app's settings table (UserSettingsDialogSettings), which names the enabled row
// types and the footer's entries.
//
//   table->SetEntries(AppUserSettingsTable());   // the UserSettingsDialogSettings service
//   auto* dialog = co_await dialogs->LoadDialogAsync<UserSettingsDialog>(nullptr, token);
//   dialog->OnClickedAsObservable().Subscribe([](const std::string& key) { ... }).AddTo(owner);
//   dialog->Show();
//
// Rows are made by factories (a template built in code): the list asks each template
// for its key, builds a hidden prototype for each listed one and builds a fresh copy
// for each table row the view creates, so every visible row has read its current value.
// A factory builds its row inactive: the list hands it its services, then wakes it.
// Main thread only.

#include "GameFramework/Presets/Dialog/DialogBodyFitter.h"
#include "GameFramework/Presets/Dialog/SettingsCellContent.h"

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "View/UI/Dialog.h"
#include "View/UI/ITableViewDataSource.h"
#include "View/UI/TableView.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// The app's static table, looked up by entry name ("EnabledUserSettingsTypes",
// "EnabledFooterContentTypes", "CopyrightYear"); an absent entry is a supported case.
class UserSettingsDialogSettings : public Service<UserSettingsDialogSettings> {
 public:
  void SetEntries(nlohmann::json entries) { entries_ = std::move(entries); }
  // The entry of that name, or none.
  const nlohmann::json* Find(const std::string& name) const;
  // An array of integers that all name members of the given enumeration, or none.
  std::optional<std::vector<std::int32_t>> FindIntArray(const std::string& name) const;

  // This app's table.
  static nlohmann::json AppEntries();

 private:
  nlohmann::json entries_ = nlohmann::json::object();
};

using SettingsCellFactory = std::function<SettingsCellContent*(engine::SceneObject* parent)>;

class UserSettingsContent : public engine::Behaviour, public ITableViewDataSource, public engine::Injectable {
 public:
  HV_INJECT(AppService<UserSettingsDialogSettings>)
  void Construct(UserSettingsDialogSettings* table) { table_ = table; }
  void SetTableView(TableView* view) { tableView_ = view; }
  TableView* tableView() const { return tableView_.Get(); }
  void SetBody(engine::RectTransform* body) { body_ = body; }
  void SetCellContentTemplates(std::vector<SettingsCellFactory> templates) { cellContentTemplates_ = std::move(templates); }
  // An extra row, listed above the last listed row; only before the view starts.
  void AddSetting(SettingsCellFactory cell) { additionals_.push_back(std::move(cell)); }

  // The rows listed, in order (hidden prototypes).
  std::vector<SettingsCellContent*> Prototypes() const;

  engine::Observable<std::string> OnToggledAsObservable() const { return onToggled_.AsObservable(); }
  engine::Observable<std::string> OnValueChangedAsObservable() const { return onValueChanged_.AsObservable(); }
  engine::Observable<std::string> OnClickedAsObservable() const { return onClicked_.AsObservable(); }
  engine::Observable<Dialog*> OnChildDialogShownAsObservable() const { return onChildDialogShown_.AsObservable(); }
  engine::Observable<Dialog*> OnChildDialogClosedAsObservable() const { return onChildDialogClosed_.AsObservable(); }

  /* ITableViewDataSource */
  int GetNumberOfCells(TableView& tableView) override;
  engine::Vector2 GetCellSize(TableView& tableView, int index) override;
  void ImplementCellContent(TableView& tableView, TableViewCell& row) override;

  // A row's streams forwarded for the row's life.
  void Connect(engine::Observable<Dialog*> shown, engine::Observable<Dialog*> closed, engine::Component& row);
  void ConnectToggled(engine::Observable<std::string> toggled, engine::Component& row);
  void ConnectValueChanged(engine::Observable<std::string> changed, engine::Component& row);
  void ConnectClicked(engine::Observable<std::string> clicked, engine::Component& row);
  void PublishClicked(const std::string& key) { onClicked_.OnNext(key); }

 protected:
  void OnStart() override;
  // Rows as wide as the body: laid out again when the body is fitted to a new screen.
  void OnLateUpdate() override;
  // Builds the prototypes; the settings list filters by the table, others need not.
  virtual void InstantiateCellContents();
  // Builds a hidden prototype of `factory` under the table view.
  void AddPrototype(const SettingsCellFactory& factory, SettingsCellContent* probe);
  void InsertAdditionals();
  // A template built once, hidden, to ask its key and IsEnabled.
  SettingsCellContent* Probe(const SettingsCellFactory& factory);

  std::vector<SettingsCellFactory> cellContentTemplates_;
  UserSettingsDialogSettings* table_ = nullptr;

 private:
  float laidOutWidth_ = -1;
  struct Prototype {
    SettingsCellFactory factory;
    engine::Ref<SettingsCellContent> cell;
  };
  engine::SceneObject* Holder();

  engine::Ref<TableView> tableView_;
  engine::Ref<engine::RectTransform> body_;
  engine::Ref<engine::SceneObject> holder_;
  std::vector<SettingsCellFactory> additionals_;
  std::vector<Prototype> prototypes_;
  engine::Subject<std::string> onToggled_;
  engine::Subject<std::string> onValueChanged_;
  engine::Subject<std::string> onClicked_;
  engine::Subject<Dialog*> onChildDialogShown_;
  engine::Subject<Dialog*> onChildDialogClosed_;
};

class UserSettingsDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  void SetContent(UserSettingsContent* content) { content_ = content; }
  void SetBodyFitter(DialogBodyFitter* fitter) { bodyFitter_ = fitter; }
  UserSettingsContent* content() const { return content_.Get(); }

  void AddSetting(SettingsCellFactory cell) {
    if (auto* c = content_.Get()) c->AddSetting(std::move(cell));
  }
  engine::Observable<std::string> OnToggledAsObservable() const;
  engine::Observable<std::string> OnClickedAsObservable() const;
  engine::Observable<Dialog*> OnChildDialogShownAsObservable() const;
  engine::Observable<Dialog*> OnChildDialogClosedAsObservable() const;

  // The dialog with this app's rows.
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> FitNextFrame();

  engine::Ref<engine::Button> closeButton_;
  engine::Ref<UserSettingsContent> content_;
  engine::Ref<DialogBodyFitter> bodyFitter_;
  IVibrationService* vibration_ = nullptr;
};

}  // namespace hv
