/*
 * Builds the object trees of the four screenshot dialogs in code and lists them by name. Each
 * builder sizes the body, creates the labels, buttons and hidden templates, and hands them to the
 * dialog or the viewer. Where a presenter is needed it is added next and given its dialog or
 * viewer, and the lifetime scope comes last, since the injection it starts relies on those links.
 * The small helpers at the top keep the shared parts alike.
 */
#include "Core/UI/ScreenShot/ScreenShotDialogTemplates.h"

#include "Core/UI/ScreenShot/ScreenShotDialogPresenters.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/FitBodyToCanvas.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/InputField.h"
#include "engine/UI/Layout.h"
#include "engine/UI/Mask.h"
#include "engine/UI/ScrollView.h"

namespace hv {

namespace {

using namespace dialog_templates;

engine::Label* MakeLabel(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                         engine::Vector2 size) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetAnchoredPosition(position);
  Rect(o).SetSizeDelta(size);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(kTextColor);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  // Labels lie on top of buttons, so they must let taps through to what is beneath.
  label->SetRaycastTarget(false);
  return label;
}

engine::Button* MakeCaptionedButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                                    const std::string& caption) {
  auto* button = MakeButton(name, parent, position);
  // The name matters: MakeLocalizedButton finds this child by it.
  auto* label = MakeLabel("Caption", &button->object(), {0, 0}, {200, 80});
  label->SetColor(engine::Color::White());
  label->SetText(caption);
  return button;
}

// The same with the localised text of `captionKey`.
engine::Button* MakeLocalizedButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                                    const std::string& captionKey) {
  // The caption starts empty because LocalizedText supplies the text from the key.
  auto* button = MakeCaptionedButton(name, parent, position, "");
  button->object().transform().Find("Caption")->object().AddComponent<LocalizedText>()->SetKey(captionKey);
  return button;
}

ToastView* BuildToastTemplate(engine::SceneObject* parent) {
  auto* toast = MakeRect("ToastTemplate", parent);
  // Switched off at once: this object is only the pattern the dialog gets as its toast template.
  toast->SetActive(false);
  auto* body = MakeRect("Body", toast);
  Rect(body).SetSizeDelta({460, 80});
  // Neither the toast's background nor its text takes taps, so the buttons under a toast stay
  // usable.
  body->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* message = MakeRect("Message", body)->AddComponent<engine::Label>();
  message->SetColor(kTextColor);
  message->SetAlignment(engine::Alignment::MiddleCenter);
  message->SetRaycastTarget(false);
  auto* view = toast->AddComponent<ToastView>();
  // The two components go on different objects, so the order in which the arguments are evaluated
  // does not matter.
  view->SetParts(toast->AddComponent<engine::Canvas>(), message, body->AddComponent<engine::CanvasGroup>());
  return view;
}

LoadingView* BuildLoadingTemplate(engine::SceneObject* parent) {
  auto* busy = MakeRect("LoadingTemplate", parent);
  busy->SetActive(false);
  Stretch(busy);
  // Black at 40 percent over the whole parent: the dialog stays visible but dimmed while it is
  // busy.
  busy->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.4f});
  auto* spinnerObject = MakeRect("Spinner", busy);
  spinnerObject->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* spinner = spinnerObject->AddComponent<LoadingImage>();
  // The component turns the object it sits on, so its own transform is passed.
  spinner->SetLoadingImage(&spinnerObject->transform());
  auto* view = busy->AddComponent<LoadingView>();
  view->SetParts(busy->AddComponent<engine::Canvas>(), spinner);
  return view;
}

// Square: the thumbnail's fit narrows the frame along the picture's short side, so a
// 16:9 picture comes out side x side * 9 / 16.
ThumbnailView* MakeThumbnail(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                             float side) {
  // With a side of 400, as in the tweet dialog, a 16:9 picture ends up 400 x 225.
  auto* o = MakeRect(name, parent);
  Rect(o).SetAnchoredPosition(position);
  Rect(o).SetSizeDelta({side, side});
  auto* view = o->AddComponent<ThumbnailView>();
  auto* raw = o->AddComponent<engine::RawImage>();
  raw->SetRaycastTarget(false);
  view->SetRawImage(raw);
  return view;
}

