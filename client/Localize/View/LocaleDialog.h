#pragma once
// LocaleDialog: the list of supported regions by English name with their flags. A tap
// marks the row and stores the code at once (LocaleService::SetLocale); its opener
// acts when OnCloseAsObservable fires. Main thread only.

#include "Localize/LocaleService.h"

#include "Base/AppService.h"
#include "View/UI/Dialog.h"
#include "View/UI/ITableViewDataSource.h"
#include "View/UI/TableView.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/UI/Button.h"

#include <string>
#include <vector>

namespace hv {

class LocaleDialog : public Dialog, public ITableViewDataSource, public engine::Injectable {
 public:
  HV_INJECT(AppService<LocaleService>)
  void Construct(LocaleService* service) { locales_ = service; }
  void Select(const std::string& code);
  // Closes like any dialog; OnClose fires once the closing has started.
  void Close() override;
  engine::Observable<engine::Unit> OnCloseAsObservable() const { return OnClose.AsObservable(); }
  const std::string& SelectedLocaleCode() const { return selectedLocaleCode; }
  const std::vector<std::string>& LocaleCodes() const { return localeCodes; }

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
  std::vector<std::string> localeCodes;
  std::string selectedLocaleCode;
  engine::Subject<engine::Unit> OnClose;
  LocaleService* locales_ = nullptr;
};

}  // namespace hv
