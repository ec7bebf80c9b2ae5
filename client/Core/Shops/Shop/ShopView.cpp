/*
 * Passes taps on the shop's lists, tabs and buttons on as streams, and paints what the listener
 * sends back through ShowLineup, SetSelected and MarkTab. OnCreate and OnStart read parts_ to hide
 * the back button and to wire the subscriptions, so SetParts has to run before them. The cell
 * source and the server clock are handed on to the lists and the avatar and also kept here, for
 * the tab header, late item names and emote stamps. Preview calls go either to the avatar's
 * customize component or, for emotes, to the avatar as time-stamped animation records.
 */
#include "Core/Shops/Shop/ShopView.h"

#include "Core/Records/Constants/CurrencyType.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Shops/Shop/ShopCustomize/ShopCustomizeDialog.h"
#include "Core/Shops/Shop/ShopDialogs.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Data/Proto/ProtoJson.h"
#include "engine/Data/RecordJson.h"
#include "engine/UI/ScrollView.h"

#include <google/protobuf/struct.pb.h>

#include <algorithm>

namespace hv {

/* TAB */

void ShopTab::SetParts(engine::Button* button, engine::Label* label, engine::Image* homeIcon,
                       engine::Image* background) {
  button_ = button;
  label_ = label;
  homeIcon_ = homeIcon;
  background_ = background;
}

// The name "Home", matched exactly, swaps the text for the icon. For any other name the text shows
// and the icon, if there is one, is hidden.
void ShopTab::Setup(const std::string& name) {
  const bool home = name == "Home";
  if (auto* label = label_.Get()) {
    label->SetText(name);
    label->object().SetActive(!home);
  }
  if (auto* icon = homeIcon_.Get()) icon->object().SetActive(home);
  Paint();
}

void ShopTab::SetToggleIsOn(bool isOn) {
  // Setting the state it already has publishes nothing, so listeners hear real changes only.
  if (isOn_ == isOn) return;
  isOn_ = isOn;
  Paint();
  changed_.OnNext(isOn);
}

void ShopTab::Mark(bool isOn) {
  isOn_ = isOn;
  Paint();
}

void ShopTab::OnStart() {
  // A tap publishes true without touching isOn_, so tapping the tab that is already on publishes
  // again. The look changes when the owner answers with Mark.
  if (auto* b = button_.Get()) b->onClick.AddListener([this] { changed_.OnNext(true); });
}

void ShopTab::Paint() {
  const engine::Color c = isOn_ ? onTextColor : offTextColor;
  if (auto* label = label_.Get()) label->SetColor(c);
  if (auto* icon = homeIcon_.Get()) icon->SetColor(c);
  if (auto* bg = background_.Get()) bg->SetColor(isOn_ ? dialog_templates::kButtonColor : engine::Color{0.9f, 0.9f, 0.9f, 1.f});
}

void UsePortraitCells(FitBodyToCanvas& fit, ShopListControllerBase& list, engine::SceneObject* portraitCell) {
  // The template the list was given first is its landscape one.
  engine::Ref<ShopListControllerBase> target(&list);
  // Both templates are held as Refs and looked up at each turn, because the subscription lasts as
  // long as `fit` and may outlive the list or a template.
  engine::Ref<engine::SceneObject> landscape(list.CellTemplate()), portrait(portraitCell);
  fit.OnTurned()
      .Subscribe([target, landscape, portrait](bool upright) {
        if (auto* l = target.Get()) l->UseCellTemplate(upright ? portrait.Get() : landscape.Get());
      })
      .AddTo(&fit);
}

/* VIEW */

void ShopView::SetParts(const Parts& parts) { parts_ = parts; }

void ShopView::OnCreate() {
  if (auto* back = parts_.backButton) back->object().SetActive(false);
}

void ShopView::OnStart() {
  if (auto* icon = parts_.iconStyle) {
    icon->OnCellSelected().Subscribe([this](const ShopCellDataPtr& d) { cellSelected_.OnNext(d); }).AddTo(this);
  }
  if (auto* list = parts_.listStyle) {
    list->OnCellSelected().Subscribe([this](const ShopCellDataPtr& d) { cellSelected_.OnNext(d); }).AddTo(this);
  }
  // A grid cell names the tab it opens.
  if (auto* grid = parts_.gridStyle) {
    // Grid taps get a stream of their own, because they open a tab, whereas icon and list taps
    // select an item for the preview.
    grid->OnCellSelected().Subscribe([this](const ShopCellDataPtr& d) { homeCell_.OnNext(d); }).AddTo(this);
  }
  if (auto* back = parts_.backButton) back->onClick.AddListener([this] { back_.OnNext(); });
  if (auto* b = parts_.purchaseButton) b->OnClickedButton().Subscribe([this](engine::Unit) { purchase_.OnNext(); }).AddTo(this);
  if (auto* b = parts_.customizeButton) b->onClick.AddListener([this] { customize_.OnNext(); });
  if (auto* b = parts_.infoButton) b->onClick.AddListener([this] { info_.OnNext(); });
  if (auto* b = parts_.coinDescriptionButton) b->onClick.AddListener([this] { coinDescription_.OnNext(); });
  if (auto* b = parts_.adsEditButton) b->onClick.AddListener([this] { adsEdit_.OnNext(); });
  // The lineup may have come before the view's first frame (a slow frame): it is shown.
  if (!isSetUp_) SetActiveLoadingImage(true);
  // Lists scroll far faster under a finger than their authored sensitivity.
  for (auto* scroll : object().GetComponentsInChildren<engine::ScrollView>()) {
    // This multiplies the present value, so it must run once per scroll view: a second pass would
    // make it 400 times the authored one.
    scroll->SetScrollSensitivity(scroll->scrollSensitivity() * 20.f);
  }
  // Cleared last, so an OnEnable that comes before the end of this method is not reported as a
  // return to the screen.
  isFirst_ = false;
}

void ShopView::OnEnable() {
  if (!isFirst_) enabledAgain_.OnNext();
}

engine::Observable<ShopCellDataPtr> ShopView::OnCellPurchaseButtonClicked() const {
  // Needs parts_.cellStyle to be set: there is no empty stream to fall back on. The same holds for
  // the info stream below.
  return parts_.cellStyle->OnPurchaseButtonClicked();
}

engine::Observable<ShopCellDataPtr> ShopView::OnCellInfoButtonClicked() const {
  return parts_.cellStyle->OnInfoButtonClicked();
}

void ShopView::Setup(const std::string& purchasedMessage) {
  if (auto* message = parts_.purchasedMessage) message->SetText(purchasedMessage);
  // Set as well as lowering the spinner, so that Setup and OnStart may come in either order: an
  // OnStart that runs later sees the flag and does not raise it again.
  isSetUp_ = true;
  SetActiveLoadingImage(false);
}

void ShopView::SetCellSource(std::shared_ptr<IShopCellSource> source) {
  // Kept as well as handed out, because SetupTabButtons and ShowNameAsync use it later. A header
  // cell built before this call keeps the source it was given then.
  cellSource_ = std::move(source);
  for (ShopListControllerBase* list : {static_cast<ShopListControllerBase*>(parts_.iconStyle),
                                       static_cast<ShopListControllerBase*>(parts_.listStyle),
                                       static_cast<ShopListControllerBase*>(parts_.cellStyle),
                                       static_cast<ShopListControllerBase*>(parts_.gridStyle)}) {
    if (list != nullptr) list->SetCellSource(cellSource_);
  }
}

void ShopView::SetServerClock(std::function<std::int64_t()> clock) {
  // Copied here first, since the next line moves the clock away. The view stamps emote records
  // with the same clock the avatar checks them against, so the two must not differ.
  serverClock_ = clock;
  if (auto* avatar = parts_.previewAvatar) avatar->SetServerClock(std::move(clock));
}

void ShopView::SetActiveLoadingImage(bool active) {
  if (auto* loading = parts_.loadingImage) loading->SetActiveLoadingImage(active);
}

// Rebuilds the bar from nothing. tabs_ and tabIndexes_ run in parallel: the second holds each
// tab's place in `groups`, which differs from its place in the bar once the home group is skipped.
// With groups home, A, B the bar has two tabs with indexes 1 and 2.
void ShopView::SetupTabs(const std::vector<ShopLineupGroup>& groups,
                         const std::function<std::string(const std::string& type)>& caption) {
  auto* bar = parts_.tabBar;
  if (bar == nullptr) return;
  for (auto& tab : tabs_) {
    if (auto* t = tab.Get()) engine::Destroy(&t->object());
  }
  tabs_.clear();
  tabIndexes_.clear();
  using namespace dialog_templates;
  float x = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].info.type == ShopLineupGroupInfo::Type::Home) continue;
    auto* button = MakeButton("Tab_" + groups[i].info.type, bar, {0, 0});
    Rect(&button->object()).SetAnchors({0, 0.5f}, {0, 0.5f});
    Rect(&button->object()).SetSizeDelta({150, 64});
    // x is the tab's left edge and 75 half its width of 150. Steps of 158 leave gaps of 8, so the
    // first tabs sit at 75, 233 and 391.
    Rect(&button->object()).SetAnchoredPosition({x + 75, 0});
    x += 158;
    auto* labelObject = MakeRect("Label", &button->object());
    Stretch(labelObject);
    auto* label = labelObject->AddComponent<engine::Label>();
    label->SetAlignment(engine::Alignment::MiddleCenter);
    label->SetFontSize(24);
    label->SetRaycastTarget(false);
    auto* tab = button->object().AddComponent<ShopTab>();
    tab->SetParts(button, label, nullptr, button->object().GetComponent<engine::Image>());
    tab->Setup(groups[i].info.type);
    // Has to follow Setup, which writes the raw type into the same label.
    if (caption) label->SetText(caption(groups[i].info.type));
    const int index = static_cast<int>(i);
    tab->OnToggleValueChanged()
        .Subscribe([this, index](bool on) {
          // SetToggleIsOn(false) publishes too, and a tab going off must not select its group.
          if (on) tabSelected_.OnNext(index);
        })
        .AddTo(this);
    tabs_.emplace_back(tab);
    tabIndexes_.push_back(index);
  }
}

