/*
 * Builds the support form's dialogs in code and runs the path from picking a category to handing
 * its mail to SupportService. SupportDialog loads a SelectListDialog, whose rows publish the
 * clicked message; the form stores that message, shows its name and enables Send. Send loads a
 * MailConfirmDialog, and its confirm button merges the form's footer lines into the stored message
 * and sends it. Both dialogs are filled and wired after loading and before Show. The templates
 * only lay out widgets and hand them over through setters; click listeners are attached later.
 */
#include "Support/SupportDialogs.h"

#include "Localize/LanguageService.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/UI/Layout.h"

namespace hv {

namespace {

using namespace dialog_templates;

// Adds a centered label as a child of parent. An empty key leaves out the LocalizedText, which is
// how labels whose text is set in code are made: the row names and the chosen category.
engine::Label* MakeText(engine::SceneObject* parent, const std::string& name, engine::Vector2 position,
                        engine::Vector2 size, float fontSize, const std::string& key, engine::Color color = kTextColor) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetAnchoredPosition(position);
  Rect(o).SetSizeDelta(size);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(color);
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  // The label lies over its button, so it must not take the pointer hits meant for the button.
  label->SetRaycastTarget(false);
  if (!key.empty()) o->AddComponent<LocalizedText>()->SetKey(key);
  return label;
}

// The label fills the whole button. Pass label to get it back when its text has to change later;
// with the default nullptr it is not reported.
engine::Button* MakeTextButton(engine::SceneObject* parent, const std::string& name, engine::Vector2 position,
                               engine::Vector2 size, const std::string& key, engine::Label** label = nullptr) {
  auto* button = MakeButton(name, parent, position);
  Rect(&button->object()).SetSizeDelta(size);
  auto* text = MakeText(&button->object(), "Text", {0, 0}, size, 26, key, engine::Color::White());
  if (label) *label = text;
  return button;
}

// GetCategoryName falls back to English, so Korean gives "Bug Report" for the bug category. With
// neither name present the result is an empty string.
std::string NameIn(const SupportMessage& message, LanguageType language) {
  auto name = message.GetCategoryName(language);
  return name ? name->Name : std::string{};
}

}  // namespace

/* SelectListCell */

void SelectListCell::SetSupportMessage(std::shared_ptr<SupportMessage> message, LanguageType languageType) {
  // The parameter is moved from here, so the next line must read supportMessage_ instead. A null
  // message clears the label.
  supportMessage_ = std::move(message);
  if (auto* label = text_.Get()) label->SetText(supportMessage_ ? NameIn(*supportMessage_, languageType) : "");
}

/* SelectListDialog */

void SelectListDialog::SetSupportMessages(const std::vector<std::shared_ptr<SupportMessage>>& messages,
                                          LanguageType language) {
  // Without a content object no rows are made and cells_ stays as it was.
  auto* content = content_.Get();
  if (!content) return;
  // Rows are appended to those already in cells_; a second call on the same dialog adds to the
  // list and does not replace it.
  for (const auto& message : messages) {
    auto* row = MakeRect("SelectListCell", content);
    Rect(row).SetSizeDelta({520, 80});
    // This is the row's background image; the clickable component is the Button added next.
    auto* button = row->AddComponent<engine::Image>();
    button->SetColor(kButtonColor);
    auto* click = row->AddComponent<engine::Button>();
    auto* text = MakeText(row, "Text", {0, 0}, {500, 70}, 28, "", engine::Color::White());
    auto* cell = row->AddComponent<SelectListCell>();
    // The parts must be set first: SetSupportMessage writes the name through the cell's label and
    // skips it while there is none.
    cell->SetParts(click, text);
    cell->SetSupportMessage(message, language);
    // The lambda holds its own shared pointer to the message, since the loop's reference is gone
    // by the time of a click.
    click->onClick.AddListener([this, message] { onSelected_.OnNext(message); }).AddTo(this);
    cells_.emplace_back(cell);
  }
  // The template made header and footer before any row, so the rows land behind both. With 4 rows
  // the header goes to index 0, the rows take 1 to 4 and the footer goes to 5.
  if (auto* header = header_.Get()) header->transform().SetSiblingIndex(0);
  if (auto* footer = footer_.Get()) footer->transform().SetSiblingIndex(static_cast<int>(cells_.size()) + 1);
}

// Lays out an empty column; SetSupportMessages adds the rows after loading. By the sizes set here,
// four rows need 60 + 4 * 80 + 10 plus five gaps of 12, which is 450 of the 560 available.
engine::SceneObject* SelectListDialog::BuildTemplate(engine::SceneObject* parent) {
  return BuildDialog<SelectListDialog>(parent, "SelectListDialog", [](SelectListDialog& dialog, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({600, 600});
    auto* content = MakeRect("Content", &body);
    Rect(content).SetSizeDelta({560, 560});
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(12);
    column->SetChildAlignment(engine::Alignment::MiddleCenter);
    auto* header = MakeText(content, "Header", {0, 0}, {520, 60}, 30, "SUPPORT_DIALOG_CATEGORY");
    // An empty spacer that ends the column.
    auto* footer = MakeRect("Footer", content);
    Rect(footer).SetSizeDelta({520, 10});
    dialog.SetParts(content, &header->object(), footer);
  });
}

/* MailConfirmDialog */

void MailConfirmDialog::OnStart() {
  Dialog::OnStart();
  // Only closing is wired here. The confirm button gets its listener from SupportDialog, which
  // knows the message to send.
  if (auto* close = closeButton_.Get()) close->onClick.AddListener([this] { Close(); }).AddTo(this);
}

