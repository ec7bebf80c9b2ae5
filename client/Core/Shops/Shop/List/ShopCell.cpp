/*
 * Binds one shop item at a time to the parts of a list cell, and groups such cells into rows of
 * icons. OnCreate builds or finds the parts and wires the taps once; SetData then fills the parts
 * and starts the icon, name and sound look-ups. Those run as coroutines and may finish after the
 * cell has been recycled, so they compare id_ and data_ with what they started with before
 * touching a part. A row hands its data to its cells by position and merges their taps into its
 * own streams.
 */
#include "Core/Shops/Shop/List/ShopCell.h"

#include "Core/Shops/Shop/List/ShopListStyles.h"

#include "Core/Records/Constants/CurrencyType.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

// Null when the path leads nowhere or the child lacks the component; the cell treats such a part
// as absent.
template <class T>
T* Part(engine::Transform& root, std::string_view path) {
  engine::Transform* t = root.Find(path);
  return t ? t->object().GetComponent<T>() : nullptr;
}

engine::SceneObject* Child(engine::Transform& root, std::string_view path) {
  engine::Transform* t = root.Find(path);
  return t ? &t->object() : nullptr;
}

}  // namespace

// The order decides: an Ads price wins over a gem bonus, and a bonus of 0 falls through to the
// plain name. An empty result makes SetData ask the source for a name.
std::string ShopCell::NameOf(const ShopItemData& item) {
  if (CurrencyTypeExtensions::ToCurrencyType(item.currency) == CurrencyType::Ads) return item.GetTotal();
  if (item.gem_info && item.gem_info->bonus != 0) return item.GetCoinName();
  return item.GetName();
}

// Clears refs_ first, so a part missing from `parts` does not linger from an earlier call. The
// copy constructor carries parts_ but not refs_, so a fresh copy starts with empty refs and takes
// its own parts in OnCreate.
void ShopCell::SetParts(const Parts& parts) {
  parts_ = parts;
  refs_ = {};
  refs_.uiView = parts.uiView;
  refs_.iconImage = parts.iconImage;
  refs_.selectedImage = parts.selectedImage;
  refs_.soundIcon = parts.soundIcon;
  refs_.bonusLabel = parts.bonusLabel;
  refs_.isPurchasedObject = parts.isPurchasedObject;
  refs_.button = parts.button;
  refs_.infoButton = parts.infoButton;
  refs_.nameText = parts.nameText;
  refs_.bonusText = parts.bonusText;
  refs_.purchaseButton = parts.purchaseButton;
}

// The order matters: children are built first, then found by name, then wired. A cell that already
// has children builds none, which keeps a copy of a filled cell from getting them twice.
void ShopCell::OnCreate() {
  if (transform().childCount() == 0) {
    switch (style) {
      case Style::Row: shop_cells::BuildRowParts(object(), styleSize); break;
      case Style::Card: shop_cells::BuildCardParts(object(), styleSize); break;
      case Style::Icon: shop_cells::BuildIconParts(object(), styleSize); break;
      case Style::None: break;
    }
  }
  // A copy made by a list points its parts at its own children, found by name.
  if (refs_.button.Get() == nullptr || &refs_.button->object() != &object()) {
    engine::Transform& root = transform();
    Parts own;
    // The fade view and the button sit on the cell itself, the other parts on named children.
    own.uiView = GetComponent<EasyFadeUIView>();
    own.button = GetComponent<engine::Button>();
    own.iconImage = Part<engine::Image>(root, "Icon");
    own.selectedImage = Child(root, "Selected");
    own.nameText = Part<engine::Label>(root, "Name");
    own.purchaseButton = Part<PurchaseButton>(root, "Purchase");
    own.infoButton = Part<engine::Button>(root, "Info");
    own.soundIcon = Child(root, "Sound");
    own.bonusLabel = Child(root, "Bonus");
    own.bonusText = Part<engine::Label>(root, "Bonus/Text");
    own.isPurchasedObject = Child(root, "Purchased");
    SetParts(own);
  }
  if (auto* b = refs_.button.Get()) {
    b->onClick.AddListener([this] {
      // Reads data_ at the time of the tap, so one listener serves each item the cell shows in
      // turn; an emptied cell sends nothing.
      if (data_) clicked_.OnNext(data_);
    });
  }
  if (auto* purchase = refs_.purchaseButton.Get()) {
    // On a card the price button buys: the cell's main tap.
    purchase->OnClickedButton()
        .Subscribe([this](engine::Unit) {
          if (data_) clicked_.OnNext(data_);
        })
        .AddTo(this);
  }
  if (auto* info = refs_.infoButton.Get()) {
    info->onClick.AddListener([this] {
      if (data_) infoClicked_.OnNext(data_);
    });
  }
}

