/*
 * Runs the shop screen from loading the catalogue to applying what was bought. Start hands the
 * view its services and StartAsync fetches the catalogue, subscribes to the view and opens the
 * first tab; selecting a tab selects its first item, and selecting an item previews it. Two flags,
 * isTabSelectable_ and isCellSelectable_, keep selections from overlapping. Purchases and ad
 * rewards update the balance and the model, redraw the lineup and select the item again. Because
 * the shop can close during any wait, coroutines copy alive_ and token_ beforehand and consult
 * them before touching members.
 */
#include "Core/Shops/Shop/ShopPresenter.h"

#include "AV/IVibrationService.h"
#include "Base/ServiceLocator.h"
#include "Core/Records/Constants/CurrencyType.h"
#include "Core/UI/Emote/EmoteCellController.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/Ads/WatchAdsService.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Shops/Shop/ShopCellSource.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/QuarryKnights/QKPaymentService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Shops/Shop/ShopLineupService.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/QuarryKnights/Widgets/ShopDescriptionDialog.h"
#include "Core/Shops/Shop/ShopCustomize/ShopCustomizeDialog.h"
#include "Core/Shops/Shop/ShopDialogs.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Text/Unicode.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace hv {

// A null `scene` gives empty Refs; the emote list and the local avatar are optional, and their
// users test for null.
ShopPresenter::ShopPresenter(ShopModel* model, ShopView* view, ShopSceneParts* scene, ShopDialog* dialog,
                             DialogService* dialogs, ILocalizationService* texts, QKUserDataService* user,
                             AvatarRepository* avatars, QKPaymentService* payment, ShopLineupService* lineup,
                             WatchAdsService* ads, AVPlayerService* av, IVibrationService* vibration,
                             IUnixtimeService* clock, AvatarThumbnailService* thumbnails,
                             EmoteResourceService* emotes, LanguageService* language, UserRepositorySlot* users)
    : shopModel_(model),
      services_{dialogs, texts, user, avatars, payment, lineup, ads, av, vibration, clock,
                ShopCellSource::Services{avatars, thumbnails, emotes, texts, language}},
      users_(users),
      shopView_(view),
      emoteCellControllerBase_(scene ? scene->emoteCellControllerBase : engine::Ref<EmoteCellControllerBase>()),
      localPlayerCustomize_(scene ? scene->localPlayerCustomize : engine::Ref<LocalPlayerCustomize>()),
      shopDialog_(dialog) {}

void ShopPresenter::Start() {
  if (auto* view = shopView_.Get()) {
    // The token ends with the view, so closing the shop cancels the waits that use it. Without a
    // view, StartAsync returns before fetching anything.
    token_ = view->DestroyToken();
    view->SetCellSource(std::make_shared<ShopCellSource>(services_.cells));
    IUnixtimeService* clock = services_.clock;
    // Captures the clock itself and not `this`, so the view may ask for the time without relying
    // on the presenter. With no clock the time reads 0.
    view->SetServerClock([clock] { return clock ? clock->UnixtimeMsecOnServer() : std::int64_t{0}; });
    view->SetUsers(users_);
  }
  StartAsync().Forget();
}

void ShopPresenter::Tap() const {
  if (auto* av = services_.av) av->Tap();
}

std::string ShopPresenter::Localized(std::string_view key, const engine::FormatParameters& parameters) const {
  return services_.texts->GetLocalizedValue(key, parameters);
}

// Coroutines hold their own copy of the shared alive_ flag, so they can still read it after this
// object is gone. Clearing it is what tells them to stop using `this`.
void ShopPresenter::Dispose() {
  *alive_ = false;
  disposables_.Dispose();
  restart_.Dispose();
}

// Runs at the start and again through RestartAsync each time the view is enabled again.
engine::Task<void> ShopPresenter::StartAsync() {
  const engine::CancellationToken ct = token_;
  auto* view = shopView_.Get();
  if (view == nullptr) co_return;
  // Renewed before the fetch: Setup fails when the server gives no catalogue, and the subscription
  // made here lets the next enabling try again. It is kept apart from disposables_, which
  // RestartAsync empties.
  restart_.Clear();
  view->OnEnabledAgain().Subscribe([this](engine::Unit) { RestartAsync().Forget(); }).AddTo(restart_);
  // Stays empty when the scene has no emote list; Setup then marks no emote as owned.
  std::optional<std::vector<std::string>> ids;
  if (auto* emotes = emoteCellControllerBase_.Get()) {
    if (const auto* usable = emotes->GetUsableEmoteDataList()) {
      ids.emplace();
      for (const auto& emote : *usable) ids->push_back(emote.Id);
    }
  }
  auto setup = shopModel_->Setup(std::move(ids), ct);
  co_await setup;
  ct.ThrowIfCancellationRequested();
  view->Setup(Localized(ShopView::PurchasedKey));
  // A tab reads as a word of the user's language, not the lineup's type id.
  view->SetupTabs(shopModel_->LineupGroups(), [this](const std::string& type) {
    // Type "avatar" looks up "SHOP_TAB_AVATAR". When the result is empty or is the key itself
    // there is no translation, and the tab reads "Avatar".
    const std::string key = "SHOP_TAB_" + engine::Unicode::ToUpper(type);
    std::string text = Localized(key);
    if (!text.empty() && text != key) return text;
    text = type;
    // std::toupper is undefined for negative values, and a plain char can be negative for
    // non-ASCII bytes; hence the cast.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
  });
  // Subscribed after the catalogue and tabs are in place, so no tap is handled against an empty
  // shop.
  Subscribe();
  ShowFirstTab();
}

