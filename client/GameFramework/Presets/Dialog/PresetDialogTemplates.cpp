/*
 * Builds the preset dialogs and settings rows in code, as trees of named objects with their
 * components wired together. Templates pairs each dialog name with a builder; a builder makes the
 * parts, hands them to the dialog through its setters and returns the object. Small helpers make
 * labels, buttons and rows, and larger ones make the choice list and the fitted list that several
 * dialogs share. Object names are part of the contract, since the contents find their parts by
 * path. Rows are made asleep and get their content component after their parts.
 */
#include "GameFramework/Presets/Dialog/PresetDialogTemplates.h"

#include "GameFramework/Presets/Dialog/AppQuitDialog.h"
#include "GameFramework/Presets/Dialog/DisplaySettings.h"
#include "GameFramework/Presets/Dialog/FooterContent.h"
#include "GameFramework/Presets/Dialog/MicSettings.h"
#include "GameFramework/Presets/Dialog/NetworkErrorDialog.h"
#include "GameFramework/Presets/Dialog/ShareDialog.h"
#include "GameFramework/Presets/Dialog/SoundSettings.h"

#include "Localize/LocalizedText.h"
#include "Localize/View/LanguageCellContent.h"
#include "Localize/View/LanguageDialog.h"
#include "Localize/View/LocaleCellContent.h"
#include "Localize/View/LocaleDialog.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ListTemplates.h"

#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"

