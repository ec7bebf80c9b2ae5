/*
 * Drives the shop screens: the emote, worker and gacha presenters each start a coroutine that
 * prepares the view, subscribes to its buttons and then asks the server for the lineup. Emotes and
 * workers are bought through a confirm dialog, while a gacha tap leads straight to the draw.
 * Balances come from the server's reply and are not calculated here. A screen can close during a
 * wait, so views and cells are held in Refs and looked up again, and services needed after a
 * purchase request are copied to locals first. Construct must run before OnStart, as the required
 * services are used without a check.
 */
#include "Core/Shops/QuarryKnights/QKShopPresenters.h"

#include "Core/Shops/QuarryKnights/GachaDetailAddress.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Constants/CurrencyType.h"
#include "Core/UI/Emote/EmoteCellController.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/Ads/WatchAdsService.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/QuarryKnights/QKPaymentService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Shops/Shop/ShopView.h"
#include "Core/Services/QuarryKnights/UserAssetService.h"
#include "Core/Services/Reward/RewardService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/Services/Widgets/MessageDialogJP.h"
#include "Core/Shops/Present/PresentBoxView.h"
#include "Core/QuarryKnights/Widgets/QKShopConfirmDialog.h"
#include "Core/QuarryKnights/Widgets/ShopDescriptionDialog.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Data/RecordJson.h"
#include "engine/Scene/SceneManager.h"

#include <cmath>