engine::Task<void> ShopPresenter::RestartAsync() {
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  if (auto* view = shopView_.Get()) view->SetActiveLoadingImage(true);
  // StartAsync subscribes afresh; with the earlier subscriptions left in, one tap would be handled
  // twice.
  disposables_.Clear();
  auto starting = StartAsync();
  co_await starting;
  if (!*alive || ct.IsCancellationRequested()) co_return;
  if (auto* view = shopView_.Get()) view->SetActiveLoadingImage(false);
}

// Expects a living view, which it dereferences unchecked: StartAsync calls it right after its
// cancellation check. Handlers that start a coroutine pass the item by value, because the cell's
// data may be replaced while the coroutine waits.
void ShopPresenter::Subscribe() {
  ShopView& view = *shopView_;
  view.OnTabSelected()
      .Subscribe([this](int index) {
        OnSelectTab(index).Forget();
        Tap();
      })
      .AddTo(disposables_);
  view.OnCellSelected()
      .Subscribe([this](const ShopCellDataPtr& cell) {
        OnSelectCell(cell->itemData).Forget();
        Tap();
      })
      .AddTo(disposables_);
  view.OnPurchaseButtonClicked()
      .Subscribe([this](engine::Unit) {
        // The main purchase button acts on the selected item and does nothing before the first
        // selection; the button in a cell acts on that cell's own item.
        if (shopModel_->SelectedItemData) OnClickPurchaseButton(*shopModel_->SelectedItemData).Forget();
      })
      .AddTo(disposables_);
  view.OnCellPurchaseButtonClicked()
      .Subscribe([this](const ShopCellDataPtr& cell) { OnClickPurchaseButton(cell->itemData).Forget(); })
      .AddTo(disposables_);
  view.OnCustomizeButtonClicked().Subscribe([this](engine::Unit) { ShowCustomizeDialog(); }).AddTo(disposables_);
  view.OnInfoButtonClicked()
      .Subscribe([this](engine::Unit) {
        if (shopModel_->SelectedItemData) OnInfoButtonClicked(*shopModel_->SelectedItemData);
      })
      .AddTo(disposables_);
  view.OnCellInfoButtonClicked()
      .Subscribe([this](const ShopCellDataPtr& cell) { OnInfoButtonClicked(cell->itemData); })
      .AddTo(disposables_);
  view.OnCoinDescriptionButtonClicked()
      .Subscribe([this](engine::Unit) { ShowCoinDescriptionDialog().Forget(); })
      .AddTo(disposables_);
  // A home cell's item id is the type of the tab it leads to, so it can be handed to OpenTab as it
  // is.
  view.OnHomeCellClicked().Subscribe([this](const ShopCellDataPtr& cell) { OpenTab(cell->itemData.id); }).AddTo(disposables_);
  view.OnBackButtonClicked().Subscribe([this](engine::Unit) { OpenTab("home"); }).AddTo(disposables_);
}

// Opens the tab whose type the dialog was given as FirstTabType. If no group has that type, no tab
// is selected.
void ShopPresenter::ShowFirstTab() {
  const auto& groups = shopModel_->LineupGroups();
  auto* dialog = shopDialog_.Get();
  if (groups.empty() || dialog == nullptr) return;
  const std::string& first = dialog->FirstTabType;
  const auto found = std::find_if(groups.begin(), groups.end(), [&](const ShopLineupGroup& g) { return g.info.type == first; });
  if (found == groups.end()) return;
  // The distance from the start is the tab's index, since tabs and groups share one order: a match
  // in the third group gives 2.
  const int index = static_cast<int>(found - groups.begin());
  shopView_->SetupTabButtons(groups[0], index);
  if (!first.empty()) OnSelectTab(index).Forget();
}

// The tap sounds just when the tab exists; an unknown type is ignored silently.
void ShopPresenter::OpenTab(const std::string& type) {
  const auto& groups = shopModel_->LineupGroups();
  const auto found = std::find_if(groups.begin(), groups.end(), [&](const ShopLineupGroup& g) { return g.info.type == type; });
  if (found == groups.end()) return;
  OnSelectTab(static_cast<int>(found - groups.begin())).Forget();
  Tap();
}

