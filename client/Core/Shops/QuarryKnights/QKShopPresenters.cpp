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

std::string Localized(std::string_view key) { return ServiceLocator::Get<ILocalizationService>()->GetLocalizedValue(key); }
DialogService& Dialogs() { return *ServiceLocator::Get<DialogService>(); }
QKUserDataService& User() { return *ServiceLocator::Get<QKUserDataService>(); }
void Tap() {
  if (auto* av = ServiceLocator::TryGet<AVPlayerService>()) av->Tap();
}
// The names the server sends are localisation keys; without the service they show as sent.
std::string NameText(const std::string& key) {
  auto* texts = ServiceLocator::TryGet<ILocalizationService>();
  return texts ? texts->GetLocalizedValue(key) : key;
}
std::int64_t ServerNowMs() {
  const auto* clock = ServiceLocator::TryGet<IUnixtimeService>();
  return clock ? clock->UnixtimeMsecOnServer() : 0;
}

}  // namespace

/* SHARED DIALOGS */

namespace qk_shop_dialogs {

engine::Task<void> ShowPurchaseCompleteDialog(engine::CancellationToken ct) {
  auto load = Dialogs().LoadDialogAsync<CustomizableCommonDialog>(nullptr, std::move(ct));
  CustomizableCommonDialog* dialog = co_await load;
  if (dialog == nullptr) co_return;
  dialog->SetIconType(CustomizableCommonDialog::IconType::Success);
  dialog->SetRawTitle(Localized("K-MYHD"));
  dialog->SetRawMessage(Localized("K-QS6X"));
  dialog->SetEnabledCancelButton(false);
  engine::Ref<CustomizableCommonDialog> ref(dialog);
  dialog->OnDecidedAsObservable()
      .Subscribe([ref](bool) {
        if (auto* d = ref.Get()) d->Close();
      })
      .AddTo(dialog);
  dialog->Show();
}

engine::Task<void> ShowFailedDialog(std::string title, engine::CancellationToken ct) {
  auto load = Dialogs().LoadDialogAsync<MessageDialogJP>(nullptr, std::move(ct));
  MessageDialogJP* dialog = co_await load;
  if (dialog == nullptr) co_return;
  dialog->SetRawTitle(title);
  dialog->SetRawMessage(std::string());
  dialog->Show();
}

}  // namespace qk_shop_dialogs

/* EMOTE SHOP */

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
  view->SetTextSource(NameText);
  if (auto* preview = preview_.Get()) preview->SetServerClock(ServerNowMs);
  view->SetActiveLoadingImage(true);
  model_ = QKEmoteModel();
  view->SetWalletText(User().Gems().Value());
  try {
    auto dressing = SetPreviewSkin();
    co_await dressing;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    // Without the player's look the shop still sells.
    engine::Debug::LogWarning("emote shop: preview skin failed: {}", e.what());
  }
  view->OnCellSelected()
      .Subscribe([this](const std::shared_ptr<QKEmoteCellData>& cell) {
        OnSelectCell(cell->emote).Forget();
        Tap();
      })
      .AddTo(this);
  view->OnPurchaseButtonClicked()
      .Subscribe([this](engine::Unit) {
        // Nothing selected (an empty lineup): nothing to buy.
        if (model_.SelectedData) OnClickPurchaseButton(*model_.SelectedData).Forget();
      })
      .AddTo(this);
  auto listing = ServiceLocator::Get<QKPaymentService>()->GetShopEmoteList(ct);
  const proto::ShopEmoteListResponse lineup = co_await listing;
  view->ShowLineup(lineup);
  if (lineup.emotes_size() > 0) {
    auto waiting = engine::WaitUntil([this] { return isCellSelectable_; }, ct);
    co_await waiting;
    auto selecting = OnSelectCell(lineup.emotes(0));
    co_await selecting;
  }
  view->SetActiveLoadingImage(false);
}

