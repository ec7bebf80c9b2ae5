#pragma once
// LanguageDialog: the list of supported languages by native name. A tap marks the row
// and stores the language at once (LanguageService::SetLanguage); the dialog reloads
// nothing: its opener reloads the texts when OnCloseAsObservable fires.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::LanguageDialog>(nullptr, DestroyToken());
//   dialog->OnCloseAsObservable().Subscribe([](engine::Unit) { ReloadTexts(); }).AddTo(this);
//   dialog->Show();
//
// Main thread only.

#include "Localize/LanguageService.h"
#include "Localize/LanguageType.h"

#include "Base/AppService.h"
#include "View/UI/Dialog.h"
#include "View/UI/ITableViewDataSource.h"
#include "View/UI/TableView.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/UI/Button.h"

#include <vector>

namespace hv {

class LanguageDialog : public Dialog, public ITableViewDataSource, public engine::Injectable {
 public:
  HV_INJECT(AppService<LanguageService>)
  void Construct(LanguageService* service) { languages_ = service; }
  void Select(LanguageType langType);
  // Closes like any dialog; OnClose fires once the closing has started.
  void Close() override;
  engine::Observable<engine::Unit> OnCloseAsObservable() const { return OnClose.AsObservable(); }
  LanguageType SelectedLanguage() const { return selectedLanguage; }
  const std::vector<LanguageType>& Languages() const { return languages; }

  /* ITableViewDataSource */
  int GetNumberOfCells(TableView& tableView) override;
  engine::Vector2 GetCellSize(TableView& tableView, int index) override;
  void ImplementCellContent(TableView& tableView, TableViewCell& cell) override;

  /* TEMPLATE PARTS */
  void SetTableView(TableView* view) { tableView = view; }
  TableView* GetTableView() const { return tableView.Get(); }
  void SetCloseButton(engine::Button* button) { closeButton = button; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<TableView> tableView;
  engine::Ref<engine::Button> closeButton;
  std::vector<LanguageType> languages;
  LanguageType selectedLanguage = LanguageType::ENGLISH;
  engine::Subject<engine::Unit> OnClose;
  LanguageService* languages_ = nullptr;
};

}  // namespace hv
