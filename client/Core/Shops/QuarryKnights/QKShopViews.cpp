/*
 * Turns server lineups into list rows and publishes taps on those rows through subjects. Each
 * ShowLineup clears the list, then builds a row per entry, and the texts, prices and active flags
 * are set from the records. In the worker shop and the gacha a tap goes from the row's button to
 * its cell's subject, which the view passes on through its own; emote rows publish straight on the
 * view's subject. A tap changes nothing on screen by itself: a caller has to answer with calls
 * such as SetSelected, SetPurchased or ShowNoGemView.
 */
#include "Core/Shops/QuarryKnights/QKShopViews.h"

#include "Core/Records/Constants/CurrencyType.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Async/Waits.h"
#include "engine/Render/Texture2D.h"

namespace hv {

namespace {

using namespace dialog_templates;

// Calling an empty std::function throws, so without a source the key itself is returned.
std::string Text(const QKTextSource& texts, const std::string& key) { return texts ? texts(key) : key; }

// The loop ends because DestroyNow takes the child away at once; with a deferred destroy
// childCount would not fall. Pointers to the old rows and their cells are dead afterwards.
void ClearChildren(engine::SceneObject* list) {
  if (list == nullptr) return;
  while (list->transform().childCount() > 0) engine::DestroyNow(&list->transform().GetChild(0)->object());
}

engine::SceneObject* Row(engine::SceneObject* list, const std::string& name, int index, engine::Vector2 size) {
  auto* row = MakeRect(name, list);
  Rect(row).SetAnchors({0.5f, 1}, {0.5f, 1});
  Rect(row).SetSizeDelta(size);
  // Rows hang from the top of the list with a gap of 8: at height 90, index 0 is centred at -45
  // and index 1 at -45 - 98 = -143.
  Rect(row).SetAnchoredPosition({0, -size.y / 2 - static_cast<float>(index) * (size.y + 8)});
  row->AddComponent<engine::Image>()->SetColor({1.f, 1.f, 1.f, 1.f});
  return row;
}

LoadingImage* Spinner(engine::SceneObject* parent, engine::Vector2 at) {
  auto* spinner = MakeRect("Loading", parent);
  Rect(spinner).SetSizeDelta({56, 56});
  Rect(spinner).SetAnchoredPosition(at);
  // Taps pass through the spinner to whatever it covers in the row.
  spinner->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* loading = spinner->AddComponent<LoadingImage>();
  loading->SetLoadingImage(&spinner->transform());
  return loading;
}

}  // namespace

/* EMOTE SHOP */

void QKEmoteView::OnStart() {
  // The button is looked up once, so SetParts has to come before the view starts; a button set
  // later would not be wired.
  if (auto* b = parts_.purchaseButton) b->OnClickedButton().Subscribe([this](engine::Unit) { purchase_.OnNext(); }).AddTo(this);
}

void QKEmoteView::SetActiveLoadingImage(bool active) {
  if (auto* l = parts_.loadingImage) l->SetActiveLoadingImage(active);
}

// Without a list the cell data is still filled, so Cells() works with no rows on screen. Nothing
// is selected afterwards, and the name and price beside the list stay as they were until
// SetSelected is called.
void QKEmoteView::ShowLineup(const proto::ShopEmoteListResponse& response) {
  ClearChildren(parts_.list);
  cells_.clear();
  int index = 0;
  for (const auto& emote : response.emotes()) {
    auto data = std::make_shared<QKEmoteCellData>(emote);
    cells_.push_back(data);
    if (parts_.list == nullptr) continue;
    auto* row = Row(parts_.list, "Emote_" + emote.emoteid(), index++, {560, 90});
    auto* label = qk_widgets::MakeLabel("Name", row, {-60, 0}, {400, 80});
    label->SetText(Text(texts_, emote.name()));
    auto* frame = MakeRect("Selected", row);
    Rect(frame).SetSizeDelta({560, 6});
    // The bar is 6 high and centred 42 below the row's middle, so it covers 39 to 45 below it and
    // ends on the edge of the 90-high row.
    Rect(frame).SetAnchoredPosition({0, -42});
    frame->AddComponent<engine::Image>()->SetColor(kButtonColor);
    frame->SetActive(false);
    auto* button = row->AddComponent<engine::Button>();
    // The listener shares ownership of the data, so what it publishes stays valid even after
    // cells_ is cleared.
    button->onClick.AddListener([this, data] { selected_.OnNext(data); });
  }
}

void QKEmoteView::SetWalletText(std::int32_t amount) {
  if (auto* w = parts_.walletText) w->SetText(std::to_string(amount));
}

// Marks the emote in both the cell data and the rows, then shows its name and price. An id that is
// not in the lineup clears the marks but still fills in the name and price.
void QKEmoteView::SetSelected(const proto::ShopEmote& emote) {
  for (auto& cell : cells_) cell->isSelected = cell->emote.emoteid() == emote.emoteid();
  if (auto* list = parts_.list) {
    for (int i = 0; i < list->transform().childCount(); ++i) {
      auto& row = list->transform().GetChild(i)->object();
      // Rows are matched by object name, so this prefix must stay the same as the one ShowLineup
      // gives them.
      if (auto* frame = row.transform().Find("Selected")) frame->object().SetActive(row.name() == "Emote_" + emote.emoteid());
    }
  }
  if (auto* n = parts_.nameText) n->SetText(Text(texts_, emote.name()));
  if (auto* p = parts_.purchaseButton) {
    // The button and the purchased message are shown in turn: the same flag hides one and shows
    // the other.
    p->SetPrice(CurrencyTypeExtensions::ToCurrencyType(emote.currency()), emote.price());
    p->object().SetActive(!emote.ispurchased());
  }
  if (auto* m = parts_.purchasedMessage) m->object().SetActive(emote.ispurchased());
}

// Changes the display alone. The records in cells_ keep their ispurchased value, and the next
// SetSelected goes by the record it is given.
void QKEmoteView::SetPurchased() {
  if (auto* m = parts_.purchasedMessage) m->object().SetActive(true);
  if (auto* p = parts_.purchaseButton) p->object().SetActive(false);
}

/* WORKER SHOP */

void QKWorkerShopCell::SetParts(engine::Label* name, PurchaseButton* purchase, engine::Button* info,
                                LoadingImage* loading) {
  name_ = name;
  purchase_ = purchase;
  infoButton_ = info;
  loading_ = loading;
}

void QKWorkerShopCell::OnStart() {
  if (auto* b = infoButton_.Get()) {
    b->onClick.AddListener([this] {
      // Until SetData has run, CurrentInfo is an empty record, so a tap is dropped rather than
      // published.
      if (hasData_) info_.OnNext(this);
    });
  }
  if (auto* p = purchase_.Get()) {
    p->OnClickedButton()
        .Subscribe([this](engine::Unit) {
          if (hasData_) purchaseClicked_.OnNext(this);
        })
        .AddTo(this);
  }
}

void QKWorkerShopCell::SetData(const proto::ShopWorker& worker) {
  // ReloadData passes CurrentInfo itself as the argument; protobuf's assignment of a message to
  // itself leaves it unchanged.
  CurrentInfo = worker;
  hasData_ = true;
  if (auto* n = name_.Get()) n->SetText(Text(texts_, worker.name()));
  // A bought worker is sold out: the price button says so and takes no taps.
  if (auto* p = purchase_.Get()) {
    p->SetPrice(CurrencyTypeExtensions::ToCurrencyType(worker.currency()), worker.price(), worker.ispurchased() ? 0 : -1);
  }
}

void QKWorkerShopView::SetActiveLoadingImage(bool active) {
  if (auto* l = parts_.loadingImage) l->SetActiveLoadingImage(active);
}

void QKWorkerShopView::SetWalletText(std::int32_t amount) {
  if (auto* w = parts_.walletText) w->SetText(std::to_string(amount));
}

// Unlike the emote shop, a missing list leaves no cells at all, because here the cells are
// components on the rows.
void QKWorkerShopView::ShowLineup(const proto::ShopWorkerListResponse& response) {
  ClearChildren(parts_.list);
  cells_.clear();
  if (parts_.list == nullptr) return;
  int index = 0;
  for (const auto& worker : response.workers()) {
    auto* row = Row(parts_.list, "Worker_" + worker.workerid(), index++, {560, 110});
    auto* cell = row->AddComponent<QKWorkerShopCell>();
    // The price button stops short of the info button: side by side they read as one.
    cell->SetParts(qk_widgets::MakeLabel("Name", row, {-150, 0}, {240, 80}),
                   qk_widgets::MakePurchaseButton("PurchaseButton", row, {90, -10}),
                   qk_widgets::MakeCaptionedButton("InfoButton", row, {240, 0}, "i"), Spinner(row, {-250, 0}));
    // The lookup depends on the name given to the button just above. At 60 wide and centred at 240
    // it spans 210 to 270, inside the row's right edge at 280.
    engine::RectTransform::Of(row->transform().Find("InfoButton")->owner())->SetSizeDelta({60, 60});
    // The source must be in place before SetData, which translates the name straight away.
    cell->SetTextSource(texts_);
    cell->SetData(worker);
    // The handler captures the view, so AddTo ties the subscription to the view.
    cell->OnInfo().Subscribe([this](QKWorkerShopCell* c) { info_.OnNext(c); }).AddTo(this);
    cell->OnPurchase().Subscribe([this](QKWorkerShopCell* c) { purchase_.OnNext(c); }).AddTo(this);
    cells_.emplace_back(cell);
  }
}

std::vector<QKWorkerShopCell*> QKWorkerShopView::Cells() const {
  std::vector<QKWorkerShopCell*> out;
  for (const auto& c : cells_) {
    // A Ref whose cell has been destroyed gives null and is left out, so the result can be shorter
    // than cells_.
    if (auto* cell = c.Get()) out.push_back(cell);
  }
  return out;
}

/* GACHA */

void QKGachaCell::SetParts(engine::Label* title, PurchaseButton* purchase, engine::Button* info, LoadingImage* loading,
                           engine::SceneObject* noGem, engine::Image* icon) {
  title_ = title;
  purchase_ = purchase;
  infoButton_ = info;
  loading_ = loading;
  noGem_ = noGem;
  icon_ = icon;
}

void QKGachaCell::OnStart() {
  if (auto* b = infoButton_.Get()) {
    b->onClick.AddListener([this] {
      if (hasData_) info_.OnNext(this);
    });
  }
  if (auto* p = purchase_.Get()) {
    p->OnClickedButton()
        .Subscribe([this](engine::Unit) {
          if (hasData_) purchaseClicked_.OnNext(this);
        })
        .AddTo(this);
  }
}

void QKGachaCell::SetData(const proto::GachaInfo& info) {
  // Compared before CurrentInfo is overwritten; afterwards the ids would always match and no icon
  // would ever load. A refresh of the same gacha, such as ReloadData, therefore starts no second
  // download.
  const bool sameGacha = hasData_ && CurrentInfo.gachaid() == info.gachaid();
  CurrentInfo = info;
  hasData_ = true;
  if (auto* t = title_.Get()) t->SetText(Text(texts_, info.name()));
  if (auto* p = purchase_.Get()) {
    // A gacha without an ad status passes -1, as an unbought worker does; a remaining count of 0
    // passes the same value as a bought worker.
    p->SetPrice(CurrencyTypeExtensions::ToCurrencyType(info.currency()), info.cost(),
                info.has_adstatus() ? info.adstatus().remainingcount() : -1);
  }
  if (!sameGacha && !info.imageurl().empty()) LoadIconAsync(info.gachaid(), info.imageurl()).Forget();
}

// Both strings are taken by value because the coroutine outlives the SetData call whose record
// they come from.
engine::Task<void> QKGachaCell::LoadIconAsync(std::string gachaId, std::string url) {
  // If the cell moves from gacha A to B during the download, A's texture arrives, finds B's id and
  // is dropped.
  auto loading = NetworkServiceDownloads::DownloadTexture2DAsync(url, {}, -1, DestroyToken());
  std::shared_ptr<engine::Texture2D> texture = co_await loading;
  // Only while the cell still shows the gacha it was asked for.
  if (!texture || CurrentInfo.gachaid() != gachaId) co_return;
  if (auto* icon = icon_.Get()) {
    // The sprite covers the whole texture, with its pivot in the middle: a 256 by 128 texture
    // gives the rectangle 0, 0, 256, 128.
    icon->SetSprite(std::make_shared<engine::Sprite>(
        url, engine::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
        engine::Vector2{0.5f, 0.5f}, 100.f, engine::Vector4{}, texture));
  }
}

engine::Task<void> QKGachaCell::ShowNoGemView() {
  noGemCts_.Cancel();
  // A cancelled source stays cancelled, so each call needs a fresh one.
  noGemCts_ = engine::CancellationTokenSource();
  // Copied into the coroutine, since a later call replaces noGemCts_ and this call must go on
  // watching its own token.
  const engine::CancellationToken mine = noGemCts_.Token();
  const engine::CancellationToken life = DestroyToken();
  // Looked up again after each wait, because the notice may have gone in the meantime. Without a
  // fade component the notice simply appears and disappears.
  auto fader = [this]() -> EasyFadeUIView* {
    auto* notice = noGem_.Get();
    return notice ? notice->GetComponent<EasyFadeUIView>() : nullptr;
  };
  if (auto* notice = noGem_.Get()) notice->SetActive(true);
  try {
    if (auto* fade = fader()) {
      auto fadingIn = fade->PlayFadeInAsync(kNoGemFadeSeconds);
      co_await fadingIn;
    }
    if (life.IsCancellationRequested() || mine.IsCancellationRequested()) co_return;
    // The delay listens to the cell's lifetime alone, so an overtaken call sleeps to the end and
    // is stopped by the check that follows.
    auto holding = engine::DelaySeconds(2.0, life);
    co_await holding;
    // A newer call keeps the notice up for its own two seconds.
    if (mine.IsCancellationRequested()) co_return;
    if (auto* fade = fader()) {
      auto fadingOut = fade->PlayFadeOutAsync(kNoGemFadeSeconds);
      co_await fadingOut;
    }
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  // A call made during the fade-out has already switched the notice on again; hiding it here would
  // cut that one short.
  if (life.IsCancellationRequested() || mine.IsCancellationRequested()) co_return;
  if (auto* notice = noGem_.Get()) notice->SetActive(false);
}

void QKGachaView::SetActiveLoadingImage(bool active) {
  if (auto* l = parts_.loadingImage) l->SetActiveLoadingImage(active);
}

void QKGachaView::SetWalletText(std::int32_t amount) {
  if (auto* w = parts_.walletText) w->SetText(std::to_string(amount));
}

void QKGachaView::ShowLineup(const proto::GachaListResponse& response) {
  ClearChildren(parts_.list);
  cells_.clear();
  if (parts_.list == nullptr) return;
  int index = 0;
  for (const auto& info : response.gachalist()) {
    auto* row = Row(parts_.list, "Gacha_" + info.gachaid(), index++, {560, 140});
    auto* iconObject = MakeRect("Icon", row);
    Rect(iconObject).SetSizeDelta({110, 110});
    // The icon spans -265 to -155, which leaves 5 before the title's left edge at -150.
    Rect(iconObject).SetAnchoredPosition({-210, 0});
    auto* icon = iconObject->AddComponent<engine::Image>();
    icon->SetColor({0.98f, 0.8f, 0.3f, 1.f});
    auto* noGem = MakeRect("NoGem", row);
    // As large as the row, so the notice covers it completely while shown.
    Rect(noGem).SetSizeDelta({560, 140});
    noGem->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.6f});
    noGem->AddComponent<engine::CanvasGroup>();
    noGem->AddComponent<EasyFadeUIView>()->SetInitDisplay(false);
    auto* noGemText = qk_widgets::MakeLabel("Text", noGem, {0, 0}, {500, 60});
    noGemText->object().AddComponent<LocalizedText>()->SetKey("SHOP_NOT_ENOUGH_GEMS");
    noGemText->SetColor(engine::Color::White());
    noGem->SetActive(false);
    auto* cell = row->AddComponent<QKGachaCell>();
    // The name beside the icon with the info button under it; the price button on the
    // right with its stock line above it, clear of the name.
    cell->SetParts(qk_widgets::MakeLabel("Title", row, {-50, 35}, {200, 60}),
                   qk_widgets::MakePurchaseButton("PurchaseButton", row, {160, -25}),
                   qk_widgets::MakeCaptionedButton("InfoButton", row, {-120, -35}, "i"), Spinner(row, {-210, 0}), noGem,
                   icon);
    engine::RectTransform::Of(row->transform().Find("InfoButton")->owner())->SetSizeDelta({60, 60});
    cell->SetTextSource(texts_);
    cell->SetData(info);
    cell->OnInfo().Subscribe([this](QKGachaCell* c) { info_.OnNext(c); }).AddTo(this);
    cell->OnPurchase().Subscribe([this](QKGachaCell* c) { purchase_.OnNext(c); }).AddTo(this);
    cells_.emplace_back(cell);
  }
}

std::vector<QKGachaCell*> QKGachaView::Cells() const {
  std::vector<QKGachaCell*> out;
  for (const auto& c : cells_) {
    if (auto* cell = c.Get()) out.push_back(cell);
  }
  return out;
}

}  // namespace hv