// Shows one tab and previews its first item. A tap that comes while another tab is opening waits
// for it and is not dropped, unlike a tap on a cell.
engine::Task<void> ShopPresenter::OnSelectTab(int index) {
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  auto waitTab = engine::WaitUntil([this] { return isTabSelectable_; }, ct);
  co_await waitTab;
  // Tested after the wait, because a restart may have brought a shorter catalogue in the meantime.
  if (index < 0 || index >= static_cast<int>(shopModel_->LineupGroups().size())) co_return;
  isTabSelectable_ = false;
  // Done before the group is copied below: owned items go last, so the first item, which gets
  // selected, is one the player lacks if the tab has any.
  shopModel_->SortPurchasedItems();
  // The index was checked above and this marks a tab as selected, so SelectedTab cannot be null on
  // the next step.
  shopModel_->SelectedTabIndex(index);
  // A copy: the catalogue may be fetched again while this selection runs.
  const ShopLineupGroup group = *shopModel_->SelectedTab();
  ShopView& view = *shopView_;
  view.MarkTab(index);
  view.ShowLineup(group);
  view.SetWalletText(services_.user->Gems().Value());
  view.SetAdsEditButtonVisible(group.info.type == ShopLineupGroupInfo::Type::WorldAds);
  view.SetCoinDescriptionVisible(group.info.ISOCurrencyCode == "JPY");
  view.StartPreviewLoading();
  view.SetPreviewVisible(false);
  try {
    auto resetting = ResetPreview(ct);
    co_await resetting;
  } catch (const engine::OperationCanceledException&) {
    // Cancellation leaves the method at once, without reopening the tab flag, and is not logged as
    // a failed reset.
    throw;
  } catch (const std::exception& e) {
    // The player's own look could not be put back; the tab still opens.
    engine::Debug::LogWarning("shop: preview reset failed: {}", e.what());
  }
  if (!*alive || ct.IsCancellationRequested()) co_return;
  if (!group.items.empty()) {
    // OnSelectCell returns at once while another cell is being previewed, so without this wait the
    // tab could open with its first item unselected.
    auto waitCell = engine::WaitUntil([this] { return isCellSelectable_; }, ct);
    co_await waitCell;
    auto selecting = OnSelectCell(group.items[0]);
    co_await selecting;
    if (!*alive || ct.IsCancellationRequested()) co_return;
  }
  // Shown after the first item's preview has ended, so the undressing and dressing in between stay
  // hidden.
  if (auto* v = shopView_.Get()) {
    v->EndPreviewLoading();
    v->SetPreviewVisible(true);
  }
  // Reached by an empty tab too; without it later tab selections would wait forever.
  isTabSelectable_ = true;
}

// Selects an item and previews it. A call made while another preview runs is dropped, so quick
// taps on several cells do not queue up.
engine::Task<void> ShopPresenter::OnSelectCell(ShopItemData itemData) {
  if (!isCellSelectable_) co_return;
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  isCellSelectable_ = false;
  // Set before the preview starts, so the purchase and info buttons act on the new item even while
  // it is still loading.
  shopModel_->SelectedItemData = std::make_shared<ShopItemData>(itemData);
  // There is no selected tab until OnSelectTab has chosen one; the view needs the tab's display
  // type to know how to show the selection.
  if (const auto* tab = shopModel_->SelectedTab()) shopView_->SetSelected(tab->info.display_type, itemData);
  try {
    auto previewing = PreviewCell(itemData, ct);
    co_await previewing;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    // A failed try-on must not leave the shop unable to select again.
    engine::Debug::LogWarning("shop: preview of '{}' failed: {}", itemData.id, e.what());
    if (*alive && !ct.IsCancellationRequested()) {
      // PreviewCell may have failed between starting and ending the loading display, so it is
      // ended here, provided the shop is still open.
      if (auto* v = shopView_.Get()) v->EndPreviewLoading();
    }
  }
  if (!*alive || ct.IsCancellationRequested()) co_return;
  // Also reached after a failed preview, which was logged above; a cancelled one leaves the flag
  // closed.
  isCellSelectable_ = true;
}

