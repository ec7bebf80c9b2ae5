#include "Core/UI/PlayerID/PlayerLabel.h"

#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Players/Online/OnlinePlayerParts.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/UI/PlayerID/LabelBillboard.h"
#include "Core/Services/Widgets/SpriteText.h"

#include "View/UI/DialogTemplates.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

engine::SceneObject* Box(const char* name, engine::SceneObject* parent, engine::Vector2 size, engine::Vector2 at) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(at);
  return o;
}

engine::Image* Bar(const char* name, engine::SceneObject* parent, engine::Color color, bool filled) {
  auto* o = Box(name, parent, {0, 0}, {0, 0});
  dialog_templates::Stretch(o);
  auto* image = o->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(false);
  if (filled) {
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
  }
  return image;
}

// Centres the icon and the name together over the player, as wide as the name is, so
// that two players side by side keep their plates apart; a long name shrinks to fit
// within a body's breadth.
class NamePlateLayout : public engine::Behaviour {
 public:
  static constexpr float FontSize = 36;
  static constexpr float MinFontSize = 18;
  static constexpr float MaxNameWidth = 170;
  static constexpr float IconSize = 56;
  static constexpr float Gap = 8;

  NamePlateLayout() = default;
  NamePlateLayout(const NamePlateLayout& other) = default;
  HV_CLONEABLE(NamePlateLayout)

  void SetParts(engine::SceneObject* icon, engine::SceneObject* nameGroup, engine::Label* name) {
    icon_ = engine::Ref<engine::SceneObject>(icon);
    nameGroup_ = engine::Ref<engine::SceneObject>(nameGroup);
    name_ = engine::Ref<engine::Label>(name);
  }

 protected:
  void OnLateUpdate() override {
    auto* icon = icon_.Get();
    auto* group = nameGroup_.Get();
    auto* name = name_.Get();
    if (group == nullptr || name == nullptr) return;
    if (name->text() != laidOut_) {
      laidOut_ = name->text();
      name->SetFontSize(FontSize);
      const float full = name->preferredWidth();
      if (full > MaxNameWidth) name->SetFontSize(std::max(MinFontSize, std::floor(FontSize * MaxNameWidth / full)));
    }
    const float width = std::ceil(std::min(MaxNameWidth, name->preferredWidth()));
    // An icon still loading takes no room: the name alone is centred.
    auto* picture = icon != nullptr ? icon->GetComponent<engine::RawImage>() : nullptr;
    const bool withIcon = icon != nullptr && icon->IsActiveSelf() && picture != nullptr && picture->texture() != nullptr;
    const float total = width + (withIcon ? IconSize + Gap : 0);
    float left = -total / 2;
    if (withIcon) {
      Rect(icon).SetAnchoredPosition({left + IconSize / 2, 0});
      left += IconSize + Gap;
    }
    Rect(group).SetSizeDelta({width, Rect(group).sizeDelta().y});
    Rect(group).SetAnchoredPosition({left + width / 2, 0});
    Rect(&name->object()).SetSizeDelta({width, Rect(&name->object()).sizeDelta().y});
    Rect(&object()).SetSizeDelta({total, Rect(&object()).sizeDelta().y});
  }

 private:
  engine::Ref<engine::SceneObject> icon_;
  engine::Ref<engine::SceneObject> nameGroup_;
  engine::Ref<engine::Label> name_;
  std::string laidOut_ = "\x01";
};

// The name with the round icon to its left.
void AddNamePlate(engine::SceneObject* label) {
  auto* plate = Box("NamePlate", label, {320, 64}, {0, 0});
  plate->AddComponent<engine::CanvasGroup>();
  auto* view = plate->AddComponent<PlayerIDView>();
  auto* iconGroup = Box("ProfileIconGroup", plate, {56, 56}, {-130, 0});
  auto* icon = iconGroup->AddComponent<engine::RawImage>();
  icon->SetRaycastTarget(false);
  view->SetProfileIconParts(iconGroup, icon);
  auto* nameGroup = Box("NameGroup", plate, {250, 64}, {36, 0});
  nameGroup->AddComponent<engine::CanvasGroup>();
  auto* name = Box("Name", nameGroup, {250, 64}, {0, 0})->AddComponent<engine::Label>();
  name->SetFontSize(36);
  name->SetAlignment(engine::Alignment::MiddleLeft);
  name->SetHorizontalOverflow(engine::Label::HorizontalOverflow::Overflow);
  name->SetRaycastTarget(false);
  view->SetTmpIdText(name);
  plate->AddComponent<NamePlateLayout>()->SetParts(iconGroup, nameGroup, name);
  plate->AddComponent<PlayerIDPresenter>();
}

