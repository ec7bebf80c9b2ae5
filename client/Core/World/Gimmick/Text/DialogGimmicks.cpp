/*
 * Opens the URL and word-check dialogs for gimmicks a character stands on, and turns a typed word
 * into a switch state. A word check goes from the area's entry to a loaded dialog, then to its
 * picture, then to Show. A confirmed word sets the switch and opens a feedback dialog, which also
 * closes the word check if the word was right. Dialogs can disappear during a co_await, so they
 * are held as engine::Ref and fetched again before later use.
 */
#include "Core/World/Gimmick/Text/OpenURLDialog.h"
#include "Core/World/Gimmick/Text/OpenURLDialogGimmick.h"
#include "Core/World/Gimmick/Text/OpenWordCheckDialogGimmick.h"
#include "Core/World/Gimmick/Text/WordCheckDialog.h"

#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Media/NFTService.h"

#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

namespace hv {

engine::Task<void> OpenURLDialogGimmick::OpenDialog() {
  auto load = Dialogs().LoadDialogAsync<OpenURLDialog>(nullptr, DestroyToken());
  OpenURLDialog* dialog = co_await load;
  if (!dialog) co_return;
  engine::Ref<OpenURLDialog> ref(dialog);
  auto init = dialog->Init(areaMasterData_, id_);
  co_await init;
  // Init may take a while and the dialog can be closed in the meantime, so it is shown only if the
  // reference still finds it.
  if (OpenURLDialog* shown = ref.Get()) shown->Show();
}

/* WORD CHECK */

void OpenWordCheckDialogGimmick::Construct(DialogService* dialogs, NFTService* nft, SwitchGimmickManager* switches) {
  StandToOpenDialogGimmick::Construct(dialogs);
  nft_ = nft;
  switches_ = switches;
}

// Returns a copy, so the entry stays valid through the waits in OpenDialog even if the area data
// goes away. No area, no options and no matching id all give nullopt.
std::optional<OptionMasterData::Info> OpenWordCheckDialogGimmick::FindEntry(const AreaMasterData* area,
                                                                            const std::string& id) {
  if (!area || !area->optionMasterData) return std::nullopt;
  const OptionMasterData::Info* info = area->optionMasterData->GetInfo(id, AreaOptions::WordCheck);
  return info ? std::optional<OptionMasterData::Info>(*info) : std::nullopt;
}

engine::Task<void> OpenWordCheckDialogGimmick::OpenDialog() {
  const std::optional<OptionMasterData::Info> entry = FindEntry(areaMasterData_.get(), id_);
  // Leaves before anything is loaded, so there is no dialog to clean up.
  if (!entry) co_return;
  auto load = Dialogs().LoadDialogAsync<WordCheckDialog>(nullptr, DestroyToken());
  WordCheckDialog* dialog = co_await load;
  if (!dialog) co_return;
  engine::Ref<WordCheckDialog> ref(dialog);
  dialog->SetTexts(entry->data.title, entry->data.message, entry->data.button_text);
  // The dialog may outlive this gimmick (the area ends while it is open).
  engine::Ref<OpenWordCheckDialogGimmick> self(this);
  // The lambda takes its own copy of the entry, because this coroutine and its locals are gone by
  // the time a word is typed. The subscription belongs to the dialog and ends with it.
  dialog->OnConfirmAsObservable()
      .Subscribe([self, ref, info = *entry](const std::string& typed) {
        if (OpenWordCheckDialogGimmick* gimmick = self.Get()) gimmick->Judge(ref, info, typed);
      })
      .AddTo(dialog);
  auto image = LoadTexture(entry->data.image_url);
  std::shared_ptr<engine::Texture2D> texture = co_await image;
  WordCheckDialog* shown = ref.Get();
  // The dialog may have been closed while the picture was loading. No one would own the texture
  // then, so it is destroyed here.
  if (!shown || shown->IsDestroying() || shown->object().IsDestroying()) {
    if (texture) texture->Destroy();
    co_return;
  }
  // The texture is null if there is no picture to show; the dialog still opens.
  shown->SetImageTexture(texture);
  shown->Show();
}

void OpenWordCheckDialogGimmick::Judge(engine::Ref<WordCheckDialog> dialog, const OptionMasterData::Info& entry,
                                       const std::string& typed) {
  // A wrong word also undoes an earlier right one.
  const bool correct = IsCorrect(typed, entry.data.correct);
  // The switch changes at once, while the feedback loads on its own and is not waited for.
  switches_->SetSwitchState(tag_, correct);
  ShowFeedback(std::move(dialog), correct ? entry.data.feedback.ok : entry.data.feedback.ng, correct).Forget();
}

// The feedback is taken by value because the coroutine runs on after Judge has returned, when a
// reference to its entry could dangle.
engine::Task<void> OpenWordCheckDialogGimmick::ShowFeedback(engine::Ref<WordCheckDialog> wordDialog,
                                                            OptionMasterData::Feedback::Data feedback,
                                                            bool closeWithIt) {
  auto load = Dialogs().LoadDialogAsync<CustomizableCommonDialog>(nullptr, DestroyToken());
  CustomizableCommonDialog* dialog = co_await load;
  if (!dialog) co_return;
  engine::Ref<CustomizableCommonDialog> dialogRef(dialog);
  dialog->SetEnabledCancelButton(false);
  dialog->SetRawTitle(feedback.title);
  dialog->SetRawMessage(feedback.message);
  auto icon = LoadTexture(feedback.image_url);
  std::shared_ptr<engine::Texture2D> texture = co_await icon;
  dialog = dialogRef.Get();
  WordCheckDialog* word = wordDialog.Get();
  // The icon needs both dialogs, one to show it and one to own it. If either has gone, it is
  // destroyed here.
  if (!dialog || !word) {
    if (texture) texture->Destroy();
    co_return;
  }
  // The word check owns the icon: it is closed after the feedback, never before.
  word->KeepTexture(texture);
  dialog->SetIconTexture(texture);
  dialog->SetOkButtonText(feedback.button_text);
  // The feedback closes itself on its decision.
  dialog->OnDecidedAsObservable()
      .Subscribe([dialogRef](bool) {
        if (CustomizableCommonDialog* d = dialogRef.Get()) d->Close();
      })
      .AddTo(dialog);
  // Only a right word ties the two dialogs together; after a wrong one the word check stays open
  // for another try.
  if (closeWithIt) {
    dialog->OnClosedAsObservable()
        .Subscribe([wordDialog](Dialog*) {
          if (WordCheckDialog* w = wordDialog.Get()) w->Close();
        })
        .AddTo(word);
  }
  // Comes last, so the icon, the button text and the subscriptions are in place before a button
  // can be pressed.
  dialog->Show();
}

// Gives null if there is no area or the address resolves to nothing. A malformed address is caught
// here, so it costs the picture and not the whole dialog.
engine::Task<std::shared_ptr<engine::Texture2D>> OpenWordCheckDialogGimmick::LoadTexture(std::string url) {
  if (!areaMasterData_) co_return nullptr;
  std::optional<std::string> resolved;
  try {
    resolved = areaMasterData_->TryResolveRelative_AbsolutePath(url);
  } catch (const engine::FormatException& e) {
    // An image that cannot be resolved leaves the image area as it is.
    engine::Debug::LogWarning("WordCheckDialog: image {} not shown: {}", url, e.what());
    co_return nullptr;
  }
  if (!resolved || resolved->empty()) co_return nullptr;
  auto load = nft_->CreateTexture2DAsync(*resolved, DestroyToken());
  co_return co_await load;
}

}  // namespace hv