// Applies one item to the preview according to its type. An avatar or item without an official
// address changes nothing, and neither do types with nothing to wear or play, such as gems and
// coins.
engine::Task<void> ShopPresenter::PreviewCell(ShopItemData itemData, engine::CancellationToken ct) {
  auto alive = alive_;
  AvatarRepository* avatars = services_.avatars;
  if (itemData.type == ShopItemData::Type::Avatar) {
    const auto address = avatars->TryGetOfficialAvatarAddress(itemData.id);
    if (!address) co_return;
    shopView_->StartPreviewLoading();
    auto dressing = shopView_->SetPreviewSkin(*address);
    co_await dressing;
    if (!*alive || ct.IsCancellationRequested()) co_return;
    shopView_->EndPreviewLoading();
  } else if (itemData.type == ShopItemData::Type::Item) {
    const auto address = avatars->TryGetOfficialAvatarAddress(itemData.id);
    if (!address) co_return;
    // The last tried item is taken off unless the player really wears it. Wearing hat H, trying H
    // and then choosing a scarf leaves H on; a tried hat the player does not wear is removed.
    if (const auto tried = shopModel_->TryingOnItemData(); tried && !CheckIsEquippingItem(tried->address)) {
      auto removing = shopView_->RemovePreviewItem(tried->address);
      co_await removing;
      if (!*alive || ct.IsCancellationRequested()) co_return;
    }
    // This replaces TryingOnItemData with the new item, which is why the earlier one had to be
    // taken off first.
    auto building = shopModel_->GetItemEquipData(*address, ct);
    std::shared_ptr<ItemEquipData> data = co_await building;
    if (!*alive || ct.IsCancellationRequested()) co_return;
    auto equipping = shopView_->SetPreviewItem(data, ct);
    co_await equipping;
  } else if (itemData.type == ShopItemData::Type::Emote) {
    auto playing = shopView_->PlayPreviewEmote(itemData.id);
    co_await playing;
  }
}

// Compares addresses alone, so an item counts as worn whatever its placement.
bool ShopPresenter::CheckIsEquippingItem(const std::string& itemAddress) const {
  const auto worn = services_.avatars->CurrentEquipItems();
  return std::any_of(worn.begin(), worn.end(), [&](const ItemEquipData& item) { return item.address == itemAddress; });
}

// Puts the player's skin and items back on the preview and stops its emote. After each of the
// first waits alive_ is tested before the token: a disposed presenter returns quietly, while a
// cancelled token throws, which ends the callers as well.
engine::Task<void> ShopPresenter::ResetPreview(engine::CancellationToken ct) {
  auto alive = alive_;
  AvatarRepository* avatars = services_.avatars;
  auto dressing = shopView_->SetPreviewSkin(avatars->CurrentSkin());
  co_await dressing;
  if (!*alive) co_return;
  ct.ThrowIfCancellationRequested();
  // Taken off before the worn items go on. If it is also one of those, the loop below puts it back
  // with the player's own placement.
  if (const auto tried = shopModel_->TryingOnItemData()) {
    auto removing = shopView_->RemovePreviewItem(tried->address);
    co_await removing;
    if (!*alive) co_return;
    ct.ThrowIfCancellationRequested();
  }
  for (const ItemEquipData& item : avatars->CurrentEquipItems()) {
    if (item.address.empty()) continue;
    // Each item is copied for the preview and awaited before the next one, so closing the shop
    // stops the dressing between two items.
    auto equipping = shopView_->SetPreviewItem(std::make_shared<ItemEquipData>(item), ct);
    co_await equipping;
    if (!*alive) co_return;
    ct.ThrowIfCancellationRequested();
  }
  auto stopping = shopView_->StopPreviewEmote();
  co_await stopping;
}

void ShopPresenter::ShowCustomizeDialog() {
  Tap();
  // The dialog receives the same shared data the model holds and edits it in place, so the
  // placement made there is the one a purchase puts on.
  OpenCustomizeDialog(services_.dialogs, shopView_, shopModel_->TryingOnItemData()).Forget();
}

// Needs no presenter, just the dialog service and the view, so the package dialog can open it too.
// Gives null when the view is gone before or after the load, or when the load gives no dialog.
engine::Task<ShopCustomizeDialog*> ShopPresenter::OpenCustomizeDialog(DialogService* dialogs,
                                                                     engine::Ref<ShopView> view,
                                                                     std::shared_ptr<ItemEquipData> itemEquipData) {
  if (!view) co_return nullptr;
  auto load = dialogs->LoadDialogAsync<ShopCustomizeDialog>(nullptr, view->DestroyToken());
  ShopCustomizeDialog* dialog = co_await load;
  if (dialog == nullptr || !view) co_return nullptr;
  view->ShowCustomizeDialog(*dialog, std::move(itemEquipData));
  co_return dialog;
}

engine::Task<void> ShopPresenter::OpenPackageDialog(DialogService* dialogs, engine::Ref<ShopView> view,
                                                    ShopItemData item) {
  if (!view) co_return;
  auto load = dialogs->LoadDialogAsync<ShopPackageDialog>(nullptr, view->DestroyToken());
  ShopPackageDialog* dialog = co_await load;
  // The view is tested again because it may have been destroyed while the dialog was loading.
  if (dialog != nullptr && view) view->ShowPackageDialog(*dialog, std::move(item));
}