namespace hv::preset_dialogs {

using namespace dialog_templates;

namespace {

// The width of the list and its rows. The dialogs ask for 40 more, which the list's side insets of
// 20 each take up again.
constexpr float kSettingsWidth = 760;
// Rows are laid out from the middle, so the footer reaches from -180 to 180. Its parts lie between
// -155, the bottom of the version line, and 160, the top of the account buttons.
constexpr float kFooterHeight = 360;
// A row's parts keep this far from its sides: the list is narrower in portrait.
constexpr float kRowMargin = 24;
const engine::Color kOnColor = engine::Color8(76, 175, 80, 255).ToColor();
const engine::Color kOffColor = engine::Color8(158, 158, 158, 255).ToColor();
const engine::Color kRowColor = engine::Color8(255, 255, 255, 255).ToColor();

engine::Label* MakeLabel(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                         engine::Vector2 size, float fontSize, engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetAnchoredPosition(position);
  Rect(o).SetSizeDelta(size);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(kTextColor);
  label->SetFontSize(fontSize);
  label->SetAlignment(alignment);
  // A label takes no raycasts, so a press on a button's text reaches the button beneath.
  label->SetRaycastTarget(false);
  return label;
}

engine::Label* LocalizedLabel(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                              engine::Vector2 size, float fontSize, const std::string& key,
                              engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  auto* label = MakeLabel(name, parent, position, size, fontSize, alignment);
  auto* text = label->object().AddComponent<LocalizedText>();
  // Given its label now: in a row that still sleeps it would find it only on waking.
  if (label->richText()) {
    text->SetRichTextUI(label);
  } else {
    text->SetTextLabel(label);
  }
  // The key comes after the label is handed over, so the text has somewhere to go.
  text->SetKey(key);
  return label;
}

engine::Label* ButtonLabel(engine::Button* button, const std::string& key, float fontSize = 26) {
  auto* label = LocalizedLabel("Text", &button->object(), {0, 0}, Rect(&button->object()).sizeDelta(), fontSize, key);
  label->SetColor(engine::Color::White());
  // Stretched over the button with no size of its own, so the label follows the button when it is
  // resized later; the size passed above no longer matters.
  Rect(&label->object()).SetAnchors({0, 0}, {1, 1});
  Rect(&label->object()).SetSizeDelta({0, 0});
  return label;
}

// A choice list (500 x 600 of 500 x 90 rows) with a title and a close button.
template <class D, class Cell>
engine::SceneObject* BuildChoiceDialog(engine::SceneObject* parent, const std::string& name, const std::string& titleKey) {
  // D must offer SetTableView and SetCloseButton, and Cell must offer SetColors with the normal
  // colour first. The body is 820 high, so its top is at 410: the title spans 390 to 330, and the
  // list, 640 high about -30, spans 290 to -350.
  return BuildDialog<D>(parent, name, [titleKey](D& dialog, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({600, 820});
    LocalizedLabel("Title", &body, {0, 360}, {500, 60}, 34, titleKey);
    auto* table = MakeTableList(&body, {520, 640}, {520, 90}, [](engine::SceneObject& cell) {
      // The text is made before the cell component, which looks for a label among its children;
      // MicDeviceSettingCell does so as early as OnCreate.
      MakeLabel("Text", &cell, {0, 0}, {500, 80}, 30);
      cell.AddComponent<Cell>()->SetColors(kTextColor, engine::Color8(255, 115, 51, 255).ToColor());
    });
    Rect(&table->object()).SetAnchoredPosition({0, -30});
    dialog.SetTableView(table);
    auto* close = MakeButton("CloseButton", &body, {240, 360});
    Rect(&close->object()).SetSizeDelta({80, 80});
    ButtonLabel(close, "SETTINGS_CLOSE", 30);
    dialog.SetCloseButton(close);
  });
}

// Spans its parent's width between the two margins, `height` high about `y`.
void SpanWidth(engine::SceneObject* o, float y, float height, float margin = 0) {
  // Both offsets count from the anchors at the parent's side edges and mid height. With y 130 and
  // height 60 the object lies between 100 and 160 and is as wide as its parent, less the margins.
  Rect(o).SetAnchors({0, 0.5f}, {1, 0.5f});
  Rect(o).SetOffsetMin({margin, y - height / 2});
  Rect(o).SetOffsetMax({-margin, y + height / 2});
}

// Buttons of one size in rows that wrap at the parent's width, centred.
engine::GridLayoutGroup* ButtonGrid(engine::SceneObject* o, engine::Vector2 cell) {
  auto* grid = o->AddComponent<engine::GridLayoutGroup>();
  // Sets the width for every button in the grid, whatever size a button was made with. Four cells
  // of 170 with three gaps of 12 take 716 and fit one row of the 760 wide list.
  grid->SetCellSize(cell);
  grid->SetSpacing({12, 12});
  grid->SetChildAlignment(engine::Alignment::MiddleCenter);
  return grid;
}

// Builds the tree that FooterContent reads. The paths, such as "OfficialAccounts/FacebookButton",
// must match its ElementNames exactly, since an element under another name is treated as absent.
// The order of the children is free, because they are found by name.
SettingsCellContent* BuildFooter(engine::SceneObject* parent) {
  auto* row = MakeRect("Footer", parent);
  // FooterContent uses its table, app and actions without a check when it is created, so it must
  // not wake before they are set.
  row->SetActive(false);  // woken by the list once handed its services
  Rect(row).SetSizeDelta({kSettingsWidth, kFooterHeight});
  auto* accounts = MakeRect("OfficialAccounts", row);
  SpanWidth(accounts, 130, 60);
  ButtonGrid(accounts, {170, 60});
  const char* accountKeys[] = {"SETTINGS_FOOTER_SITE", "SETTINGS_FOOTER_FACEBOOK", "SETTINGS_FOOTER_TWITTER",
                               "SETTINGS_FOOTER_INSTAGRAM"};
  const char* accountNames[] = {"HalvernButton", "FacebookButton", "TwitterButton", "InstagramButton"};
  // Names and keys are paired by position, so an entry added to one array needs its partner in the
  // other and a new loop limit.
  for (int i = 0; i < 4; ++i) {
    auto* b = MakeButton(accountNames[i], accounts, {0, 0});
    ButtonLabel(b, accountKeys[i], 22);
  }
  // Two rows of three on a wide list, of two on a narrow one.
  auto* terms = MakeRect("Terms", row);
  SpanWidth(terms, 20, 140);
  // The width of 220 is a first value: FooterContent::UpdateLayout later replaces it with that of
  // the widest label and keeps the height of 64. At 220, three cells and two gaps take 684 of 760,
  // and a fourth wraps.
  ButtonGrid(terms, {220, 64});
  const char* termKeys[] = {"SETTINGS_FOOTER_TERMS", "SETTINGS_FOOTER_PRIVACY_POLICY", "SETTINGS_FOOTER_SUPPORT",
                            "SETTINGS_FOOTER_PRIVACY_SETTINGS"};
  const char* termNames[] = {"TermsOfServiceButton", "PrivacyPolicyButton", "CustomerSupportButton",
                             "PrivacySettingsButton"};
  for (int i = 0; i < 4; ++i) {
    auto* b = MakeButton(termNames[i], terms, {0, 0});
    ButtonLabel(b, termKeys[i], 24);
  }
  SpanWidth(&MakeLabel("CopyrightText", row, {0, 0}, {0, 0}, 22)->object(), -90, 40);
  SpanWidth(&MakeLabel("AppVersionText", row, {0, 0}, {0, 0}, 22)->object(), -135, 40);
  return row->AddComponent<FooterContent>();
}

}  // namespace

// Makes the part that rows share, a background and a title on the left. The caller adds the
// control on the right and then the content component, as the Locale row below does.
engine::SceneObject* MakeRowObject(const std::string& name, engine::SceneObject* parent, float height,
                                   const std::string& titleKey) {
  auto* row = MakeRect(name, parent);
  row->SetActive(false);  // woken by the list once handed its services
  Rect(row).SetSizeDelta({kSettingsWidth, height});
  // Made before the title and the control, so that it is drawn behind them. The negative size
  // leaves 8 free at each side and 5 above and below, which shows as a gap between rows.
  auto* background = MakeRect("Background", row);
  Rect(background).SetAnchors({0, 0}, {1, 1});
  Rect(background).SetSizeDelta({-16, -10});
  auto* image = background->AddComponent<engine::Image>();
  image->SetColor(kRowColor);
  image->SetRaycastTarget(false);
  // The left half, whatever the row's width; a long title shrinks rather than run on.
  auto* title = LocalizedLabel("Title", row, {0, 0}, {0, 0}, 28, titleKey, engine::Alignment::MiddleLeft);
  Rect(&title->object()).SetAnchors({0, 0}, {0.5f, 1});
  // In a row of 760 by 90 the title runs from 24 to 372, that is 380 less 8, and is 80 high. The
  // control on the right half therefore does not meet it.
  Rect(&title->object()).SetOffsetMin({kRowMargin, 5});
  Rect(&title->object()).SetOffsetMax({-8, -5});
  title->SetAutoSize(true, 18, 28);
  return row;
}

// Pins a row's control to the row's right side.
void PinRight(engine::SceneObject* o, engine::Vector2 size) {
  Rect(o).SetAnchors({1, 0.5f}, {1, 0.5f});
  // With the pivot on the right edge, the position is the distance of that edge from the row's
  // side. A control 160 wide in a row of 760 covers 576 to 736.
  Rect(o).SetPivot({1, 0.5f});
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition({-kRowMargin, 0});
}

// Puts an on and an off button of the same size on the same spot and hands both to the
// ToggleButton.
void AddToggleParts(engine::SceneObject* row) {
  auto* toggleObject = MakeRect("Toggle", row);
  PinRight(toggleObject, {160, 64});
  auto* toggle = toggleObject->AddComponent<ToggleButton>();
  auto* on = MakeButton("OnButton", toggleObject, {0, 0});
  Rect(&on->object()).SetSizeDelta({160, 64});
  on->object().GetComponent<engine::Image>()->SetColor(kOnColor);
  ButtonLabel(on, "SETTINGS_ON");
  auto* off = MakeButton("OffButton", toggleObject, {0, 0});
  Rect(&off->object()).SetSizeDelta({160, 64});
  off->object().GetComponent<engine::Image>()->SetColor(kOffColor);
  ButtonLabel(off, "SETTINGS_OFF");
  toggle->SetOnButton(on);
  toggle->SetOffButton(off);
}

void AddSliderParts(engine::SceneObject* row) {
  auto* sliderObject = MakeRect("Slider", row);
  // The right half of the row.
  Rect(sliderObject).SetAnchors({0.5f, 0.5f}, {1, 0.5f});
  // In a row of 760 the slider covers 388 to 730 and is 36 high. It ends 6 further in than the
  // other controls.
  Rect(sliderObject).SetOffsetMin({8, -18});
  Rect(sliderObject).SetOffsetMax({-kRowMargin - 6, 18});
  sliderObject->AddComponent<engine::Image>()->SetColor(kOffColor);
  auto* slider = sliderObject->AddComponent<engine::Slider>();
  slider->SetRange(0.f, 1.f);
  auto* fill = MakeRect("Fill", sliderObject);
  // Full height; the slider sets the horizontal anchors to its value.
  Rect(fill).SetAnchors({0, 0}, {1, 1});
  Rect(fill).SetSizeDelta({0, 0});
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->SetColor(kButtonColor);
  // The fill covers the slider's own image, so it takes no raycasts and leaves presses to the
  // slider.
  fillImage->SetRaycastTarget(false);
  slider->SetFillRect(&Rect(fill));
}

// The names "Button" and "Value" are looked up by contents such as MicDeviceSetting, which writes
// the device name to "Button/Value". The label gets no text here, so it is up to the content to
// fill it.
void AddButtonParts(engine::SceneObject* row) {
  auto* button = MakeButton("Button", row, {0, 0});
  PinRight(&button->object(), {240, 64});
  auto* value = MakeLabel("Value", &button->object(), {0, 0}, {230, 60}, 26);
  value->SetColor(engine::Color::White());
}

// Returns factories, not rows: nothing is built until a factory is called with a parent. The order
// here is the order of the list, and the footer is last.
std::vector<SettingsCellFactory> UserSettingsRows() {
  return {
      ToggleRow<BGMSetting>("BGM", "SETTINGS_BGM"),
      ToggleRow<SESetting>("SE", "SETTINGS_SE"),
      ToggleRow<VoiceSetting>("Voice", "SETTINGS_VOICE"),
      SliderRow<BGMVolumeSetting>("BGMVolume", "SETTINGS_BGM_VOLUME"),
      SliderRow<SEVolumeSetting>("SEVolume", "SETTINGS_SE_VOLUME"),
      SliderRow<VoiceVolumeSetting>("VoiceVolume", "SETTINGS_VOICE_VOLUME"),
      SliderRow<ScreenVolumeSetting>("ScreenVolume", "SETTINGS_SCREEN_VOLUME"),
      ButtonRow<MicDeviceSetting>("MicDevice", "SETTINGS_MIC_DEVICE"),
      ToggleRow<VibrationSetting>("Vibrate", "SETTINGS_VIBRATE"),
      ToggleRow<PushNotificationSetting>("PushNotifications", "SETTINGS_PUSH_NOTIFICATIONS"),
      ButtonRow<LanguageSetting>("Language", "SETTINGS_LANGUAGE"),
      ButtonRow<PlayerVisibilitySetting>("PlayerVisibility", "SETTINGS_PLAYER_VISIBILITY"),
      ButtonRow<VsyncSetting>("Vsync", "SETTINGS_VSYNC"),
      [](engine::SceneObject* parent) -> SettingsCellContent* {
        // The region's flag left of its code on the row's button.
        auto* row = MakeRowObject("Locale", parent, 90, "SETTINGS_LOCALE");
        AddButtonParts(row);
        auto* button = row->transform().Find("Button")->owner();
        auto* flag = MakeRect("Flag", button);
        Rect(flag).SetSizeDelta({48, 33});
        // The button is 240 wide about its middle, so the flag, 48 wide at -80, covers -104 to -56
        // and stays inside its left edge.
        Rect(flag).SetAnchoredPosition({-80, 0});
        auto* image = flag->AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        // No picture is set here, and an enabled image without one would draw as a plain
        // rectangle.
        image->SetEnabled(false);
        return row->AddComponent<LocaleSetting>();
      },
      ToggleRow<NamePlateSetting>("NamePlate", "SETTINGS_NAME_PLATE"),
      ToggleRow<PlayerIconSetting>("PlayerIcon", "SETTINGS_PLAYER_ICON"),
      ToggleRow<AreaInformationSetting>("AreaInformation", "SETTINGS_AREA_INFORMATION"),
      ToggleRow<DebugInformationSetting>("DebugInformation", "SETTINGS_DEBUG_INFORMATION"),
      BuildFooter,
  };
}

namespace {

// A body that fits the screen (DialogBodyFitter over a wanted size of 800 x 1100): the
// title and close button pinned to its top, the list filling the rest.
engine::SceneObject* BuildFittedList(engine::SceneObject& body, engine::Vector2 wanted, const std::string& titleKey,
                                     TableView*& table, engine::Button*& close, DialogBodyFitter*& fitter) {
  // Carries the wanted size for the fitter, apart from the body, whose own size can then change
  // with the screen without losing the original wish.
  auto* wantedRect = MakeRect("Content", &body);
  Rect(wantedRect).SetSizeDelta(wanted);
  Rect(&body).SetSizeDelta(wanted);
  auto* title = LocalizedLabel("Title", &body, {0, -50}, {500, 70}, 38, titleKey);
  // Anchored to the top, the title has its middle 50 below the body's upper edge and covers 15 to
  // 85, clear of the list that starts at 100.
  Rect(&title->object()).SetAnchors({0.5f, 1}, {0.5f, 1});
  // The row callback is empty because the rows come from the content's own templates. The size
  // given here is replaced by the offsets below: a body of 800 by 1100 leaves a list of 760 by
  // 980.
  table = MakeTableList(&body, {kSettingsWidth, 960}, {kSettingsWidth, 90}, [](engine::SceneObject&) {});
  Rect(&table->object()).SetAnchors({0, 0}, {1, 1});
  Rect(&table->object()).SetOffsetMin({20, 20});
  Rect(&table->object()).SetOffsetMax({-20, -100});
  close = MakeButton("CloseButton", &body, {-60, -50});
  // Counted from the top right corner, the button covers 20 to 100 from the side and 10 to 90 from
  // the top, so it also ends above the list.
  Rect(&close->object()).SetAnchors({1, 1}, {1, 1});
  Rect(&close->object()).SetSizeDelta({80, 80});
  ButtonLabel(close, "SETTINGS_CLOSE", 30);
  // The table, button and fitter go back through the reference parameters, and the caller must
  // still hand them to its dialog and content.
  fitter = body.AddComponent<DialogBodyFitter>();
  fitter->SetContent(&Rect(wantedRect));
  return &body;
}

engine::SceneObject* BuildUserSettings(engine::SceneObject* parent) {
  return BuildDialog<UserSettingsDialog>(parent, "UserSettingsDialog", [](UserSettingsDialog& dialog, engine::SceneObject& body) {
    TableView* table = nullptr;
    engine::Button* close = nullptr;
    DialogBodyFitter* fitter = nullptr;
    BuildFittedList(body, {kSettingsWidth + 40, 1100}, "SETTINGS_TITLE", table, close, fitter);
    table->SetSpacing(4);
    auto* content = body.AddComponent<UserSettingsContent>();
    content->SetTableView(table);
    // The list's own rect is given as the content's body, not the dialog body that also holds the
    // title and close button.
    content->SetBody(&Rect(&table->object()));
    content->SetCellContentTemplates(UserSettingsRows());
    dialog.SetContent(content);
    dialog.SetCloseButton(close);
    dialog.SetBodyFitter(fitter);
  });
}

engine::SceneObject* BuildNetworkError(engine::SceneObject* parent) {
  return BuildDialog<NetworkErrorDialog>(parent, "NetworkErrorDialog", [](NetworkErrorDialog& dialog, engine::SceneObject& body) {
    LocalizedLabel("Title", &body, {0, 140}, {540, 60}, 36, "NETWORK_ERROR_TITLE");
    LocalizedLabel("Message", &body, {0, 20}, {560, 160}, 28, "NETWORK_ERROR_MESSAGE");
    auto* ok = MakeButton("OkButton", &body, {0, -120});
    ButtonLabel(ok, "SETTINGS_OK");
    // Without this the dialog gets no OK listener, as NetworkErrorDialog connects only a button it
    // was given before it starts.
    dialog.SetOkButton(ok);
  });
}

engine::SceneObject* BuildAppQuit(engine::SceneObject* parent) {
  return BuildDialog<AppQuitDialog>(parent, "AppQuitDialog", [](AppQuitDialog& dialog, engine::SceneObject& body) {
    WireMessage(dialog, body);
    dialog.SetRawTitle("");
    dialog.SetCancelButton(MakeButton("CancelButton", &body, {-150, -120}));
  });
}

engine::SceneObject* BuildDownloadProgress(engine::SceneObject* parent) {
  return BuildDialog<DownloadProgressDialog>(parent, "DownloadProgressDialog",
                                             [](DownloadProgressDialog& dialog, engine::SceneObject& body) {
                                               auto* background = MakeRect("ProgressBar", &body);
                                               Rect(background).SetSizeDelta({500, 40});
                                               background->AddComponent<engine::Image>()->SetColor(kOffColor);
                                               auto* bar = MakeRect("Bar", background);
                                               Rect(bar).SetAnchors({0, 0}, {1, 1});
                                               // With the pivot on the left edge, a change of the
                                               // bar's width or scale leaves that edge in place, so
                                               // the bar grows to the right.
                                               Rect(bar).SetPivot({0, 0.5f});
                                               Rect(bar).SetSizeDelta({0, 0});
                                               auto* barImage = bar->AddComponent<engine::Image>();
                                               barImage->SetColor(kButtonColor);
                                               auto* progress = background->AddComponent<ProgressBar>();
                                               // The progress component sits on the background but
                                               // drives the inner bar; the background keeps its
                                               // full width as the track.
                                               progress->SetBar(barImage);
                                               dialog.SetProgressBar(progress);
                                             });
}

engine::SceneObject* BuildMicSettings(engine::SceneObject* parent) {
  return BuildDialog<MicSettingDialog>(parent, "MicSettingDialog", [](MicSettingDialog& dialog, engine::SceneObject& body) {
    TableView* table = nullptr;
    engine::Button* close = nullptr;
    DialogBodyFitter* fitter = nullptr;
    // The same frame as the user settings, only lower: 500 less the insets of 100 and 20 leaves
    // the list 380 high, room for its single row.
    BuildFittedList(body, {kSettingsWidth + 40, 500}, "SETTINGS_MIC_DEVICE", table, close, fitter);
    auto* content = body.AddComponent<MIcSettingsContents>();
    content->SetTableView(table);
    content->SetBody(&Rect(&table->object()));
    // The same row type, name and title key as in UserSettingsRows, so MicDeviceSetting finds its
    // parts in either dialog.
    content->SetCellContentTemplates({ButtonRow<MicDeviceSetting>("MicDevice", "SETTINGS_MIC_DEVICE")});
    dialog.SetCloseButton(close);
    dialog.SetBodyFitter(fitter);
  });
}

}  // namespace

const std::vector<Template>& Templates() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. It holds only names and functions; a dialog's objects are made when its builder runs.
  static const std::vector<Template> templates{
      {"UserSettingsDialog", BuildUserSettings},
      {"PlayerVisibilityDialog",
       [](engine::SceneObject* p) {
         return BuildChoiceDialog<PlayerVisibilityDialog, ChoiceCellContent>(p, "PlayerVisibilityDialog",
                                                                             "SETTINGS_PLAYER_VISIBILITY");
       }},
      {"VsyncDialog",
       [](engine::SceneObject* p) { return BuildChoiceDialog<VsyncDialog, ChoiceCellContent>(p, "VsyncDialog", "SETTINGS_VSYNC"); }},
      {"MicDeviceSettingDialog",
       [](engine::SceneObject* p) {
         // The cell type must be the one the dialog looks for. MicDeviceSettingDialog asks each
         // cell for a MicDeviceSettingCell and passes over a cell without one, which would leave
         // its row blank.
         return BuildChoiceDialog<MicDeviceSettingDialog, MicDeviceSettingCell>(p, "MicDeviceSettingDialog",
                                                                               "SETTINGS_MIC_DEVICE");
       }},
      {"LanguageDialog",
       [](engine::SceneObject* p) {
         return BuildChoiceDialog<LanguageDialog, LanguageCellContent>(p, "LanguageDialog", "SETTINGS_LANGUAGE");
       }},
      {"LocaleDialog",
       [](engine::SceneObject* p) {
         return BuildChoiceDialog<LocaleDialog, LocaleCellContent>(p, "LocaleDialog", "SETTINGS_LOCALE");
       }},
      {"MicSettingDialog", BuildMicSettings},
      {"NetworkErrorDialog", BuildNetworkError},
      {"AppQuitDialog", BuildAppQuit},
      {"DownloadProgressDialog", BuildDownloadProgress},
      {"ShareDialog", ShareDialog::BuildTemplate},
  };
  return templates;
}

}  // namespace hv::preset_dialogs