// Lays out the title, the picture area and a row for the share buttons. The row starts empty: the
// three buttons are made as templates in a hidden object, and the group is told which template
// belongs to which type. The presenter later picks the types to show.
engine::SceneObject* BuildShareDialog(engine::SceneObject* parent) {
  return BuildDialog<ScreenShotShareDialog>(parent, "ScreenShotShareDialog", [](ScreenShotShareDialog& d,
                                                                                engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({720, 560});
    auto* titleFrame = MakeRect("TitleFrame", &body);
    Rect(titleFrame).SetAnchoredPosition({0, 230});
    // Clear of the close square in the top right corner.
    Rect(titleFrame).SetSizeDelta({500, 60});
    auto* title = MakeLabel("Title", titleFrame, {0, 0}, {500, 60});
    auto* descriptionFrame = MakeRect("DescriptionFrame", &body);
    Rect(descriptionFrame).SetAnchoredPosition({0, -160});
    auto* description = MakeLabel("Description", descriptionFrame, {0, 0}, {600, 40});
    // Hidden from the start, though the dialog still receives its label as descriptionText.
    descriptionFrame->SetActive(false);
    auto* contents = MakeRect("Contents", &body);
    Rect(contents).SetAnchoredPosition({0, 30});
    // Exactly 16:9, since 480 * 9 / 16 = 270.
    Rect(contents).SetSizeDelta({480, 270});
    auto* row = MakeRect("ShareButtons", &body);
    Rect(row).SetAnchoredPosition({0, -210});
    Rect(row).SetSizeDelta({660, 90});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(20);
    layout->SetChildAlignment(engine::Alignment::MiddleCenter);
    // The row neither resizes nor stretches its children, so the buttons keep their 200 x 80.
    // Three of them with two gaps of 20 take 640 of the 660 available; a fourth would not fit.
    layout->SetChildControlSize(false, false);
    layout->SetChildForceExpand(false, false);
    auto* group = row->AddComponent<ShareButtonGroup>();
    auto* templates = MakeRect("ButtonTemplates", &body);
    // The inactive parent hides all button templates together, so the buttons themselves can stay
    // active.
    templates->SetActive(false);
    struct Kind {
      // The group's type, the object name and the text key of one button. The button for the
      // platform's share sheet is registered under the Android type.
      ShareButtonGroup::ButtonType type;
      const char* name;
      const char* caption;
    };
    for (const Kind& k : {Kind{ShareButtonGroup::ButtonType::Twitter, "TwitterButton", "SCREENSHOT_TWEET"},
                          Kind{ShareButtonGroup::ButtonType::Download, "DownloadButton", "SCREENSHOT_SAVE"},
                          Kind{ShareButtonGroup::ButtonType::Android, "OtherButton", "SCREENSHOT_SHARE"}}) {
      auto* button = MakeLocalizedButton(k.name, templates, {0, 0}, k.caption);
      Rect(&button->object()).SetSizeDelta({200, 80});
      group->AddTemplate(k.type, button);
    }
    // Braced initialisers run from left to right, so the close button, the loading template and
    // the toast template become children of the body in that order.
    d.SetParts({.shareButtonGroup = group,
                .closeButton = MakeCloseButton(body),
                .titleText = title,
                .descriptionText = description,
                .contents = contents,
                .loadingViewTemplate = BuildLoadingTemplate(&body),
                .toastViewTemplate = BuildToastTemplate(&body)});
    // The dialog is set before the scope is added: Construct reads it, and without it would
    // subscribe to the sign-in state but to none of the dialog's own events.
    d.object().AddComponent<ScreenShotSharePresenter>()->SetDialog(&d);
    d.object().AddComponent<ScreenShotDialogLifetimeScope>();  // last: injects the presenter
  });
}

