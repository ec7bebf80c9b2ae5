/*
 * Builds the home, chat and craft pages in code under one panel and hands them to a single
 * presenter. Each page builder creates its objects, adds the view or presenter component last and
 * gives it the parts it has just made, so the wiring is done by pointer and not by object name.
 * The pages all stretch over the same panel and none is switched off here. Positions are worked
 * out from the given width, while heights are fixed numbers, so neighbouring parts must be changed
 * together.
 */
#include "Core/UI/Voxel/HomePagesTemplate.h"

#include "Core/UI/Voxel/VoxelUiParts.h"
#include "View/UI/DialogTemplates.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Layout.h"
#include "engine/UI/Mask.h"

namespace hv {

using dialog_templates::MakeButton;
using dialog_templates::MakeRect;
using dialog_templates::Rect;

namespace {

engine::SceneObject* Page(engine::SceneObject* panel, const char* name) {
  auto* page = MakeRect(name, panel);
  dialog_templates::Stretch(page);
  return page;
}

// Both anchors sit on one point, so the size is absolute and `at` is an offset from that point:
// anchor {0, 1} with {60, -40} means 60 right of and 40 below the parent's top left corner.
engine::Button* Button(engine::SceneObject* parent, const char* name, engine::Vector2 anchor, engine::Vector2 at,
                       engine::Vector2 size, const char* caption) {
  auto* button = MakeButton(name, parent, {0, 0});
  Rect(&button->object()).SetAnchors(anchor, anchor);
  Rect(&button->object()).SetSizeDelta(size);
  Rect(&button->object()).SetAnchoredPosition(at);
  voxel_ui::AddCaption(&button->object(), caption, 22);
  return button;
}

HomeUIView* BuildHomePage(engine::SceneObject* panel) {
  auto* page = Page(panel, "HomePage");
  // Under the picture, for as long as the user has none: a plain face.
  auto* placeholder = MakeRect("ProfilePlaceholder", page);
  Rect(placeholder).SetAnchors({0.5f, 1}, {0.5f, 1});
  Rect(placeholder).SetSizeDelta({160, 160});
  Rect(placeholder).SetAnchoredPosition({0, -140});
  placeholder->AddComponent<engine::Image>()->SetRaycastTarget(false);
  // Has the same anchors, size and position as the placeholder and is created after it, so a
  // picture covers the plain face fully. Move or resize both together.
  auto* icon = MakeRect("ProfileIcon", page);
  Rect(icon).SetAnchors({0.5f, 1}, {0.5f, 1});
  Rect(icon).SetSizeDelta({160, 160});
  Rect(icon).SetAnchoredPosition({0, -140});
  auto* image = icon->AddComponent<engine::RawImage>();
  image->SetRaycastTarget(false);
  auto* name = MakeRect("UserName", page);
  Rect(name).SetAnchors({0.5f, 1}, {0.5f, 1});
  Rect(name).SetSizeDelta({360, 48});
  // With centred pivots the picture spans 60 to 220 below the top edge and the name 226 to 274, so
  // the two do not touch.
  Rect(name).SetAnchoredPosition({0, -250});
  auto* nameLabel = name->AddComponent<engine::Label>();
  nameLabel->SetFontSize(32);
  nameLabel->SetBold(true);
  nameLabel->SetColor({0.96f, 0.97f, 1.f, 1.f});
  nameLabel->SetAlignment(engine::Alignment::MiddleCenter);
  // A long name shrinks from 32 down to 18 to fit the fixed box.
  nameLabel->SetAutoSize(true, 18, 32);
  nameLabel->SetRaycastTarget(false);
  auto* view = page->AddComponent<HomeUIView>();
  view->SetProfileIcon(image, nullptr);
  view->SetUserNameLabel(nameLabel);
  return view;
}

AIAgentView* BuildChatPage(engine::SceneObject* panel, float width) {
  auto* page = Page(panel, "AIAgentPage");
  page->AddComponent<engine::Image>()->SetColor({0.08f, 0.09f, 0.12f, 0.85f});
  engine::Button* back = Button(page, "BackButton", {0, 1}, {60, -40}, {100, 56}, "HOME_BACK");

  // The messages, newest at the bottom.
  auto* list = MakeRect("Messages", page);
  Rect(list).SetAnchors({0, 0}, {1, 1});
  // The insets leave room for the controls: the input row reaches up to 75 from the bottom, under
  // the 90 kept free, and the back button down to 68 from the top, within the 80.
  Rect(list).SetOffsetMin({10, 90});
  Rect(list).SetOffsetMax({-10, -80});
  auto* viewport = MakeRect("Viewport", list);
  dialog_templates::Stretch(viewport);
  viewport->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.2f});
  viewport->AddComponent<engine::Mask>();
  auto* content = engine::SceneObject::Create<engine::RectTransform>("Content", viewport);
  auto* contentRect = engine::RectTransform::Of(content);
  contentRect->SetAnchors({0, 1}, {1, 1});
  // Anchored and pivoted at the top edge, the content grows downwards as the fitter raises its
  // height to what the layout needs for its messages.
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetSizeDelta({0, 0});
  auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
  layout->SetSpacing(8);
  layout->SetChildForceExpand(false, false);
  // Messages keep the size they bring along; the layout only places them.
  layout->SetChildControlSize(false, false);
  content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::FitMode::PreferredSize);
  auto* scroll = list->AddComponent<engine::ScrollView>();
  scroll->SetViewport(engine::RectTransform::Of(viewport));
  scroll->SetContent(contentRect);
  scroll->SetHorizontal(false);

  // One message: the agent's bubble on the left, the user's on the right.
  auto* cellObject = MakeRect("AIAgentMessageCell", page);
  Rect(cellObject).SetSizeDelta({width - 20, 64});
  // Both bubbles are narrower than the cell and shifted 25 to their side. For a width of 360 the
  // cell is 340 wide and a bubble 270, so the agent's spans -160 to 110 around the centre, 10 from
  // the cell's left edge.
  auto bubble = [&](const char* name, float x, engine::Color color) {
    auto* o = MakeRect(name, cellObject);
    Rect(o).SetSizeDelta({width - 90, 60});
    Rect(o).SetAnchoredPosition({x, 0});
    o->AddComponent<engine::Image>()->SetColor(color);
    auto* text = MakeRect("Text", o);
    Rect(text).SetSizeDelta({width - 110, 56});
    auto* label = text->AddComponent<engine::Label>();
    label->SetColor({1, 1, 1, 1});
    label->SetFontSize(20);
    label->SetAlignment(engine::Alignment::MiddleLeft);
    label->SetRaycastTarget(false);
    return std::pair{o, label};
  };
  auto [ai, aiText] = bubble("AIMessage", -25, {0.22f, 0.34f, 0.55f, 1});
  auto [mine, myText] = bubble("MyMessage", 25, {0.2f, 0.55f, 0.3f, 1});
  auto* cell = cellObject->AddComponent<AIAgentMessageCell>();
  cell->SetParts(ai, aiText, mine, myText);
  // The template hangs on the page and not in the content, and is inactive, so it neither shows
  // nor takes up room among the messages. A copy has to be switched on to be seen.
  cellObject->SetActive(false);

  auto* field = MakeRect("InputField", page);
  Rect(field).SetAnchors({0, 0}, {0, 0});
  // The pivot on the left edge makes the position the field's start: at a width of 360 it runs
  // from 10 to 240, and the send button from 250 to 350.
  Rect(field).SetPivot({0, 0.5f});
  Rect(field).SetSizeDelta({width - 130, 60});
  Rect(field).SetAnchoredPosition({10, 45});
  field->AddComponent<engine::Image>();
  auto* input = field->AddComponent<engine::InputField>();
  auto* text = MakeRect("Text", field);
  Rect(text).SetSizeDelta({width - 150, 56});
  auto* label = text->AddComponent<engine::Label>();
  label->SetColor(dialog_templates::kTextColor);
  label->SetFontSize(22);
  label->SetRaycastTarget(false);
  input->SetTextComponent(label);
  engine::Button* send = Button(page, "SendButton", {1, 0}, {-60, 45}, {100, 60}, "HOME_SEND");

  auto* view = page->AddComponent<AIAgentView>();
  view->SetParts(back, input, send, cell, contentRect, scroll);
  return view;
}