engine::Task<void> QKEmotePresenter::OnSelectCell(proto::ShopEmote emote) {
  if (!isCellSelectable_) co_return;
  isCellSelectable_ = false;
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
  const std::string skin = ServiceLocator::Get<AvatarRepository>()->CurrentSkin();
  auto dressing = customize->RequestUpdateSkin(skin, nullptr, true);
  co_await dressing;
}

engine::Task<void> QKEmotePresenter::PlayPreviewEmote(std::string emoteId) {
  EmoteData emote;
  emote.id = emoteId;
  emote.counter = emoteCounter_++;
  SyncPlayerAnimationData record(PlayerAnimationType::Emote, ServerNowMs() - 10'000, engine::RecordJson::ToJson(emote));
  record.tms -= 3'000;
  auto* preview = preview_.Get();
  if (preview == nullptr) co_return;
  auto replaying = preview->OnReceivedDataAsync(record.type, record.tms, record);
  co_await replaying;
}

engine::Task<void> QKEmotePresenter::OnClickPurchaseButton(proto::ShopEmote data) {
  Tap();
  auto load = Dialogs().LoadDialogAsync<QKShopConfirmDialog>(nullptr, DestroyToken());
  QKShopConfirmDialog* dialog = co_await load;
  if (dialog == nullptr) co_return;
  engine::Ref<QKEmotePresenter> self(this);
  dialog->OnDecidedAsObservable()
      .Subscribe([self, data](bool buy) {
        if (auto* p = self.Get(); p && buy) p->Purchase(data).Forget();
      })
      .AddTo(dialog);
  dialog->ShowEmote(data, User().Gems().Value() >= data.price() || data.price() == 0);
}

engine::Task<void> QKEmotePresenter::Purchase(proto::ShopEmote data) {
  const engine::CancellationToken ct = DestroyToken();
  const std::int32_t before = User().Gems().Value();
  // Held here: what the purchase changes outside the shop outlives the shop.
  const engine::Ref<EmoteCellControllerBase> emotes = emoteCellControllerBase_;
  // Not cancelled with the shop: a paid emote must reach the emote list.
  auto buying = ServiceLocator::Get<QKPaymentService>()->PurchaseShopEmote(data.emoteid());
  const proto::ShopEmotePurchaseResponse reply = co_await buying;
  if (!reply.success()) co_return;
  if (auto* list = emotes.Get()) {
    list->AddEmoteData(data.emoteid(), std::nullopt);
    list->ForceReload();
  }
  User().SetGems(reply.remaininggem());
  if (ct.IsCancellationRequested()) co_return;  // closed: its view is gone
  if (reply.purchasedemote().type() == "emote") {
    data.set_ispurchased(true);
    if (auto* view = view_.Get()) view->SetPurchased();
  }
  auto listing = ServiceLocator::Get<QKPaymentService>()->GetShopEmoteList(ct);
  const proto::ShopEmoteListResponse lineup = co_await listing;
  if (auto* view = view_.Get()) view->ShowLineup(lineup);
  OnSelectCell(data).Forget();
  qk_shop_dialogs::ShowPurchaseCompleteDialog(ct).Forget();
  auto waiting = engine::Delay(500, ct);
  co_await waiting;
  PlayWalletAnimation(before, User().Gems().Value()).Forget();
}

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
  if (auto* view = view_.Get()) view->SetWalletText(currentAmount);
}

/* WORKER SHOP */

bool QKWorkerShopPresenter::CanPurchase(const proto::ShopWorker& worker, std::int32_t gems) {
  return CurrencyTypeExtensions::ToCurrencyType(worker.currency()) == CurrencyType::Gem && gems > worker.price();
}

void QKWorkerShopPresenter::OnStart() { StartAsync().Forget(); }