// Hands its own copy of the item on, so the dialog's text and its later answer concern the item
// that was tapped, even if the selection changes.
void ShopPresenter::OnInfoButtonClicked(ShopItemData itemData) {
  Tap();
  ShowInfoDialog(std::move(itemData)).Forget();
}

engine::Task<void> ShopPresenter::ShowInfoDialog(ShopItemData itemData) {
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  auto load = services_.dialogs->LoadDialogAsync<ShopDescriptionDialog>(nullptr, ct);
  ShopDescriptionDialog* dialog = co_await load;
  if (dialog == nullptr || !*alive) co_return;
  // The last argument is true for campaigns. A true answer from the dialog, handled below, opens
  // the package's contents.
  dialog->Show(itemData.GetTotal(), GetLocalizedDescriptionWithVariables(itemData),
               itemData.type == ShopItemData::Type::Campaign);
  dialog->OnDecidedAsObservable()
      .Subscribe([this, itemData, alive](bool package) {
        // The dialog can outlive the presenter, so alive_ is tested before any member is touched.
        if (package && *alive) OpenPackageDialog(services_.dialogs, shopView_, itemData).Forget();
      })
      .AddTo(dialog);
}

// Gives a text for two cases: gems obtained through ads, with their paid, bonus and total amounts
// filled in, and coins that carry an ad status. Everything else gets an empty description.
std::string ShopPresenter::GetLocalizedDescriptionWithVariables(const ShopItemData& itemData) const {
  if (itemData.type == ShopItemData::Type::Gem && itemData.gem_info &&
      CurrencyTypeExtensions::ToCurrencyType(itemData.currency) == CurrencyType::Ads) {
    return Localized("K-FD3P", {{"paid", itemData.gem_info->paid},
                                {"bonus", itemData.gem_info->bonus},
                                {"total", itemData.gem_info->total}});
  }
  if (itemData.type == ShopItemData::Type::Coin && itemData.ad_status) return Localized("K-WB1V");
  return {};
}

// Asks the server for the wallet and shows the gems split by where they came from. The total is
// the server's own figure, not a sum made here.
engine::Task<void> ShopPresenter::ShowCoinDescriptionDialog() {
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  // Read before the waits: the presenter may be gone after them.
  ILocalizationService* texts = services_.texts;
  DialogService* dialogs = services_.dialogs;
  if (auto* vibration = services_.vibration) vibration->Vibrate(VibrationType::Selection);
  auto fetching = services_.payment->GetWalletAsync(ct);
  const proto::WalletBalanceGetResponse reply = co_await fetching;
  ct.ThrowIfCancellationRequested();
  const auto& w = reply.wallet();
  const std::string message = texts->GetLocalizedValue("K-NU2W", {{"gemFree", w.gemfree()},
                                                                  {"gemIos", w.gemios()},
                                                                  {"gemAndroid", w.gemandroid()},
                                                                  {"gemWeb", w.gemweb()},
                                                                  {"total", w.gem()}});
  auto load = dialogs->LoadDialogAsync<ShopDescriptionDialog>(nullptr, ct);
  ShopDescriptionDialog* dialog = co_await load;
  if (dialog == nullptr || !*alive) co_return;
  dialog->Show(texts->GetLocalizedValue("K-Q8WZ"), message, false);
}

/* PURCHASES */

ShopItemData* ShopPresenter::FindItem(const std::string& id) {
  for (ShopLineupGroup& group : shopModel_->MutableLineupGroups()) {
    for (ShopItemData& item : group.items) {
      // Points into the model's catalogue, so writing through it changes what the lineup shows.
      // Valid until the groups are replaced or sorted, so it must not be kept across a wait. An id
      // listed in several tabs gives the first entry.
      if (item.id == id) return &item;
    }
  }
  return nullptr;
}

// The currency decides the way: items paid with ads lead to the advertisement dialog, everything
// else to the purchase confirmation.
engine::Task<void> ShopPresenter::OnClickPurchaseButton(ShopItemData data) {
  Tap();
  if (CurrencyTypeExtensions::ToCurrencyType(data.currency) == CurrencyType::Ads) {
    auto showing = ShowWatchAdsDialog(std::move(data));
    co_await showing;
  } else {
    auto showing = ShowPurchaseConfirmDialog(std::move(data));
    co_await showing;
  }
}