// `index` is a place in the lineup groups, not in the bar. An index that has no tab, such as the
// home group's, turns every tab off.
void ShopView::MarkTab(int index) {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    auto* tab = tabs_[i].Get();
    // Painted only: a mark is no tap.
    if (tab != nullptr) tab->Mark(tabIndexes_[i] == index);
  }
}

void ShopView::SetupTabButtons(const ShopLineupGroup& lineupGroup, int index) {
  auto* parent = parts_.tabHeaderParent;
  // Tab indexes count from 1: with three items, 1 to 3 are accepted and 1 shows items[0]. Anything
  // else returns before the old header is cleared, so that one stays.
  if (parent == nullptr || index < 1 || index > static_cast<int>(lineupGroup.items.size())) return;
  while (parent->transform().childCount() > 0) engine::DestroyNow(&parent->transform().GetChild(0)->object());
  auto* header = dialog_templates::MakeRect("TabHeader", parent);
  // Inactive while the cell gets its style, size and source, so that it does not come alive with
  // defaults. The data follows once it is active.
  header->SetActive(false);
  dialog_templates::Rect(header).SetSizeDelta({120, 120});
  auto* cell = header->AddComponent<ShopCell>();
  cell->style = ShopCell::Style::Icon;
  cell->styleSize = 120;
  cell->SetSource(cellSource_);
  header->SetActive(true);
  auto data = std::make_shared<ShopCellData>();
  data->itemData = lineupGroup.items[static_cast<std::size_t>(index - 1)];
  data->isSelected = true;
  cell->SetData(data);
}