CraftListPresenter* BuildCraftPage(engine::SceneObject* panel, float width) {
  auto* page = Page(panel, "CraftPage");
  page->AddComponent<engine::Image>()->SetColor({0.08f, 0.09f, 0.12f, 0.85f});
  // One generator serves both lists, which pass it on to their records.
  auto* generator = page->AddComponent<CubeThumbnailGenerator>();
  std::vector<CraftListPresenter::TabData> tabs;
  CharacterListController* characters = nullptr;
  CubeListController* cubes = nullptr;
  // The tabs are centred on the two halves of the page: for a width of 360 at -90 and 90, each 160
  // wide, which leaves a gap of 20 between them.
  float x = -width / 4;
  for (auto [type, name, caption] : {std::tuple{CubeDialog::TabType::Character, "CharacterTab", "CUBE_TAB_CHARACTER"},
                                     std::tuple{CubeDialog::TabType::Cube, "CubeTab", "CUBE_TAB_CUBE"}}) {
    CraftListPresenter::TabData tab;
    tab.type = type;
    engine::Button* button = Button(page, name, {0.5f, 1}, {x, -40}, {width / 2 - 20, 56}, caption);
    auto* active = MakeRect("Active", &button->object());
    Rect(active).SetSizeDelta({width / 2 - 20, 6});
    // The button is 56 high, so its lower edge is at -28 and this 6 high bar lies across it, from
    // -29 to -23.
    Rect(active).SetAnchoredPosition({0, -26});
    active->AddComponent<engine::Image>()->SetColor({0.98f, 0.75f, 0.2f, 1});
    tab.activeCanvasGroup = active->AddComponent<engine::CanvasGroup>();
    tab.button = button;
    auto* content = MakeRect(std::string(name) + "Content", page);
    Rect(content).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Rect(content).SetSizeDelta({width - 20, 520});
    // Both tabs' contents take the same rectangle, so they lie on top of each other; each has its
    // own canvas group, which the presenter receives with the tab.
    Rect(content).SetAnchoredPosition({0, -30});
    tab.contentCanvasGroup = content->AddComponent<engine::CanvasGroup>();
    if (type == CubeDialog::TabType::Character) {
      // BuildList derives the row height from the width: 340 over 3 cells gives rows about 113
      // high, in place of the default of 130.
      characters = voxel_ui::BuildList<CharacterListController>(content, generator, 3, {width - 20, 520});
    } else {
      cubes = voxel_ui::BuildList<CubeListController>(content, generator, 3, {width - 20, 520});
    }
    tabs.push_back(tab);
    x += width / 2;
  }
  auto* presenter = page->AddComponent<CraftListPresenter>();
  presenter->SetParts(std::move(tabs), cubes, characters);
  return presenter;
}

}  // namespace

// Needs a panel to build under. The presenter is added last, when all three pages exist, and sits
// on the panel itself.
HomeUIPresenter* BuildHomePages(engine::SceneObject* panel, float width) {
  HomeUIView* home = BuildHomePage(panel);
  AIAgentView* chat = BuildChatPage(panel, width);
  CraftListPresenter* craft = BuildCraftPage(panel, width);
  auto* presenter = panel->AddComponent<HomeUIPresenter>();
  presenter->SetParts(home, chat, craft);
  return presenter;
}

}  // namespace hv