// Both buttons are handed to the dialog, because its own code and the form that opens it reach
// them through its fields.
engine::SceneObject* MailConfirmDialog::BuildTemplate(engine::SceneObject* parent) {
  return BuildDialog<MailConfirmDialog>(parent, "MailConfirmDialog", [](MailConfirmDialog& dialog, engine::SceneObject& body) {
    MakeText(&body, "Message", {0, 60}, {540, 180}, 28, "SUPPORT_MAIL_CONFIRM_MESSAGE");
    dialog.SetConfirmButton(MakeTextButton(&body, "ConfirmButton", {0, -120}, {300, 80}, "SUPPORT_MAIL_CONFIRM"));
    dialog.SetCloseButton(MakeTextButton(&body, "CloseButton", {250, 160}, {80, 80}, "SETTINGS_CLOSE"));
  });
}

/* SupportDialog */

void SupportDialog::OnCreate() {
  Dialog::OnCreate();
  // No category is chosen yet; the selection handler in ShowSelectListDialog enables the button.
  if (auto* send = sendButton_.Get()) send->SetInteractable(false);
}

void SupportDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = listButton_.Get()) b->onClick.AddListener([this] { OnSelectedListButton(); }).AddTo(this);
  if (auto* b = sendButton_.Get()) b->onClick.AddListener([this] { OnSelectedSendSupportButton(); }).AddTo(this);
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); }).AddTo(this);
}

// The click handler returns at once and the task runs on by itself, with nobody waiting for its
// end.
void SupportDialog::OnSelectedListButton() { ShowSelectListDialog().Forget(); }

void SupportDialog::OnSelectedSendSupportButton() { ShowMailConfirmDialog().Forget(); }

// Loads a new list for each call. The load takes the form's destroy token, and a null result ends
// the task with nothing shown.
engine::Task<void> SupportDialog::ShowSelectListDialog() {
  auto load = dialogs_->LoadDialogAsync<SelectListDialog>(nullptr, DestroyToken());
  SelectListDialog* list = co_await load;
  if (!list) co_return;
  // GetSupporMessages also merges the common footer into each category, so opening the list
  // refreshes those lines.
  list->SetSupportMessages(support_->GetSupporMessages(), languages_->GetLanguage());
  // The handler runs long after this task has ended, so it keeps a Ref and tests it before closing
  // the list.
  engine::Ref<SelectListDialog> listRef(list);
  list->OnSelectedCell()
      .Subscribe([this, listRef](const std::shared_ptr<SupportMessage>& message) {
        supportMessage_ = message;
        // The language is read at the time of the click, not when the list was filled.
        const LanguageType language = languages_->GetLanguage();
        if (auto* label = listButtonText_.Get()) label->SetText(NameIn(*message, language));
        if (auto* send = sendButton_.Get()) send->SetInteractable(supportMessage_ != nullptr);
        if (listRef) listRef->Close();
      })
      .AddTo(this);
  list->Show();
}

// Asks for confirmation before sending. The chosen message is read when the confirm button is
// clicked, so nothing about it is captured here.
engine::Task<void> SupportDialog::ShowMailConfirmDialog() {
  auto load = dialogs_->LoadDialogAsync<MailConfirmDialog>(nullptr, DestroyToken());
  MailConfirmDialog* confirm = co_await load;
  if (!confirm) co_return;
  engine::Ref<MailConfirmDialog> confirmRef(confirm);
  if (auto* button = confirm->ConfirmButton()) {
    button->onClick
        .AddListener([this, confirmRef] {
          if (confirmRef) confirmRef->Close();
          // Send is disabled until a choice is made, but OnSelectedSendSupportButton is public and
          // can be called without one. The dialog then closes and no mail is sent.
          if (!supportMessage_) return;
          // This changes the category's own shared footer, so the form's lines stay in it after
          // sending. Merging replaces the value of an existing key, so sending twice with "Ticket:
          // 42" still gives one such line.
          supportMessage_->Footer().Merge(footer_);
          support_->SendMailByExternalApp(*supportMessage_);
        })
        .AddTo(this);
  }
  confirm->Show();
}

// The list button gets no text key, because its label first shows a placeholder and later the name
// of the chosen category.
engine::SceneObject* SupportDialog::BuildTemplate(engine::SceneObject* parent) {
  return BuildDialog<SupportDialog>(parent, "SupportDialog", [](SupportDialog& dialog, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({640, 460});
    MakeText(&body, "Title", {0, 170}, {500, 60}, 36, "SUPPORT_DIALOG_TITLE");
    engine::Label* listText = nullptr;
    // Shows the chosen category's name.
    auto* list = MakeTextButton(&body, "ListButton", {0, 40}, {420, 80}, "", &listText);
    listText->SetText("…");
    auto* send = MakeTextButton(&body, "SendButton", {0, -120}, {320, 80}, "SUPPORT_DIALOG_SEND");
    auto* close = MakeTextButton(&body, "CloseButton", {270, 170}, {80, 80}, "SETTINGS_CLOSE");
    dialog.SetParts(list, listText, send, close);
    dialog.object().AddComponent<SupportDialogLifetimeScope>();  // last: injects the form
  });
}

namespace support_dialogs {
// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each name equals the one its builder passes to BuildDialog.
const std::vector<Template>& Templates() {
  static const std::vector<Template> templates{
      {"SupportDialog", SupportDialog::BuildTemplate},
      {"SelectListDialog", SelectListDialog::BuildTemplate},
      {"MailConfirmDialog", MailConfirmDialog::BuildTemplate},
  };
  return templates;
}
}  // namespace support_dialogs

}  // namespace hv