int ShopView::HeaderCellCount() const {
  return parts_.tabHeaderParent ? parts_.tabHeaderParent->transform().childCount() : 0;
}

void ShopView::ShowLineup(const ShopLineupGroup& lineupGroup) {
  // The home group leaves the style and the lists as they are.
  if (lineupGroup.info.type == ShopLineupGroupInfo::Type::Home) return;
  const std::string& d = lineupGroup.info.display_type;
  using DT = ShopLineupGroupInfo::DisplayType;
  auto fade = [](EasyFadeUIView* view, bool in) {
    if (view) view->PlayFade(in, 0.f);
  };
  // Each view is faded in or out by its own comparison, so exactly the matching style stays up. A
  // display type that matches none hides them all and builds no list.
  fade(parts_.iconStyleUIView, d == DT::Icon);
  fade(parts_.listStyleUIView, d == DT::List);
  fade(parts_.cellStyleUIView, d == DT::Cell);
  fade(parts_.gridStyleUIView, d == DT::Grid);
  // The preview panel accompanies the icon and list styles, the two whose taps select an item.
  fade(parts_.previewUIView, d == DT::Icon || d == DT::List);
  if (d == DT::Icon && parts_.iconStyle) parts_.iconStyle->CreateList(lineupGroup.items);
  if (d == DT::List && parts_.listStyle) parts_.listStyle->CreateList(lineupGroup.items);
  if (d == DT::Cell && parts_.cellStyle) parts_.cellStyle->CreateList(lineupGroup.items);
  if (d == DT::Grid && parts_.gridStyle) parts_.gridStyle->CreateList(lineupGroup.items);
}