// Nothing is bought until the dialog answers. The item is captured by value, so the purchase
// concerns what was shown, whatever is selected by then.
engine::Task<void> ShopPresenter::ShowPurchaseConfirmDialog(ShopItemData data) {
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  auto load = services_.dialogs->LoadDialogAsync<ShopConfirmDialog>(nullptr, ct);
  ShopConfirmDialog* dialog = co_await load;
  if (dialog == nullptr || !*alive) co_return;
  dialog->OnDecidedAsObservable()
      .Subscribe([this, data, alive](bool purchase) {
        if (!*alive) return;
        if (purchase) {
          Purchase(data).Forget();
        } else {
          // A negative answer leads to the gem tab, where the player can get more.
          OpenTab(std::string(ShopLineupGroupInfo::Type::Gem));
        }
      })
      .AddTo(dialog);
  // The gem balance decides, whatever the item's currency; the server checks again. A
  // paid pack is paid at the store, not in gems: it is always offered.
  const bool paidPack = CurrencyTypeExtensions::ToCurrencyType(data.currency) == CurrencyType::IAP;
  // With 120 gems, a price of 100 passes and 150 does not. A store pack passes even with 0 gems,
  // as does a price of 0.
  const bool canPay = paidPack || services_.user->Gems().Value() >= data.price || data.price == 0;
  dialog->Show(data, canPay);
}

// Settles with the server, applies the result to the player's data, and after that refreshes the
// shop if it is still open. The two halves are kept apart on purpose: the first uses locals alone,
// so it is valid after the presenter is gone.
engine::Task<void> ShopPresenter::Purchase(ShopItemData data) {
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  const int tab = shopModel_->SelectedTabIndex();
  // What the purchase changes outside the shop, held here: the shop may close meanwhile.
  QKUserDataService* user = services_.user;
  AvatarRepository* avatars = services_.avatars;
  // Read before SetGems below, as the starting value for the wallet count.
  const std::int32_t before = user->Gems().Value();
  const engine::Ref<EmoteCellControllerBase> emotes = emoteCellControllerBase_;
  const engine::Ref<LocalPlayerCustomize> local = localPlayerCustomize_;
  // Keeps the placement made up to now alive: trying on something else during the wait replaces
  // the model's pointer, not this one.
  const std::shared_ptr<ItemEquipData> tryingOn = shopModel_->TryingOnItemData();
  // Settled by the server, which checks the price, the balance and what is owned; not
  // cancelled with the shop, so that what was paid for is applied.
  const bool paidPack = CurrencyTypeExtensions::ToCurrencyType(data.currency) == CurrencyType::IAP;
  auto settling = paidPack ? services_.lineup->PurchasePackAsync(data.id) : services_.lineup->PurchaseAsync(data.id);
  const proto::ShopItemPurchaseResponse reply = co_await settling;
  if (!reply.success()) co_return;  // the note has been shown
  // The remaining balance comes from the server; subtracting the price here could differ from it.
  user->SetGems(reply.remaininggem());
  ApplyPurchasedItem(*avatars, data, tryingOn, emotes.Get(), local.Get());
  if (data.includes) {
    for (const ShopItemData& included : *data.includes) {
      // Contents of a package become usable but are not put on: there is no local avatar and no
      // try-on data to wear them with.
      ApplyPurchasedItem(*avatars, included, nullptr, emotes.Get(), nullptr);
    }
  }
  if (!*alive || ct.IsCancellationRequested()) co_return;  // the shop has closed: its views are gone
  const bool owned = data.type == ShopItemData::Type::Avatar || data.type == ShopItemData::Type::Item ||
                     data.type == ShopItemData::Type::Emote;
  if (owned) {
    // Two copies need the mark: this one is selected again below, and the catalogue's entry is
    // what the lineup is drawn from.
    data.IsPurchased = true;
    if (ShopItemData* stored = FindItem(data.id)) stored->IsPurchased = true;
    shopView_->SetPurchased();
  }
  // A package's contents can be listed in other tabs as well, so the whole catalogue is marked
  // again and not one entry.
  if (data.includes) shopModel_->CheckPurchasedItems();
  if (tab >= 0 && tab < static_cast<int>(shopModel_->LineupGroups().size())) {
    // Drawn after the marks are set, so the bought item appears as owned at once.
    shopView_->ShowLineup(shopModel_->LineupGroups()[static_cast<std::size_t>(tab)]);
  }
  // Selects the item again with its new state. If a preview is still running, this call is dropped
  // like any other cell selection.
  OnSelectCell(data).Forget();
  ShowPurchaseCompleteDialog().Forget();
  auto waiting = engine::Delay(500, ct);
  co_await waiting;
  // The end value is read after the delay, so a balance that changed meanwhile is the one counted
  // to.
  PlayWalletAnimation(before, user->Gems().Value()).Forget();
}

// Three slots exist, 0 to 2. No items gives 0; A, empty, C gives 1; A and B give 2, the next
// position past the end; A, B, C gives none.
std::optional<int> ShopPresenter::FreeItemSlot(const std::vector<ItemEquipData>& worn) {
  for (int i = 0; i <= 2; ++i) {
    if (i >= static_cast<int>(worn.size())) return static_cast<int>(worn.size());
    if (worn[static_cast<std::size_t>(i)].address.empty()) return i;
  }
  return std::nullopt;
}