// Lays out the picture, the input field, the hash tags and the post button from top to bottom. The
// post itself is the presenter's work, which listens to the dialog and not to the button.
engine::SceneObject* BuildTweetDialog(engine::SceneObject* parent) {
  return BuildDialog<ScreenShotTweetDialog>(parent, "ScreenShotTweetDialog", [](ScreenShotTweetDialog& d,
                                                                                engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({720, 620});
    auto* field = MakeRect("InputField", &body);
    Rect(field).SetAnchoredPosition({0, -120});
    Rect(field).SetSizeDelta({600, 80});
    field->AddComponent<engine::Image>();
    auto* input = field->AddComponent<engine::InputField>();
    auto* text = MakeRect("Text", field);
    // Leaves a margin of 10 at the sides and 2 above and below inside the 600 x 80 field.
    Rect(text).SetSizeDelta({580, 76});
    auto* label = text->AddComponent<engine::Label>();
    label->SetColor(kTextColor);
    // A tap on the text has to reach the input field behind it.
    label->SetRaycastTarget(false);
    input->SetTextComponent(label);
    d.SetParts({.closeButton = MakeCloseButton(body),
                .tweetButton = MakeLocalizedButton("TweetButton", &body, {0, -240}, "SCREENSHOT_POST"),
                .thumbnailView = MakeThumbnail("ThumbnailView", &body, {0, 100}, 400),
                .inputField = input,
                .hashTagsText = MakeLabel("HashTags", &body, {0, -180}, {600, 40}),
                .loadingViewTemplate = BuildLoadingTemplate(&body),
                .toastViewTemplate = BuildToastTemplate(&body)});
    // Construct subscribes to the dialog's tweet event only if the dialog is already set here.
    d.object().AddComponent<ScreenShotTweetPresenter>()->SetDialog(&d);
    d.object().AddComponent<ScreenShotDialogLifetimeScope>();  // last: injects the presenter
  });
}

// Has no presenter of its own: the share presenter loads this dialog and adds the listener that
// closes it and opens the settings.
engine::SceneObject* BuildCameraRollDialog(engine::SceneObject* parent) {
  return BuildDialog<CameraRollDialog>(parent, "CameraRollDialog", [](CameraRollDialog& d, engine::SceneObject& body) {
    MakeLabel("Message", &body, {0, 60}, {560, 120})
        ->object().AddComponent<LocalizedText>()->SetKey("SCREENSHOT_PHOTO_PERMISSION");
    // Handed to the dialog so that the share presenter can get it back through OpenSettingButton.
    d.SetOpenSettingButton(MakeLocalizedButton("OpenSettingButton", &body, {0, -110}, "COMMON_SETTINGS"));
    d.SetCloseButton(MakeCloseButton(body));
    d.object().AddComponent<ScreenShotDialogLifetimeScope>();  // last: injects the dialog
  });
}