std::string ShopView::ShownStyle() const {
  auto shown = [](EasyFadeUIView* v) { return v && v->IsDisplay(); };
  if (shown(parts_.iconStyleUIView)) return "icon";
  if (shown(parts_.listStyleUIView)) return "list";
  if (shown(parts_.cellStyleUIView)) return "cell";
  if (shown(parts_.gridStyleUIView)) return "grid";
  return "";
}

void ShopView::SetWalletText(std::int32_t amount) {
  if (auto* wallet = parts_.walletText) wallet->SetText(std::to_string(amount));
}

std::string ShopView::WalletText() const { return parts_.walletText ? parts_.walletText->text() : std::string(); }
std::string ShopView::NameText() const { return parts_.nameText ? parts_.nameText->text() : std::string(); }

// Cell and grid styles have no selection mark, but the name, price and buttons are updated for any
// display type.
void ShopView::SetSelected(const std::string& displayType, const ShopItemData& item) {
  if (displayType == ShopLineupGroupInfo::DisplayType::Icon && parts_.iconStyle) parts_.iconStyle->SetSelected(item.id);
  if (displayType == ShopLineupGroupInfo::DisplayType::List && parts_.listStyle) parts_.listStyle->SetSelected(item.id);
  if (auto* name = parts_.nameText) {
    name->SetText(item.GetName());
    // Must be set before ShowNameAsync starts, which compares against it to tell whether its
    // answer is still wanted.
    namedItemId_ = item.id;
    if (name->text().empty()) ShowNameAsync(item).Forget();
  }
  if (auto* price = parts_.purchaseButton) {
    // An item without a limit passes -1, because 0 is a real stock: a limited item that has run
    // out passes 0.
    price->SetPrice(CurrencyTypeExtensions::ToCurrencyType(item.currency), item.price, item.has_limit ? item.stock : -1);
  }
  if (auto* b = parts_.customizeButton) b->object().SetActive(item.type == ShopItemData::Type::Item && !item.IsPurchased);
  if (auto* b = parts_.infoButton) b->object().SetActive(item.type == ShopItemData::Type::Gem);
  // The purchase button and the purchased message are opposites: one of them shows for any item.
  if (auto* b = parts_.purchaseButton) b->object().SetActive(!item.IsPurchased);
  if (auto* m = parts_.purchasedMessage) m->object().SetActive(item.IsPurchased);
}

// Takes the item by value, since the caller's reference may be gone by the time the name arrives.
engine::Task<void> ShopView::ShowNameAsync(ShopItemData item) {
  auto loading = LoadShownNameAsync(cellSource_, item, DestroyToken());
  const std::optional<std::string> shown = co_await loading;
  // If A is selected and then B while A's name loads, namedItemId_ is B's id and A's name is
  // dropped. No name at all leaves the label empty.
  if (!shown || namedItemId_ != item.id) co_return;  // another item is selected by now
  if (auto* name = parts_.nameText) name->SetText(*shown);
}

// Gives the selected item its bought look without a new SetSelected. The price and the other
// buttons stay as the last selection left them.
void ShopView::SetPurchased() {
  if (auto* m = parts_.purchasedMessage) m->object().SetActive(true);
  if (auto* b = parts_.purchaseButton) b->object().SetActive(false);
}