// Gives the player one bought thing. It is static and takes what it changes as arguments, so
// Purchase can call it after the shop has closed. A null `local` means nothing is put on.
void ShopPresenter::ApplyPurchasedItem(AvatarRepository& avatarRepository, const ShopItemData& data,
                                       const std::shared_ptr<ItemEquipData>& tryingOn, EmoteCellControllerBase* emotes,
                                       LocalPlayerCustomize* local) {
  AvatarRepository* avatars = &avatarRepository;
  const AvatarInfo info;
  if (data.type == ShopItemData::Type::Avatar) {
    const auto address = avatars->TryGetOfficialAvatarAddress(data.id);
    if (!address) return;
    if (!data.is_available) {
      // Bought but not available: recorded as owned and unusable, and therefore not put on.
      avatars->SetUnusableAvatar(AvatarType::Skin, *address, info);
      return;
    }
    avatars->SetUsableAvatar(AvatarType::Skin, *address, info);
    // A bought skin is worn straight away, replacing the current one.
    if (local != nullptr) local->RequestUpdateSkin(*address, nullptr).Forget();
  } else if (data.type == ShopItemData::Type::Item) {
    const auto address = avatars->TryGetOfficialAvatarAddress(data.id);
    if (!address) return;
    if (!data.is_available) {
      avatars->SetUnusableAvatar(AvatarType::Item, *address, info);
      return;
    }
    avatars->SetUsableAvatar(AvatarType::Item, *address, info);
    // Worn with the placement made in the try-on, when it is this item's.
    const auto slot = FreeItemSlot(avatars->CurrentEquipItems());
    // The try-on may be of another item: with A on the preview, buying B from its cell must not
    // equip A. B then becomes usable without being worn, and the same happens when the three slots
    // are full.
    if (slot && local != nullptr && tryingOn && tryingOn->address == *address) {
      local->RequestEquipItem(tryingOn, *slot).Forget();
    }
  } else if (data.type == ShopItemData::Type::Emote) {
    // An emote that is not available is left out of the list; there is no unusable state recorded
    // for it here.
    if (data.is_available && emotes != nullptr) {
      emotes->AddEmoteData(data.id, std::nullopt);
      // Reloaded after the emote is added, so an open emote list shows it.
      emotes->ForceReload();
    }
  }
}

// Tells the player the purchase succeeded. There is nothing to decide, so the cancel button is off
// and any answer closes the dialog.
engine::Task<void> ShopPresenter::ShowPurchaseCompleteDialog() {
  auto load = services_.dialogs->LoadDialogAsync<CustomizableCommonDialog>(nullptr, token_);
  CustomizableCommonDialog* dialog = co_await load;
  if (dialog == nullptr) co_return;
  dialog->SetIconType(CustomizableCommonDialog::IconType::Success);
  dialog->SetRawTitle(Localized("K-MYHD"));
  dialog->SetRawMessage(Localized("K-QS6X"));
  dialog->SetEnabledCancelButton(false);
  // The callback holds a Ref and not the raw pointer, so it does nothing if the dialog is already
  // gone.
  engine::Ref<CustomizableCommonDialog> ref(dialog);
  dialog->OnDecidedAsObservable()
      .Subscribe([ref](bool) {
        if (auto* d = ref.Get()) d->Close();
      })
      .AddTo(dialog);
  dialog->Show();
}

// Counts the wallet label from the old balance to the new over one second. From 500 to 380, the
// label reads 440 at half a second: 500 + (380 - 500) * 0.5. It works downwards for purchases and
// upwards for rewards.
engine::Task<void> ShopPresenter::PlayWalletAnimation(std::int32_t prevAmount, std::int32_t currentAmount) {
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  constexpr double kSeconds = 1.0;
  double elapsed = 0;
  while (elapsed < kSeconds) {
    if (!*alive) co_return;
    const double t = elapsed / kSeconds;
    if (auto* view = shopView_.Get()) {
      view->SetWalletText(static_cast<std::int32_t>(std::lround(prevAmount + (currentAmount - prevAmount) * t)));
    }
    auto frame = engine::NextFrame(ct);
    co_await frame;
    // Advances by real frame time, so the count takes about a second at any frame rate; one very
    // long frame ends the loop at once.
    elapsed += engine::Time::deltaTime();
  }
  if (!*alive) co_return;
  // The loop ends before t reaches 1, so the exact final amount has to be set here.
  if (auto* view = shopView_.Get()) view->SetWalletText(currentAmount);
}