engine::Task<void> QKWorkerShopPresenter::StartAsync() {
  const engine::CancellationToken ct = DestroyToken();
  auto* view = view_.Get();
  if (view == nullptr) co_return;
  view->SetTextSource(NameText);
  view->SetActiveLoadingImage(true);
  view->SetWalletText(User().Gems().Value());
  view->onInfoButtonClicked().Subscribe([this](QKWorkerShopCell*) { ShowInfoDialog().Forget(); }).AddTo(this);
  view->onPurchaseButtonClicked()
      .Subscribe([this](QKWorkerShopCell* cell) { OnPurchaseButtonClicked(engine::Ref<QKWorkerShopCell>(cell)).Forget(); })
      .AddTo(this);
  auto listing = ServiceLocator::Get<QKPaymentService>()->GetShopWorkerList(ct);
  const proto::ShopWorkerListResponse lineup = co_await listing;
  view->ShowLineup(lineup);
  view->SetActiveLoadingImage(false);
}

engine::Task<void> QKWorkerShopPresenter::ShowInfoDialog() {
  auto load = Dialogs().LoadDialogAsync<ShopDescriptionDialog>(nullptr, DestroyToken());
  ShopDescriptionDialog* dialog = co_await load;
  if (dialog != nullptr) dialog->Show(Localized("K-N1YJ"), Localized("K-P69S"), false);
}