bool ShopView::IsPurchaseButtonShown() const {
  // Reads the button's own active flag, so the answer is the same while a parent, such as the
  // whole screen, is hidden.
  return parts_.purchaseButton && parts_.purchaseButton->object().IsActiveSelf();
}
bool ShopView::IsPurchasedMessageShown() const {
  return parts_.purchasedMessage && parts_.purchasedMessage->object().IsActiveSelf();
}
bool ShopView::IsCustomizeButtonShown() const {
  return parts_.customizeButton && parts_.customizeButton->object().IsActiveSelf();
}
bool ShopView::IsInfoButtonShown() const { return parts_.infoButton && parts_.infoButton->object().IsActiveSelf(); }

void ShopView::SetPreviewVisible(bool visible) {
  if (auto* image = parts_.previewImage) image->SetActive(visible);
  // The image object and the avatar's camera are switched together, so the camera does not draw
  // for a hidden picture.
  if (auto* avatar = parts_.previewAvatar) avatar->SetPictureVisible(visible);
}

void ShopView::SetAdsEditButtonVisible(bool visible) {
  if (auto* b = parts_.adsEditButton) b->object().SetActive(visible);
}

void ShopView::SetCoinDescriptionVisible(bool visible) {
  if (auto* g = parts_.coinDescriptionGroup) g->SetActive(visible);
}

/* PREVIEW */

void ShopView::StartPreviewLoading() {
  if (auto* rotate = parts_.rotateCharacterView) rotate->StartLoading();
}

void ShopView::EndPreviewLoading() {
  if (auto* rotate = parts_.rotateCharacterView) rotate->EndLoading();
}

namespace {

// The other runner in SetPreviewSkin's race. It returns a bool just to share the request's task
// type; the race goes by index, not by value. Real time keeps the limit independent of the game's
// time scale.
engine::Task<bool> Timer(double seconds, engine::CancellationToken ct) {
  auto waiting = engine::DelaySeconds(seconds, engine::DelayType::Realtime, std::move(ct));
  co_await waiting;
  co_return false;
}

}  // namespace

void ApplyStoredCubes(OnlinePlayerCustomize& customize, const UserRepositorySlot* users) {
  auto user = users ? users->current : nullptr;
  // No user and a user without stored cubes both give "{}", so the request still goes out, with an
  // empty Struct.
  const std::string cubes = user ? user->UserData()->CharacterCubeInfo().value_or("{}") : std::string("{}");
  engine::ProtoJsonParseOptions options;
  // Bounds how deeply the stored description may nest.
  options.recursionLimit = 10;
  customize.RequestUpdateCube(engine::ProtoJson::Parse<google::protobuf::Struct>(cubes, options));
}

engine::Task<void> ShopView::SetPreviewSkin(std::string skinAddress) {
  OnlinePlayerCustomize* customize = parts_.previewAvatar ? parts_.previewAvatar->Customize() : nullptr;
  if (customize == nullptr) co_return;
  // A skin that does not come is a failed preview, not a shop that waits for ever: the
  // skin goes on loading, and the selections are free again.
  std::vector<engine::Task<bool>> race;
  // The order of these two pushes gives the winner's index its meaning: 0 is the skin, 1 the
  // timer.
  race.push_back(customize->RequestUpdateSkin(skinAddress, nullptr, true));
  race.push_back(Timer(PreviewTimeoutSeconds, DestroyToken()));
  auto first = engine::WhenAny(std::move(race));
  const std::size_t winner = co_await first;
  if (winner == 1) throw engine::TimeoutException("the preview skin did not load: " + skinAddress);
  // Stored cubes belong to the voxel base skin alone; any other skin is finished here.
  if (skinAddress != VoxelBaseSkin) co_return;
  // Looked up again, because the component found before the wait may be gone after it.
  if (auto* again = parts_.previewAvatar ? parts_.previewAvatar->Customize() : nullptr) ApplyStoredCubes(*again, users_);
}

engine::Task<void> ShopView::SetPreviewItem(std::shared_ptr<ItemEquipData> itemEquipData, engine::CancellationToken ct) {
  OnlinePlayerCustomize* customize = parts_.previewAvatar ? parts_.previewAvatar->Customize() : nullptr;
  // Without an avatar or an item this completes quietly. Unlike the skin there is no time limit:
  // ending a slow equip is up to the caller's token.
  if (customize == nullptr || !itemEquipData) co_return;
  auto equipping = customize->RequestEquipItem(itemEquipData, std::move(ct));
  co_await equipping;
}