// Above the name, clear of the head below the label: the trailing bar behind the
// current one, on a dark ground. About a shoulder's breadth, so that the bars of two
// players side by side stand apart, each over its own head.
void AddHPBar(engine::SceneObject* label) {
  auto* hp = Box("HP", label, {HPBarSize.x, HPBarSize.y}, {0, PlayerLabelTop - HPBarSize.y / 2 - 2});
  hp->AddComponent<engine::CanvasGroup>();
  auto* fader = hp->AddComponent<EasyFadeUIView>();
  fader->SetInitDisplay(true);
  Bar("Ground", hp, {0.f, 0.f, 0.f, 0.6f}, false);
  auto* diff = Bar("DiffBar", hp, {1.f, 0.85f, 0.4f, 1.f}, true);
  auto* bar = Bar("Bar", hp, {0.3f, 0.9f, 0.4f, 1.f}, true);
  auto* nameGroup = label->transform().Find("NamePlate/NameGroup");
  auto* view = hp->AddComponent<PlayerHPView>();
  view->SetParts(fader, bar, diff, nameGroup ? nameGroup->object().GetComponent<engine::CanvasGroup>() : nullptr);
  // An enemy shows no name: its bar takes the name's row, just above the head.
  view->SetPositionWithoutName({0, 0});
}

// Above the HP bar, shown while the kunai game says so.
void AddScore(engine::SceneObject* label) {
  auto* score = Box("Score", label, {240, 56}, {0, PlayerLabelTop + 30});
  score->AddComponent<engine::CanvasGroup>();
  auto* fader = score->AddComponent<EasyFadeUIView>();
  fader->SetInitDisplay(false);
  auto* text = score->AddComponent<engine::Label>();
  text->SetFontSize(44);
  text->SetAlignment(engine::Alignment::MiddleCenter);
  text->SetRaycastTarget(false);
  auto* digits = score->AddComponent<SpriteText>();
  digits->SetLabel(text);
  score->AddComponent<PlayerScoreView>()->SetParts(fader, digits);
}

}  // namespace

void PlayerLabelLifetimeScope::Configure(engine::ScopeBuilder& b) {
  const bool isLocal = isLocalPlayer_;
  b.Add<PlayerIDModel>(engine::InstanceLifetime::Singleton).BindParameter("isLocalPlayer", isLocal);
  b.AddComponentFound<PlayerIDView>();
  b.AddComponentFound<PlayerIDPresenter>();
  b.AddInstance<PlayerCustomize>(customize_.Get());
  b.AddComponentFound<PlayerHPView>();
  b.AddEntryPoint<PlayerHPPresenter>();
  if (!isLocal) {
    b.AddComponentFound<PlayerScoreView>();
    b.AddEntryPoint<PlayerScorePresenter>();
  }
}

engine::SceneObject* BuildPlayerLabel(engine::SceneObject* pivot, bool isLocalPlayer, PlayerCustomize* customize) {
  auto* label = MakeRect(PlayerLabelName, pivot);
  // Off while it is put together: its scope builds when it comes on.
  label->SetActive(false);
  label->transform().SetLocalScale({PlayerLabelScale, PlayerLabelScale, PlayerLabelScale});
  Rect(label).SetSizeDelta({320, 64});
  label->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
  label->AddComponent<LabelBillboard>();
  AddNamePlate(label);
  AddHPBar(label);
  if (!isLocalPlayer) AddScore(label);
  label->AddComponent<PlayerLabelLifetimeScope>(isLocalPlayer, customize);
  label->SetActive(true);
  return label;
}

void PlayerLabelParts::OnCreate() {
  engine::Transform* pivot = transform().Find(OnlinePlayerParts::kLabelName);
  if (!pivot) return;
  auto* avatar = GetComponent<OnlinePlayerAvatar>();
  BuildPlayerLabel(&pivot->object(), false, avatar ? avatar->Customize() : nullptr);
}

}  // namespace hv