// A two-column list of cells in a masked scroll view under the title, a spinner, the
// load-more button and the note that the album is empty; upright, one column in a tall
// body. Its close square keeps inside the photo mode's corner buttons.
engine::SceneObject* BuildViewerDialog(engine::SceneObject* parent) {
  return BuildDialog<ScreenshotViewerDialog>(parent, "ScreenshotViewerDialog", [](ScreenshotViewerDialog& d,
                                                                                  engine::SceneObject& body) {
    // A 16:9 cell, 360 * 9 / 16 = 202.5 rounded up. The grid and the cell template both use it, so
    // they cannot drift apart.
    constexpr engine::Vector2 kCell{360, 203};
    Rect(&body).SetSizeDelta({840, 600});
    // Smaller than the others: it stands clear of the list's top edge.
    d.SetCloseButton(MakeCloseButton(body, 64, 8));
    auto* title = MakeLabel("Title", &body, {0, 260}, {560, 60});
    title->SetFontSize(32);
    title->object().AddComponent<LocalizedText>()->SetKey("SCREENSHOT_ALBUM");
    auto* scrollObject = MakeRect("ScrollView", &body);
    Rect(scrollObject).SetAnchoredPosition({0, -30});
    // The width decides the columns: 780 less 24 of padding leaves 756, enough for two cells and a
    // gap (736) but not for three (1112).
    Rect(scrollObject).SetSizeDelta({780, 500});
    auto* viewport = MakeRect("Viewport", scrollObject);
    Stretch(viewport);
    viewport->AddComponent<engine::Image>()->SetColor({0.9f, 0.9f, 0.9f, 1});
    viewport->AddComponent<engine::Mask>();
    auto* content = MakeRect("Content", viewport);
    // Stretched across the viewport's top edge with the pivot at the top, so the width follows the
    // viewport and added rows extend the list downwards.
    Rect(content).SetAnchors({0, 1}, {1, 1});
    Rect(content).SetPivot({0.5f, 1});
    Rect(content).SetSizeDelta({0, 0});
    auto* layout = content->AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize(kCell);
    layout->SetSpacing({16, 16});
    layout->SetPadding({12, 12, 12, 12});
    layout->SetChildAlignment(engine::Alignment::UpperCenter);
    auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
    // The height comes from the rows, which is what gives the view something to scroll. Five
    // pictures make three rows: 3 * 203 + 2 * 16 + 24 = 665, more than the 500 of the view.
    fitter->SetVerticalFit(engine::FitMode::PreferredSize);
    auto* scroll = scrollObject->AddComponent<engine::ScrollView>();
    scroll->SetViewport(&Rect(viewport));
    scroll->SetContent(&Rect(content));
    scroll->SetHorizontal(false);
    // A child of the viewport and not of the content, where the grid would place it as a cell and
    // it would scroll along.
    auto* empty = MakeRect("EmptyNote", viewport);
    empty->SetActive(false);
    Stretch(empty);
    // Keeps the stretched note 40 away from each edge of the viewport.
    Rect(empty).SetOffsetMin({40, 40});
    Rect(empty).SetOffsetMax({-40, -40});
    auto* note = empty->AddComponent<engine::Label>();
    note->SetColor(kTextColor);
    note->SetFontSize(28);
    note->SetAlignment(engine::Alignment::MiddleCenter);
    note->SetRaycastTarget(false);
    empty->AddComponent<LocalizedText>()->SetKey("SCREENSHOT_ALBUM_EMPTY");

    // The pattern for the list's cells. It sits under the body and is inactive, so the grid does
    // not count it as a picture.
    auto* cellObject = MakeRect("ScreenshotImage", &body);
    cellObject->SetActive(false);
    Rect(cellObject).SetSizeDelta(kCell);
    auto* raw = cellObject->AddComponent<engine::RawImage>();
    auto* cellButton = cellObject->AddComponent<engine::Button>();
    auto* cell = cellObject->AddComponent<ScreenshotImage>();
    cell->SetParts(raw, cellButton, nullptr, {0.6f, 0.6f, 0.6f, 1});
    // The same grey that SetParts receives above, so the template already has that colour; change
    // both together.
    raw->SetColor({0.6f, 0.6f, 0.6f, 1});

    auto* spinnerObject = MakeRect("LoadingImage", &body);
    Rect(spinnerObject).SetSizeDelta({80, 80});
    spinnerObject->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* spinner = spinnerObject->AddComponent<LoadingImage>();
    spinner->SetLoadingImage(&spinnerObject->transform());
    auto* more = MakeLocalizedButton("LoadMoreButton", &body, {0, -250}, "SCREENSHOT_MORE");
    // Each entry gives an object its upright position and size. A list 600 wide leaves 576 inside
    // the padding, too little for two cells, so the grid falls back to one column. The list's top
    // edge at 400 stays below the title's lower edge at 430.
    body.AddComponent<FitBodyToCanvas>()->SetPortrait({660, 1000}, {{&title->object(), {0, 460}, {460, 60}},
                                                                    {scrollObject, {0, -30}, {600, 860}},
                                                                    {&more->object(), {0, -440}, {200, 80}}});

    auto* viewer = body.AddComponent<ScreenshotViewer>();
    // Content, parent and scroll view are passed as lists; this dialog has one of each, and the
    // grid is both the content and the parent of the cells.
    viewer->SetParts({.contentSizeFitter = fitter,
                      .screenshotTemplate = cell,
                      .contents = {&content->transform()},
                      .contentsParents = {&content->transform()},
                      .scrollRects = {scroll},
                      .loadMoreButtons = {more},
                      .loadingImage = spinner,
                      .emptyNote = empty});
    // Set before the scope, because Construct returns without binding the page and texture
    // requests when it has no viewer.
    d.object().AddComponent<ScreenshotGalleryPresenter>()->SetViewer(viewer);
    d.object().AddComponent<ScreenShotDialogLifetimeScope>();  // last: injects the presenter
  });
}

}  // namespace

const std::vector<screenshot_dialogs::Template>& screenshot_dialogs::Templates() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The names equal those the builders give their dialogs; a new dialog needs an entry here as
  // well as its builder.
  static const std::vector<Template> templates{
      {"ScreenShotShareDialog", BuildShareDialog},
      {"ScreenShotTweetDialog", BuildTweetDialog},
      {"CameraRollDialog", BuildCameraRollDialog},
      {"ScreenshotViewerDialog", BuildViewerDialog},
  };
  return templates;
}

}  // namespace hv