engine::Task<void> ShopView::RemovePreviewItem(std::string itemAddress) {
  OnlinePlayerCustomize* customize = parts_.previewAvatar ? parts_.previewAvatar->Customize() : nullptr;
  if (customize == nullptr) co_return;
  auto removing = customize->RequestRemoveItem(std::move(itemAddress));
  co_await removing;
}

engine::Task<void> ShopView::PlayPreviewEmote(std::string emoteId) {
  EmoteData emote;
  emote.id = emoteId;
  // The avatar plays a record only if its counter is above the last one, which starts at -1.
  // Counting from 0 and never reusing a number lets the first emote play, and the same emote play
  // again.
  emote.counter = emoteCounter_++;
  SyncPlayerAnimationData record(PlayerAnimationType::Emote, Tms(), engine::RecordJson::ToJson(emote));
  // Together with Tms() this puts the stamp 13 seconds back: at a clock of 100,000 Tms() gives
  // 90,000 and the record carries 87,000.
  record.tms -= 3'000;
  auto* avatar = parts_.previewAvatar;
  if (avatar == nullptr) co_return;
  auto replaying = avatar->OnReceivedDataAsync(record.type, record.tms, record);
  co_await replaying;
}

engine::Task<void> ShopView::StopPreviewEmote() {
  auto* avatar = parts_.previewAvatar;
  if (avatar == nullptr) co_return;
  // Adding 10,000 undoes the offset in Tms(), so the stop is stamped 3 seconds back: 97,000 at a
  // clock of 100,000. That is past already, yet later than the 87,000 of an emote sent at the same
  // moment.
  SyncPlayerAnimationData record(PlayerAnimationType::NormalMovement, Tms() + 10'000 - 3'000, std::string());
  auto replaying = avatar->OnReceivedDataAsync(record.type, record.tms, record);
  co_await replaying;
  if (auto* still = parts_.previewAvatar) still->StopPlayingParticles();
}

// Without a clock the base is 0, giving -10,000. The avatar then has no clock from this view
// either and plays records at once.
std::int64_t ShopView::Tms() const { return (serverClock_ ? serverClock_() : 0) - 10'000; }

void ShopView::ShowCustomizeDialog(ShopCustomizeDialog& dialogRef, std::shared_ptr<ItemEquipData> itemEquipData) {
  ShopCustomizeDialog* dialog = &dialogRef;
  ShopCustomizeDialog::Param param;
  if (parts_.previewAvatar) param.onlinePlayerCustomize = parts_.previewAvatar->Customize();
  param.itemEquipData = std::move(itemEquipData);
  param.shopRotateCharacterView = parts_.rotateCharacterView;
  dialog->Show(std::move(param));
  engine::Ref<ShopView> self(this);
  // Back where it was on closing: the shop's picture or the package dialog's.
  engine::Ref<engine::RawImage> before(parts_.previewAvatar ? parts_.previewAvatar->Picture() : nullptr);
  // `before` was read ahead of the move below; read any later it would name the dialog's own
  // picture. The view is held as a Ref, since it may be gone when the dialog closes.
  dialog->OnDestroyAsObservable()
      .Subscribe([self, before](engine::Unit) {
        if (auto* view = self.Get()) {
          // The dialog was given this same rotate view, so the camera may have been moved while it
          // was open.
          if (auto* rotate = view->parts_.rotateCharacterView) rotate->ResetCameraPosition();
          if (auto* avatar = view->parts_.previewAvatar) avatar->SetPicture(before.Get());
          view->SetPreviewVisible(true);
        }
      })
      .AddTo(this);
  // The picture moves to the dialog's own image, where its markers and handles are.
  if (auto* image = parts_.previewImage) image->SetActive(false);
  // The preview image was hidden directly and not through SetPreviewVisible(false), which would
  // also stop the camera that now draws for the dialog.
  if (auto* avatar = parts_.previewAvatar; avatar && dialog->PreviewPicture()) {
    avatar->SetPicture(dialog->PreviewPicture());
  }
}

void ShopView::ShowPackageDialog(ShopPackageDialog& dialog, ShopItemData item) {
  // Lends the dialog the shop's rotate view as a Ref, so the dialog does not own it.
  dialog.Show({std::move(item), engine::Ref<ShopRotateCharacterView>(parts_.rotateCharacterView)});
}

}  // namespace hv
