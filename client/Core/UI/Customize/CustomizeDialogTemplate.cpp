#include "Core/UI/Customize/CustomizeDialogTemplate.h"

#include "Core/UI/Customize/PreviewCameraPicture.h"

#include "Core/UI/Customize/CustomizeLifetimeScope.h"
#include "Core/UI/Customize/CustomizeWindowModel.h"
#include "Core/UI/Customize/CustomizeDrawingStatisticsPresenter.h"
#include "Core/UI/Customize/CustomizeWindowPresenter.h"
#include "Core/UI/Voxel/CubeCustomizeLifetimeScope.h"
#include "Core/UI/Customize/CloseCustomizeWindow.h"
#include "Core/UI/Customize/CustomizeDialog.h"
#include "Core/UI/Customize/CustomizeDrawingStatisticsView.h"
#include "Core/UI/Customize/CustomizeRotateCharacterView.h"
#include "Core/UI/Customize/CustomizeWindowView.h"
#include "Core/UI/Customize/ItemCustomizeTemplate.h"
#include "Core/UI/Customize/SkinTabTemplate.h"
#include "Core/UI/Customize/SwitchAvatarType.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/Services/Widgets/LoadingImage.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Render/Camera.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv::customize_dialog {

namespace {

using namespace dialog_templates;

// A button captioned with the text of the language key `key`.
engine::Button* MakeTextButton(const std::string& name, engine::SceneObject* parent, const std::string& key,
                               engine::Vector2 position) {
  auto* button = MakeButton(name, parent, position);
  auto* label = MakeRect("Label", button->owner())->AddComponent<engine::Label>();
  Stretch(label->owner());
  label->SetAlignment(engine::Alignment::MiddleCenter);
  auto* text = label->owner()->AddComponent<LocalizedText>();
  text->SetTextLabel(label);
  text->SetKey(key);
  label->SetColor(engine::Color::White());
  label->SetRaycastTarget(false);
  return button;
}

// A panel the window fades: its own canvas group, shown or hidden as initDisplay says.
EasyFadeUIView* MakeFadePanel(const std::string& name, engine::SceneObject* parent, bool initDisplay) {
  auto* o = MakeRect(name, parent);
  o->AddComponent<engine::CanvasGroup>();
  auto* fade = o->AddComponent<EasyFadeUIView>();
  fade->SetInitDisplay(initDisplay);
  return fade;
}

}  // namespace

Tabs DefaultTabs() {
  Tabs tabs;
  tabs.skin = [](const TabParts& parts) {
    BuildSkinTab(parts);
    BuildCubeCustomize(parts);  // a worn voxel character is edited on the skin tab
  };
  tabs.item = BuildItemTab;
  return tabs;
}

engine::SceneObject* BuildCustomizeDialog(engine::SceneObject* parent, const Tabs& tabs) {
  return BuildDialog<CustomizeDialog>(parent, "CustomizeDialog", [&tabs](CustomizeDialog& dialog,
                                                                         engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({900, 1500});
    auto* root = dialog.owner();

    auto* window = MakeFadePanel("Window", &body, true);
    Stretch(window->owner());

    // Its icon is its caption.
    auto* closeButton = MakeButton("CloseButton", window->owner(), {390, 700});
    Rect(closeButton->owner()).SetSizeDelta({80, 80});
    dialog.SetCloseButton(closeButton);

    auto* switcher = window->owner()->AddComponent<SwitchAvatarType>();
    switcher->SetButtons(MakeTextButton("SkinTabButton", window->owner(), "CUSTOMIZE_TAB_SKIN", {-250, 700}),
                         MakeTextButton("ItemTabButton", window->owner(), "CUSTOMIZE_TAB_ITEM", {-30, 700}));
    dialog.SetSwitchAvatarType(switcher);

    // The preview of the avatar being dressed, above the tabs: a camera on a pivot that
    // the preview moves under the avatar when it starts, in front of the avatar (which
    // faces the pivot's forward) and turned back to face it.
    auto* preview = MakeRect("Preview", window->owner());
    Rect(preview).SetSizeDelta({600, 600});
    Rect(preview).SetAnchoredPosition({0, 330});
    auto* image = preview->AddComponent<engine::RawImage>();
    auto* pivot = engine::SceneObject::Create("PreviewCameraPivot", preview);
    auto* cameraObject = engine::SceneObject::Create("PreviewCamera", pivot);
    cameraObject->transform().SetLocalPosition({0.f, 0.f, 5.f});
    cameraObject->transform().SetLocalRotation(engine::Quaternion::AngleAxis(180.f, engine::Vector3::Up()));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* spinner = MakeRect("Loading", preview);
    Rect(spinner).SetSizeDelta({80, 80});
    spinner->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* loading = spinner->AddComponent<LoadingImage>();
    loading->SetLoadingImage(&spinner->transform());
    auto* rotate = preview->AddComponent<CustomizeRotateCharacterView>();
    rotate->SetParts({&pivot->transform(), camera, engine::RectTransform::Of(preview), loading});
    preview->AddComponent<SampleViewFixAspector>()->SetSampleViewer(image);
    preview->AddComponent<PreviewCameraPicture>()->SetParts(camera, image);

    // How heavy the avatar being dressed is to draw, under the preview.
    auto* statistics = MakeRect("DrawingStatistics", window->owner());
    Rect(statistics).SetSizeDelta({600, 40});
    Rect(statistics).SetAnchoredPosition({0, 10});
    auto* statisticsText = statistics->AddComponent<engine::Label>();
    statisticsText->SetColor(kTextColor);
    statisticsText->SetRaycastTarget(false);
    auto* statisticsView = statistics->AddComponent<CustomizeDrawingStatisticsView>();
    statisticsView->SetParts(statisticsText, nullptr);
    statistics->AddComponent<CustomizeDrawingStatisticsPresenter>();

    // Both tabs start hidden: the first published tab fades its own in.
    auto* skinTab = MakeFadePanel("SkinTab", window->owner(), false);
    auto* itemTab = MakeFadePanel("ItemTab", window->owner(), false);
    for (auto* tab : {skinTab, itemTab}) {
      Rect(tab->owner()).SetSizeDelta({880, 700});
      Rect(tab->owner()).SetAnchoredPosition({0, -380});
    }

    auto* view = root->AddComponent<CustomizeWindowView>();
    view->SetPanels(window, skinTab, itemTab);
    root->AddComponent<CustomizeWindowModel>();
    root->AddComponent<CustomizeWindowPresenter>();
    auto* pool = MakeRect("AvatarObjectPool", root);
    pool->SetActive(false);

    TabParts parts{&dialog, switcher, window->owner(), nullptr, rotate};
    if (tabs.skin) {
      parts.panel = skinTab->owner();
      tabs.skin(parts);
    }
    if (tabs.item) {
      parts.panel = itemTab->owner();
      tabs.item(parts);
    }

    // Last: it finds the shell's parts. Built when the template wakes, before the tabs' own scopes.
    auto* scope = root->AddComponent<CustomizeLifetimeScope>();
    scope->SetAvatarObjectPool(pool);
  });
}

}  // namespace hv::customize_dialog