// A null `data` leaves the cell as it was. data_ and id_ must be set before the look-ups start,
// since these compare against them to tell whether their answer is still wanted.
void ShopCell::SetData(ShopCellDataPtr data) {
  if (!data) return;
  data_ = data;
  const ShopItemData& item = data->itemData;
  id_ = item.id;
  SetSelected(data->isSelected);
  LoadIconAsync(data).Forget();
  if (auto* fade = refs_.uiView.Get()) fade->PlayFade(true, 0.f);
  if (auto* name = refs_.nameText.Get()) {
    name->SetText(NameOf(item));
    if (name->text().empty()) LoadNameAsync(data).Forget();
  }
  if (auto* purchase = refs_.purchaseButton.Get()) {
    // A stock of -1 stands for an item without a limit; a limited item with 3 left passes 3.
    purchase->SetPrice(CurrencyTypeExtensions::ToCurrencyType(item.currency), item.price,
                       item.has_limit ? item.stock : -1);
  }
  if (auto* info = refs_.infoButton.Get()) info->object().SetActive(true);
  CheckSoundAsync(data).Forget();
  if (auto* badge = refs_.bonusLabel.Get()) {
    const std::int32_t rate = item.GetBonusRate();
    auto* text = refs_.bonusText.Get();
    // A rate below 1 hides the badge, so a recycled cell also drops the one of its former item.
    const bool shown = text != nullptr && source_ && rate >= 1;
    badge->SetActive(shown);
    if (shown) text->SetText(source_->BonusText(rate));
  }
  if (auto* bought = refs_.isPurchasedObject.Get()) bought->SetActive(item.IsPurchased);
}

void ShopCell::SetSelected(bool isSelected) {
  if (auto* frame = refs_.selectedImage.Get()) frame->SetActive(isSelected);
}

// Emptying data_ and id_ also makes look-ups still under way fail their comparison, so a late
// answer cannot fill the emptied cell.
void ShopCell::SetInvisible() {
  if (auto* fade = refs_.uiView.Get()) {
    fade->PlayFade(false, 0.f);
  } else {
    // Without a fade view the cell must not keep taking taps for nothing.
    data_.reset();
  }
  data_.reset();
  id_.clear();
}

bool ShopCell::IsIconShown() const {
  auto* image = refs_.iconImage.Get();
  return image != nullptr && image->object().IsActiveSelf() && image->sprite() != nullptr;
}

// A null icon switches the image object off instead of leaving a blank rectangle.
void ShopCell::ShowIcon(const std::shared_ptr<engine::Sprite>& icon) {
  auto* image = refs_.iconImage.Get();
  if (image == nullptr) return;
  image->SetSprite(icon);
  image->object().SetActive(icon != nullptr);
}

// The shared pointer is held by value, so the data outlives the wait even if the list drops it,
// and the icon can still be stored there.
engine::Task<void> ShopCell::LoadIconAsync(ShopCellDataPtr data) {
  if (data->iconLoaded && data->icon) {
    ShowIcon(data->icon);
    co_return;
  }
  // Takes the former item's icon away before the wait.
  ShowIcon(nullptr);
  // The local copy keeps the source alive through the wait, even if SetSource replaces it.
  const std::shared_ptr<IShopCellSource> source = source_;
  if (!source) co_return;
  const std::string id = data->itemData.id;
  std::shared_ptr<engine::Sprite> icon;
  // A failed look-up is the cell's own business: no icon, tried again next binding.
  try {
    auto loading = source->LoadIconAsync(data->itemData, DestroyToken());
    icon = co_await loading;
  } catch (const engine::OperationCanceledException&) {
    // Leaves without touching a member: the token ends with the cell, which may be gone.
    co_return;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("shop cell '{}': no icon ({})", id, e.what());
  }
  data->icon = icon;
  data->iconLoaded = icon != nullptr;  // a failed load is tried again at the next binding
  // The cell may show another item by now: the icon then only stays in its data.
  if (id_ == id && data_ == data) ShowIcon(icon);
}

engine::Task<std::optional<std::string>> LoadShownNameAsync(std::shared_ptr<IShopCellSource> source,
                                                            ShopItemData item, engine::CancellationToken ct) {
  if (!source) co_return std::string();
  try {
    auto loading = source->LoadNameAsync(item, ct);
    // Awaited inside the try, so that errors thrown during the load reach the handlers below, not
    // just those thrown on starting it.
    co_return co_await loading;
  } catch (const engine::OperationCanceledException&) {
    co_return std::nullopt;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("shop: no name for '{}' ({})", item.id, e.what());
  }
  co_return std::string();
}