namespace hv {

namespace {

// The names the server sends are localisation keys; without the service they show as sent.
QKTextSource NameTexts(ILocalizationService* texts) {
  // The lambda holds the bare service pointer and no presenter, so the view can keep it without
  // tying itself to this object.
  return [texts](const std::string& key) { return texts ? texts->GetLocalizedValue(key) : key; };
}

}  // namespace

/* SHARED DIALOGS */

namespace qk_shop_dialogs {

engine::Task<void> ShowPurchaseCompleteDialog(DialogService* dialogs, ILocalizationService* texts,
                                              engine::CancellationToken ct) {
  auto load = dialogs->LoadDialogAsync<CustomizableCommonDialog>(nullptr, std::move(ct));
  CustomizableCommonDialog* dialog = co_await load;
  if (dialog == nullptr) co_return;
  dialog->SetIconType(CustomizableCommonDialog::IconType::Success);
  dialog->SetRawTitle(texts ? texts->GetLocalizedValue("K-MYHD") : "K-MYHD");
  dialog->SetRawMessage(texts ? texts->GetLocalizedValue("K-QS6X") : "K-QS6X");
  // With cancel switched off the dialog has nothing to choose, so the handler below closes it
  // whatever the decision's value is.
  dialog->SetEnabledCancelButton(false);
  // The handler holds a Ref and not the pointer, so a decision that arrives after the dialog is
  // destroyed does nothing.
  engine::Ref<CustomizableCommonDialog> ref(dialog);
  dialog->OnDecidedAsObservable()
      .Subscribe([ref](bool) {
        if (auto* d = ref.Get()) d->Close();
      })
      .AddTo(dialog);
  dialog->Show();
}

engine::Task<void> ShowFailedDialog(DialogService* dialogs, std::string title, engine::CancellationToken ct) {
  auto load = dialogs->LoadDialogAsync<MessageDialogJP>(nullptr, std::move(ct));
  MessageDialogJP* dialog = co_await load;
  if (dialog == nullptr) co_return;
  // The text goes into the title and the message is blanked, so a server note shows as the
  // heading.
  dialog->SetRawTitle(title);
  dialog->SetRawMessage(std::string());
  dialog->Show();
}

}  // namespace qk_shop_dialogs

/* EMOTE SHOP */

void QKEmotePresenter::Construct(DialogService* dialogs, QKUserDataService* user, QKPaymentService* payment,
                                 AvatarRepository* avatars, ILocalizationService* texts, IUnixtimeService* clock,
                                 AVPlayerService* av, UserRepositorySlot* users) {
  dialogs_ = dialogs;
  user_ = user;
  payment_ = payment;
  avatars_ = avatars;
  texts_ = texts;
  clock_ = clock;
  av_ = av;
  users_ = users;
}

// May be called before OnStart to hand in a particular emote list; OnStart searches the scene only
// when none is set.
void QKEmotePresenter::Constructor(EmoteCellControllerBase* emoteCellControllerBase) {
  emoteCellControllerBase_ = emoteCellControllerBase;
}

void QKEmotePresenter::OnStart() {
  // The in-world emote list of the scene the shop opens in, when it has one.
  if (!emoteCellControllerBase_) {
    Constructor(engine::SceneManager::Instance().FindFirstObjectByType<EmoteCellControllerBase>(true));
  }
  StartAsync().Forget();
}

engine::Task<void> QKEmotePresenter::StartAsync() {
  const engine::CancellationToken ct = DestroyToken();
  auto* view = view_.Get();
  if (view == nullptr) co_return;
  view->SetTextSource(NameTexts(texts_));
  if (auto* preview = preview_.Get()) {
    IUnixtimeService* clock = clock_;
    // Captures the clock service alone, so the preview can ask for the time without reaching back
    // into the presenter. The clock is read at each call, not once here.
    preview->SetServerClock([clock]() -> std::int64_t { return clock ? clock->UnixtimeMsecOnServer() : 0; });
  }
  view->SetActiveLoadingImage(true);
  model_ = QKEmoteModel();
  view->SetWalletText(user_->Gems().Value());
  try {
    // Awaited before the lineup is requested, so the first emote plays on an avatar that is
    // already dressed, unless dressing failed.
    auto dressing = SetPreviewSkin();
    co_await dressing;
  } catch (const engine::OperationCanceledException&) {
    // Cancellation means that the shop is closing. It must not be taken for a failed skin, or the
    // setup would go on with a screen that is going away.
    throw;
  } catch (const std::exception& e) {
    // Without the player's look the shop still sells.
    engine::Debug::LogWarning("emote shop: preview skin failed: {}", e.what());
  }
  view->OnCellSelected()
      .Subscribe([this](const std::shared_ptr<QKEmoteCellData>& cell) {
        OnSelectCell(cell->emote).Forget();
        if (av_) av_->Tap();
      })
      .AddTo(this);
  view->OnPurchaseButtonClicked()
      .Subscribe([this](engine::Unit) {
        // Nothing selected (an empty lineup): nothing to buy.
        if (model_.SelectedData) OnClickPurchaseButton(*model_.SelectedData).Forget();
      })
      .AddTo(this);
  auto listing = payment_->GetShopEmoteList(ct);
  const proto::ShopEmoteListResponse lineup = co_await listing;
  view->ShowLineup(lineup);
  if (lineup.emotes_size() > 0) {
    // OnSelectCell returns at once while another selection holds the lock, so without this wait
    // the first emote could be dropped silently.
    auto waiting = engine::WaitUntil([this] { return isCellSelectable_; }, ct);
    co_await waiting;
    auto selecting = OnSelectCell(lineup.emotes(0));
    co_await selecting;
  }
  view->SetActiveLoadingImage(false);
}

// Taps that come while a preview is being started are dropped, not queued. The emote is taken by
// value because the lineup it came from may be replaced during the wait.
engine::Task<void> QKEmotePresenter::OnSelectCell(proto::ShopEmote emote) {
  if (!isCellSelectable_) co_return;
  isCellSelectable_ = false;
  // Recorded before the preview is tried, so the purchase button acts on this emote even if its
  // preview fails.
  model_.SelectedData = emote;
  if (auto* view = view_.Get()) view->SetSelected(emote);
  try {
    auto playing = PlayPreviewEmote(emote.emoteid());
    co_await playing;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    // A failed preview releases the lock: the next tap selects again.
    engine::Debug::LogWarning("emote shop: preview of '{}' failed: {}", emote.emoteid(), e.what());
  }
  isCellSelectable_ = true;
}

engine::Task<void> QKEmotePresenter::SetPreviewSkin() {
  auto* preview = preview_.Get();
  OnlinePlayerCustomize* customize = preview ? preview->Customize() : nullptr;
  if (customize == nullptr) co_return;
  // Kept in a local so that the comparison after the wait is made with the skin that was
  // requested, even if the current skin has changed since.
  const std::string skin = avatars_->CurrentSkin();
  auto dressing = customize->RequestUpdateSkin(skin, nullptr, true);
  co_await dressing;
  // The user's own cubes on the voxel base skin; any other skin wears none.
  if (skin != ShopView::VoxelBaseSkin) co_return;
  if (auto* again = preview_.Get() ? preview_.Get()->Customize() : nullptr) ApplyStoredCubes(*again, users_);
}

// Previews an emote by building an animation record and passing it to the preview avatar as if it
// were received data.
engine::Task<void> QKEmotePresenter::PlayPreviewEmote(std::string emoteId) {
  EmoteData emote;
  emote.id = emoteId;
  // Each playback gets its own number, 0, 1, 2 and so on, so that playing the same emote twice
  // yields two different records.
  emote.counter = emoteCounter_++;
  const std::int64_t now = clock_ ? clock_->UnixtimeMsecOnServer() : 0;
  SyncPlayerAnimationData record(PlayerAnimationType::Emote, now - 10'000, engine::RecordJson::ToJson(emote));
  // The time passed to the constructor lies 10 seconds behind the server clock, and the record's
  // stamp is moved back 3 seconds more.
  record.tms -= 3'000;
  auto* preview = preview_.Get();
  if (preview == nullptr) co_return;
  auto replaying = preview->OnReceivedDataAsync(record.type, record.tms, record);
  co_await replaying;
}

// Works on its own copy of the emote, so selecting another cell while the dialog loads does not
// change what is bought.
engine::Task<void> QKEmotePresenter::OnClickPurchaseButton(proto::ShopEmote data) {
  if (av_) av_->Tap();
  auto load = dialogs_->LoadDialogAsync<QKShopConfirmDialog>(nullptr, DestroyToken());
  QKShopConfirmDialog* dialog = co_await load;
  if (dialog == nullptr) co_return;
  // The dialog can outlast the shop, so the presenter is reached through a Ref when the decision
  // comes.
  engine::Ref<QKEmotePresenter> self(this);
  dialog->OnDecidedAsObservable()
      .Subscribe([self, data](bool buy) {
        if (auto* p = self.Get(); p && buy) p->Purchase(data).Forget();
      })
      .AddTo(dialog);
  // A balance equal to the price is enough here: at a price of 100, 100 gems pass and 99 do not.
  // The balance is read after the dialog has loaded, so it is current when shown.
  dialog->ShowEmote(data, user_->Gems().Value() >= data.price() || data.price() == 0);
}

engine::Task<void> QKEmotePresenter::Purchase(proto::ShopEmote data) {
  const engine::CancellationToken ct = DestroyToken();
  // Held here: what the purchase changes outside the shop outlives the shop (the
  // services are the app's and outlive it too).
  QKUserDataService* user = user_;
  // Read before the request, because SetGems below overwrites the balance and the wallet animation
  // needs the old amount to start from.
  const std::int32_t before = user->Gems().Value();
  const engine::Ref<EmoteCellControllerBase> emotes = emoteCellControllerBase_;
  // Not cancelled with the shop: a paid emote must reach the emote list.
  auto buying = payment_->PurchaseShopEmote(data.emoteid());
  const proto::ShopEmotePurchaseResponse reply = co_await buying;
  if (!reply.success()) co_return;
  if (auto* list = emotes.Get()) {
    list->AddEmoteData(data.emoteid(), std::nullopt);
    list->ForceReload();
  }
  user->SetGems(reply.remaininggem());
  if (ct.IsCancellationRequested()) co_return;  // closed: its view is gone
  if (reply.purchasedemote().type() == "emote") {
    // Marks the local copy, which OnSelectCell below stores as the selection, so the selected data
    // carries the purchase.
    data.set_ispurchased(true);
    if (auto* view = view_.Get()) view->SetPurchased();
  }
  auto listing = payment_->GetShopEmoteList(ct);
  const proto::ShopEmoteListResponse lineup = co_await listing;
  if (auto* view = view_.Get()) view->ShowLineup(lineup);
  // Comes after ShowLineup so that the selection is applied to the new lineup and not to the old
  // one.
  OnSelectCell(data).Forget();
  // Not awaited: the wallet starts to count half a second later without waiting for the dialog to
  // load.
  qk_shop_dialogs::ShowPurchaseCompleteDialog(dialogs_, texts_, ct).Forget();
  auto waiting = engine::Delay(500, ct);
  co_await waiting;
  PlayWalletAnimation(before, user_->Gems().Value()).Forget();
}

// Counts the wallet linearly from the old to the new amount in about one second. From 500 to 380,
// a quarter of the way gives 500 - 120 * 0.25 = 470. The same formula serves a rising balance.
engine::Task<void> QKEmotePresenter::PlayWalletAnimation(std::int32_t prevAmount, std::int32_t currentAmount) {
  const engine::CancellationToken ct = DestroyToken();
  double elapsed = 0;
  while (elapsed < 1.0) {
    if (auto* view = view_.Get()) {
      view->SetWalletText(static_cast<std::int32_t>(std::lround(prevAmount + (currentAmount - prevAmount) * elapsed)));
    }
    auto frame = engine::NextFrame(ct);
    co_await frame;
    elapsed += engine::Time::deltaTime();
  }
  // The loop ends at the first frame past one second, without drawing the end value, so the exact
  // amount is written here.
  if (auto* view = view_.Get()) view->SetWalletText(currentAmount);
}

/* WORKER SHOP */

bool QKWorkerShopPresenter::CanPurchase(const proto::ShopWorker& worker, std::int32_t gems) {
  // At a price of 50, 50 gems are refused and 51 accepted. A price in any other currency is
  // refused whatever the balance is.
  return CurrencyTypeExtensions::ToCurrencyType(worker.currency()) == CurrencyType::Gem && gems > worker.price();
}

void QKWorkerShopPresenter::Construct(DialogService* dialogs, QKUserDataService* user, QKPaymentService* payment,
                                      ILocalizationService* texts) {
  dialogs_ = dialogs;
  user_ = user;
  payment_ = payment;
  texts_ = texts;
}

void QKWorkerShopPresenter::OnStart() { StartAsync().Forget(); }

engine::Task<void> QKWorkerShopPresenter::StartAsync() {
  const engine::CancellationToken ct = DestroyToken();
  auto* view = view_.Get();
  if (view == nullptr) co_return;
  view->SetTextSource(NameTexts(texts_));
  view->SetActiveLoadingImage(true);
  view->SetWalletText(user_->Gems().Value());
  // The cell is ignored, as the description is the same for the whole shop.
  view->onInfoButtonClicked().Subscribe([this](QKWorkerShopCell*) { ShowInfoDialog().Forget(); }).AddTo(this);
  view->onPurchaseButtonClicked()
      .Subscribe([this](QKWorkerShopCell* cell) { OnPurchaseButtonClicked(engine::Ref<QKWorkerShopCell>(cell)).Forget(); })
      .AddTo(this);
  auto listing = payment_->GetShopWorkerList(ct);
  const proto::ShopWorkerListResponse lineup = co_await listing;
  view->ShowLineup(lineup);
  view->SetActiveLoadingImage(false);
}

engine::Task<void> QKWorkerShopPresenter::ShowInfoDialog() {
  auto load = dialogs_->LoadDialogAsync<ShopDescriptionDialog>(nullptr, DestroyToken());
  ShopDescriptionDialog* dialog = co_await load;
  if (dialog != nullptr) dialog->Show(texts_->GetLocalizedValue("K-N1YJ"), texts_->GetLocalizedValue("K-P69S"), false);
}

engine::Task<void> QKWorkerShopPresenter::OnPurchaseButtonClicked(engine::Ref<QKWorkerShopCell> cell) {
  // The flag set here is given back by release: when the loading throws, when no dialog comes, or
  // when the dialog closes.
  if (isDrawing_ || !cell) co_return;
  isDrawing_ = true;
  if (auto* loading = cell->GetLoadingImage()) loading->SetActiveLoadingImage(true);
  auto release = [this, cell] {
    isDrawing_ = false;
    if (auto* c = cell.Get(); c && c->GetLoadingImage()) c->GetLoadingImage()->SetActiveLoadingImage(false);
  };
  QKShopConfirmDialog* dialog = nullptr;
  try {
    auto load = dialogs_->LoadDialogAsync<QKShopConfirmDialog>(nullptr, DestroyToken());
    dialog = co_await load;
  } catch (...) {
    // A cancelled load passes through here as well. The error goes on to the caller once the flag
    // and the spinner are reset.
    release();
    throw;
  }
  if (dialog == nullptr) {
    release();
    co_return;
  }
  const proto::ShopWorker worker = cell->CurrentInfo;
  engine::Ref<QKWorkerShopPresenter> self(this);
  dialog->OnDecidedAsObservable()
      .Subscribe([self, cell, id = worker.workerid()](bool buy) {
        if (auto* p = self.Get(); p && buy) p->Purchase(cell, id).Forget();
      })
      .AddTo(dialog);
  // Bound to the presenter and not to the dialog, because release writes to the presenter's own
  // flag and must not run after it is gone.
  dialog->OnClosedAsObservable().Subscribe([release](Dialog*) { release(); }).AddTo(this);
  dialog->Show(worker.name(), CurrencyTypeExtensions::ToCurrencyType(worker.currency()), worker.price(),
               CanPurchase(worker, user_->Gems().Value()));
}

engine::Task<void> QKWorkerShopPresenter::Purchase(engine::Ref<QKWorkerShopCell> cell, std::string workerId) {
  const engine::CancellationToken ct = DestroyToken();
  // Copied before the wait, since the presenter may be destroyed by the time the reply arrives and
  // its members are then out of reach.
  QKUserDataService* user = user_;
  DialogService* dialogs = dialogs_;
  ILocalizationService* texts = texts_;
  // No token is passed, so closing the shop does not cancel a purchase that has been sent.
  auto buying = payment_->PurchaseWorkerAsync(workerId);
  const proto::ShopWorkerPurchaseResponse reply = co_await buying;
  if (!reply.success()) {
    if (!ct.IsCancellationRequested()) qk_shop_dialogs::ShowFailedDialog(dialogs, reply.note(), ct).Forget();
    co_return;
  }
  // The balances are the game's: set also when the shop has closed meanwhile.
  user->SetGems(reply.remaininggem());
  // The first number is counted up by one here, while the second is taken from the reply.
  user->SetWorker(user->Worker().Value().first + 1, reply.currentworkers());
  if (ct.IsCancellationRequested()) co_return;
  if (auto* c = cell.Get()) {
    // The reply may come without worker data; the cell then reloads with what it already has.
    if (reply.has_purchasedworker()) c->SetData(reply.purchasedworker());
    c->ReloadData();
  }
  if (auto* view = view_.Get()) view->SetWalletText(reply.remaininggem());
  auto showing = qk_shop_dialogs::ShowPurchaseCompleteDialog(dialogs, texts, ct);
  co_await showing;
}

/* GACHA */

void QKGachaPresenter::Construct(DialogService* dialogs, QKUserDataService* user, QKGachaService* gacha,
                                 ILocalizationService* texts, IWebViewManager* webViews, WatchAdsService* ads,
                                 UserAssetService* assets, RewardService* rewards) {
  dialogs_ = dialogs;
  user_ = user;
  gacha_ = gacha;
  texts_ = texts;
  webViews_ = webViews;
  ads_ = ads;
  assets_ = assets;
  rewards_ = rewards;
}

void QKGachaPresenter::OnStart() { StartAsync().Forget(); }

engine::Task<void> QKGachaPresenter::StartAsync() {
  const engine::CancellationToken ct = DestroyToken();
  auto* view = view_.Get();
  if (view == nullptr) co_return;
  view->SetTextSource(NameTexts(texts_));
  view->SetActiveLoadingImage(true);
  view->SetWalletText(user_->Gems().Value());
  view->OnInfoButtonClicked().Subscribe([this](QKGachaCell* cell) { OnInfoButtonClicked(cell); }).AddTo(this);
  view->OnPurchaseButtonClicked()
      .Subscribe([this](QKGachaCell* cell) { OnPurchaseButtonClicked(engine::Ref<QKGachaCell>(cell)).Forget(); })
      .AddTo(this);
  auto listing = gacha_->GetGachaTypeListAsync(ct);
  const proto::GachaListResponse lineup = co_await listing;
  view->ShowLineup(lineup);
  view->SetActiveLoadingImage(false);
}

void QKGachaPresenter::OnInfoButtonClicked(QKGachaCell* cell) {
  const auto system = AreaInformationService::LatestSystemInfo();
  // Without system information or domains there is no page to open, so the tap has no effect.
  if (cell == nullptr || system == nullptr || !system->has_domains()) return;
  const auto address = GachaDetailAddress(system->domains().web(), cell->CurrentInfo.gachaid());
  if (!address) {
    engine::Debug::LogWarning("gacha: the web domain is no web address; no detail page");
    return;
  }
  webViews_->OpenFullScreenWebView(*address, DestroyToken(), 1800, 940);
}

// Holds the busy flag around the whole of Draw, from the advertisement to the end of the prize
// display, so a tap on another cell is ignored during that time too.
engine::Task<void> QKGachaPresenter::OnPurchaseButtonClicked(engine::Ref<QKGachaCell> cell) {
  if (isDrawing_ || !cell) co_return;
  isDrawing_ = true;
  // The error is kept until the flag and spinner are reset, which gives success, early return and
  // failure one common way out.
  std::exception_ptr failure;
  try {
    auto drawing = Draw(cell);
    co_await drawing;
  } catch (...) {
    failure = std::current_exception();
  }
  isDrawing_ = false;
  if (auto* c = cell.Get(); c && c->GetLoadingImage()) c->GetLoadingImage()->SetActiveLoadingImage(false);
  if (failure) std::rethrow_exception(failure);
}

engine::Task<void> QKGachaPresenter::Draw(engine::Ref<QKGachaCell> cell) {
  const engine::CancellationToken ct = DestroyToken();
  // A copy, because the cell may get other data or disappear during the waits, and the draw must
  // use the id and currency that were tapped.
  const proto::GachaInfo info = cell->CurrentInfo;
  const CurrencyType kind = CurrencyTypeExtensions::ToCurrencyType(info.currency());
  // The app's services outlive the screen: the prizes are taken also when it has closed.
  QKUserDataService* user = user_;
  UserAssetService* assets = assets_;
  ILocalizationService* texts = texts_;
  // Checked before the spinner and before the server is asked. A balance equal to the cost is
  // enough: at a cost of 300, 300 gems go on and 299 show the notice.
  if (kind == CurrencyType::Gem && user->Gems().Value() < info.cost()) {
    cell->ShowNoGemView().Forget();
    co_return;
  }
  if (auto* loading = cell->GetLoadingImage()) loading->SetActiveLoadingImage(true);
  if (kind == CurrencyType::Ads) {
    auto watching = ads_->WatchAds(proto::GACHA_FREE, ct);
    const bool watched = co_await watching;
    // An advertisement that was not watched ends the draw before the server hears of it.
    if (!watched) co_return;
  }
  // Sent without a token, unlike the advertisement above: once requested, the draw runs on even if
  // the screen closes.
  auto drawing = gacha_->DrawGachaAsync(info.gachaid());
  const proto::GachaExecuteResponse reply = co_await drawing;
  if (!reply.success()) {
    auto failing = ShowRewardClaimFailedDialog(texts->GetLocalizedValue(reply.note()));
    co_await failing;
    co_return;
  }
  // The balance and the assets are the game's: taken also when the screen has closed.
  user->SetGems(reply.remaininggem());
  // Added before the display starts, so the assets do not depend on the player seeing the prizes
  // through.
  for (const auto& prize : reply.prizebox().prizeitems()) assets->AddPrizeItem(prize);
  if (ct.IsCancellationRequested()) co_return;
  // The lineup is not requested again, so the cell's own count is lowered: 3 remaining become 2.
  // The presence test comes first because mutable_adstatus would create an empty status where
  // there was none.
  if (kind == CurrencyType::Ads && cell && cell->CurrentInfo.has_adstatus()) {
    auto* status = cell->CurrentInfo.mutable_adstatus();
    status->set_remainingcount(status->remainingcount() - 1);
    cell->ReloadData();
  }
  if (auto* view = view_.Get()) view->SetWalletText(reply.remaininggem());
  RewardService* rewards = rewards_;
  rewards->ShowPrizeDisplay(reply.prizebox());
  // A box the display finishes at once has cleared the flag already: nothing to wait for.
  if (rewards->IsPrizeShowing()) {
    auto waiting = rewards->WaitForPrizeDisplayCompletion(ct);
    co_await waiting;
  }
}

// Returns once the dialog is shown, not when it is closed, so the busy flag is released while the
// message is still up.
engine::Task<void> QKGachaPresenter::ShowRewardClaimFailedDialog(std::string message) {
  auto showing = qk_shop_dialogs::ShowFailedDialog(dialogs_, std::move(message), DestroyToken());
  co_await showing;
}

/* PRESENT BOX OPENER */

engine::Task<void> QKPresentBoxPresenter::OpenPresentBoxDialog(DialogService* dialogs) {
  // Runs with an empty token, as this opener is no scene object and has no lifetime of its own to
  // cancel with.
  auto load = dialogs->LoadDialogAsync<PresentBoxDialog>(nullptr, {});
  PresentBoxDialog* dialog = co_await load;
  if (dialog != nullptr) dialog->Show();
}

}  // namespace hv