// Asks before an advertisement is played. One subscription starts it if the shop is still open;
// the other closes the dialog on any answer, even when the presenter is gone.
engine::Task<void> ShopPresenter::ShowWatchAdsDialog(ShopItemData data) {
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  auto load = services_.dialogs->LoadDialogAsync<CustomizableCommonDialog>(nullptr, ct);
  CustomizableCommonDialog* dialog = co_await load;
  if (dialog == nullptr || !*alive) co_return;
  dialog->SetRawTitle(Localized("K-A6V6"));
  dialog->SetRawMessage(Localized("K-Q0SZ"));
  dialog->SetOkButtonText(Localized("K-TP2P"));
  dialog->SetIconType(CustomizableCommonDialog::IconType::Ad);
  dialog->SetEnabledCancelButton(false);
  engine::Ref<CustomizableCommonDialog> ref(dialog);
  dialog->OnDecidedAsObservable()
      .Subscribe([this, data, alive](bool ok) {
        if (ok && *alive) WatchAds(data).Forget();
      })
      .AddTo(dialog);
  dialog->OnDecidedAsObservable()
      .Subscribe([ref](bool) {
        if (auto* d = ref.Get()) d->Close();
      })
      .AddTo(dialog);
  dialog->Show();
}

engine::Task<void> ShopPresenter::WatchAds(ShopItemData data) {
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  // The reward is granted only against the reservation the flow makes with the server.
  auto watching = services_.ads->WatchAds(proto::GEM_FREE, ct);
  const bool watched = co_await watching;
  // An advertisement that was not watched to a reward ends here, with no claim made.
  if (watched && *alive) ReceiveAdReward(std::move(data)).Forget();
}

// Claims the gems of a watched advertisement, then redraws the tab and shows the reward. A refused
// claim changes nothing on the screen.
engine::Task<void> ShopPresenter::ReceiveAdReward(ShopItemData data) {
  const engine::CancellationToken ct = token_;
  auto alive = alive_;
  const int tab = shopModel_->SelectedTabIndex();
  QKUserDataService* user = services_.user;
  // ReceiveReward refreshes the balance, so the old one has to be read before it.
  const std::int32_t before = user->Gems().Value();
  auto claiming = shopModel_->ReceiveReward(data.id);
  const bool received = co_await claiming;
  if (!*alive) co_return;
  ct.ThrowIfCancellationRequested();
  if (!received) co_return;
  if (tab >= 0 && tab < static_cast<int>(shopModel_->LineupGroups().size())) {
    shopView_->ShowLineup(shopModel_->LineupGroups()[static_cast<std::size_t>(tab)]);
  }
  // The claim wrote the new remaining count into the catalogue, while `data` is a copy from before
  // it; selecting the old copy would show the old count.
  if (const ShopItemData* stored = FindItem(data.id)) data = *stored;
  OnSelectCell(data).Forget();
  // An item without gem details is shown as a reward of 0.
  const std::int32_t amount = data.gem_info ? data.gem_info->total : 0;
  auto showing = ShowAdReceiveRewardDialog(amount, [this, alive, before, user] {
    // Runs when the reward dialog goes away, so the count is visible and not hidden behind it. The
    // shop may have closed by then, hence the test.
    if (*alive) PlayWalletAnimation(before, user->Gems().Value()).Forget();
  });
  co_await showing;
}

// onComplete hangs on the dialog's destruction and not on a button, so it runs however the dialog
// is closed. If no dialog loads, it is not called.
engine::Task<void> ShopPresenter::ShowAdReceiveRewardDialog(std::int32_t amount, std::function<void()> onComplete) {
  auto load = services_.dialogs->LoadDialogAsync<ReceiveRewardDialog>(nullptr, token_);
  ReceiveRewardDialog* dialog = co_await load;
  if (dialog == nullptr) co_return;
  dialog->OnDestroyAsObservable()
      .Subscribe([onComplete](engine::Unit) {
        if (onComplete) onComplete();
      })
      .AddTo(dialog);
  dialog->Show(amount, CoinType::OvraCoin);
}

/* SCOPE */

void ShopLifetimeScope::Configure(engine::ScopeBuilder& builder) {
  // One model per shop scope. The package dialog resolves it from this scope, so both screens see
  // the same selection and try-on item.
  builder.Add<ShopModel>(engine::InstanceLifetime::Singleton);
  builder.AddComponentFound<ShopView>();
  builder.AddComponentFound<ShopDialog>();
  // The scene's emote list and local avatar, when it has them.
  auto& scenes = engine::SceneManager::Instance();
  // Wrapped in one object because either may be missing from the scene, and the presenter then
  // receives an empty Ref.
  auto parts = std::make_shared<ShopSceneParts>();
  parts->emoteCellControllerBase = scenes.FindFirstObjectByType<EmoteCellControllerBase>(true);
  parts->localPlayerCustomize = scenes.FindFirstObjectByType<LocalPlayerCustomize>(true);
  builder.AddInstance<ShopSceneParts>(parts);
  // As an entry point the presenter is started by the scope, with nobody having to resolve it
  // first.
  builder.AddEntryPoint<ShopPresenter>().AsSelf();
}

}  // namespace hv