// Unlike the icon, the name is not kept in the cell data: a later binding with an empty name asks
// again.
engine::Task<void> ShopCell::LoadNameAsync(ShopCellDataPtr data) {
  const std::string id = data->itemData.id;
  auto loading = LoadShownNameAsync(source_, data->itemData, DestroyToken());
  const std::optional<std::string> shown = co_await loading;
  // A recycled cell keeps the name of the item it shows now.
  if (!shown || id_ != id || data_ != data) co_return;
  if (auto* name = refs_.nameText.Get()) name->SetText(*shown);
}

engine::Task<void> ShopCell::CheckSoundAsync(ShopCellDataPtr data) {
  auto* sound = refs_.soundIcon.Get();
  if (sound == nullptr) co_return;
  const std::shared_ptr<IShopCellSource> source = source_;
  // Other item types hide the marker without asking the source.
  if (data->itemData.type != ShopItemData::Type::Emote || !source) {
    sound->SetActive(false);
    co_return;
  }
  const std::string id = data->itemData.id;
  bool hasSound = false;
  try {
    auto asking = source->HasSoundAsync(id, DestroyToken());
    hasSound = co_await asking;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  } catch (const std::exception&) {
    hasSound = false;  // not known: no marker
  }
  if (id_ != id || data_ != data) co_return;
  // The part is fetched anew, since the pointer taken before the wait may no longer be valid.
  if (auto* still = refs_.soundIcon.Get()) still->SetActive(hasSound);
}

/* ROW OF ICONS */

std::vector<ShopCell*> ShopIconRowGroup::Cells() const {
  std::vector<ShopCell*> cells;
  for (int i = 0; i < transform().childCount(); ++i) {
    if (auto* cell = transform().GetChild(i)->object().GetComponent<ShopCell>()) cells.push_back(cell);
  }
  return cells;
}

void ShopIconRowGroup::OnCreate() {
  if (transform().childCount() > 0) return;
  for (int i = 0; i < cellsPerRow; ++i) {
    auto* cell = engine::SceneObject::Create<engine::RectTransform>("Icon" + std::to_string(i), &object());
    // Kept inactive until style and styleSize are set, because the cell's OnCreate builds its
    // parts from them.
    cell->SetActive(false);
    auto& rect = *engine::RectTransform::Of(cell);
    rect.SetAnchors({0, 0.5f}, {0, 0.5f});
    rect.SetSizeDelta({cellSize - 10.f, cellSize - 10.f});
    // Centres count from the row's left edge: with a cellSize of 130 they lie at 65, 195, 325 and
    // 455, and icons 120 wide leave gaps of 10.
    rect.SetAnchoredPosition({cellSize * (static_cast<float>(i) + 0.5f), 0});
    auto* shopCell = cell->AddComponent<ShopCell>();
    shopCell->style = ShopCell::Style::Icon;
    shopCell->styleSize = cellSize - 10.f;
    cell->SetActive(true);
  }
}

void ShopIconRowGroup::OnStart() {
  for (ShopCell* cell : Cells()) {
    cell->OnButtonClicked().Subscribe([this](const ShopCellDataPtr& d) { selected_.OnNext(d); }).AddTo(this);
    cell->OnInfoButtonClicked().Subscribe([this](const ShopCellDataPtr& d) { info_.OnNext(d); }).AddTo(this);
  }
}

// Cells beyond the data are emptied: with 2 items in a row of 4, the last two cells turn
// invisible.
void ShopIconRowGroup::SetData(std::vector<ShopCellDataPtr> dataList) {
  dataList_ = std::move(dataList);
  const std::vector<ShopCell*> cells = Cells();
  for (std::size_t p = 0; p < cells.size(); ++p) {
    if (p < dataList_.size()) {
      // The source goes in before the data, since SetData starts the look-ups at once.
      if (source_) cells[p]->SetSource(source_);
      cells[p]->SetData(dataList_[p]);
    } else {
      cells[p]->SetInvisible();
    }
  }
}

void ShopIconRowGroup::SetSource(const std::shared_ptr<IShopCellSource>& source) {
  source_ = source;
  for (ShopCell* cell : Cells()) cell->SetSource(source);
}

void ShopIconRowGroup::SetSelected(const std::string& id) {
  // An emptied cell has no id and so never gets the frame, even when `id` is empty too.
  for (ShopCell* cell : Cells()) cell->SetSelected(!cell->Id().empty() && cell->Id() == id);
}

}  // namespace hv