engine::Task<void> QKWorkerShopPresenter::OnPurchaseButtonClicked(engine::Ref<QKWorkerShopCell> cell) {
  if (isDrawing_ || !cell) co_return;
  isDrawing_ = true;
  if (auto* loading = cell->GetLoadingImage()) loading->SetActiveLoadingImage(true);
  auto release = [this, cell] {
    isDrawing_ = false;
    if (auto* c = cell.Get(); c && c->GetLoadingImage()) c->GetLoadingImage()->SetActiveLoadingImage(false);
  };
  QKShopConfirmDialog* dialog = nullptr;
  try {
    auto load = Dialogs().LoadDialogAsync<QKShopConfirmDialog>(nullptr, DestroyToken());
    dialog = co_await load;
  } catch (...) {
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
  dialog->OnClosedAsObservable().Subscribe([release](Dialog*) { release(); }).AddTo(this);
  dialog->Show(worker.name(), CurrencyTypeExtensions::ToCurrencyType(worker.currency()), worker.price(),
               CanPurchase(worker, User().Gems().Value()));
}

engine::Task<void> QKWorkerShopPresenter::Purchase(engine::Ref<QKWorkerShopCell> cell, std::string workerId) {
  const engine::CancellationToken ct = DestroyToken();
  auto buying = ServiceLocator::Get<QKPaymentService>()->PurchaseWorkerAsync(workerId);
  const proto::ShopWorkerPurchaseResponse reply = co_await buying;
  if (!reply.success()) {
    if (!ct.IsCancellationRequested()) qk_shop_dialogs::ShowFailedDialog(reply.note(), ct).Forget();
    co_return;
  }
  // The balances are the game's: set also when the shop has closed meanwhile.
  User().SetGems(reply.remaininggem());
  User().SetWorker(User().Worker().Value().first + 1, reply.currentworkers());
  if (ct.IsCancellationRequested()) co_return;
  if (auto* c = cell.Get()) {
    if (reply.has_purchasedworker()) c->SetData(reply.purchasedworker());
    c->ReloadData();
  }
  if (auto* view = view_.Get()) view->SetWalletText(reply.remaininggem());
  auto showing = qk_shop_dialogs::ShowPurchaseCompleteDialog(ct);
  co_await showing;
}

/* GACHA */

void QKGachaPresenter::OnStart() { StartAsync().Forget(); }

engine::Task<void> QKGachaPresenter::StartAsync() {
  const engine::CancellationToken ct = DestroyToken();
  auto* view = view_.Get();
  if (view == nullptr) co_return;
  view->SetTextSource(NameText);
  view->SetActiveLoadingImage(true);
  view->SetWalletText(User().Gems().Value());
  view->OnInfoButtonClicked().Subscribe([this](QKGachaCell* cell) { OnInfoButtonClicked(cell); }).AddTo(this);
  view->OnPurchaseButtonClicked()
      .Subscribe([this](QKGachaCell* cell) { OnPurchaseButtonClicked(engine::Ref<QKGachaCell>(cell)).Forget(); })
      .AddTo(this);
  auto listing = ServiceLocator::Get<QKGachaService>()->GetGachaTypeListAsync(ct);
  const proto::GachaListResponse lineup = co_await listing;
  view->ShowLineup(lineup);
  view->SetActiveLoadingImage(false);
}

void QKGachaPresenter::OnInfoButtonClicked(QKGachaCell* cell) {
  const auto system = AreaInformationService::LatestSystemInfo();
  if (cell == nullptr || system == nullptr || !system->has_domains()) return;
  const auto address = GachaDetailAddress(system->domains().web(), cell->CurrentInfo.gachaid());
  if (!address) {
    engine::Debug::LogWarning("gacha: the web domain is no web address; no detail page");
    return;
  }
  ServiceLocator::Get<IWebViewManager>()->OpenFullScreenWebView(*address, DestroyToken(), 1800, 940);
}

engine::Task<void> QKGachaPresenter::OnPurchaseButtonClicked(engine::Ref<QKGachaCell> cell) {
  if (isDrawing_ || !cell) co_return;
  isDrawing_ = true;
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
  const proto::GachaInfo info = cell->CurrentInfo;
  const CurrencyType kind = CurrencyTypeExtensions::ToCurrencyType(info.currency());
  if (kind == CurrencyType::Gem && User().Gems().Value() < info.cost()) {
    cell->ShowNoGemView().Forget();
    co_return;
  }
  if (auto* loading = cell->GetLoadingImage()) loading->SetActiveLoadingImage(true);
  if (kind == CurrencyType::Ads) {
    auto watching = ServiceLocator::Get<WatchAdsService>()->WatchAds(proto::GACHA_FREE, ct);
    const bool watched = co_await watching;
    if (!watched) co_return;
  }
  auto drawing = ServiceLocator::Get<QKGachaService>()->DrawGachaAsync(info.gachaid());
  const proto::GachaExecuteResponse reply = co_await drawing;
  if (!reply.success()) {
    auto failing = ShowRewardClaimFailedDialog(Localized(reply.note()));
    co_await failing;
    co_return;
  }
  // The balance and the assets are the game's: taken also when the screen has closed.
  User().SetGems(reply.remaininggem());
  for (const auto& prize : reply.prizebox().prizeitems()) ServiceLocator::Get<UserAssetService>()->AddPrizeItem(prize);
  if (ct.IsCancellationRequested()) co_return;
  if (kind == CurrencyType::Ads && cell && cell->CurrentInfo.has_adstatus()) {
    auto* status = cell->CurrentInfo.mutable_adstatus();
    status->set_remainingcount(status->remainingcount() - 1);
    cell->ReloadData();
  }
  if (auto* view = view_.Get()) view->SetWalletText(reply.remaininggem());
  auto* rewards = ServiceLocator::Get<RewardService>();
  rewards->ShowPrizeDisplay(reply.prizebox());
  // A box the display finishes at once has cleared the flag already: nothing to wait for.
  if (rewards->IsPrizeShowing()) {
    auto waiting = rewards->WaitForPrizeDisplayCompletion(ct);
    co_await waiting;
  }
}

engine::Task<void> QKGachaPresenter::ShowRewardClaimFailedDialog(std::string message) {
  auto showing = qk_shop_dialogs::ShowFailedDialog(std::move(message), DestroyToken());
  co_await showing;
}

/* PRESENT BOX OPENER */

engine::Task<void> QKPresentBoxPresenter::OpenPresentBoxDialog() {
  auto load = Dialogs().LoadDialogAsync<PresentBoxDialog>(nullptr, {});
  PresentBoxDialog* dialog = co_await load;
  if (dialog != nullptr) dialog->Show();
}

}  // namespace hv
