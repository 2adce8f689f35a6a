/*
 * Builds the index: title bar, large buttons, category grid and the templates for panels and
 * tiles. Build lays out the objects, then adds InitColoringpageIndex to an inactive object, fills
 * in its templates, objects and hooks, and activates it last. After that control runs through
 * callbacks: taps go to the thumbnails, the window manager or Coloring, and the index calls back
 * to swap the title when a category opens or the index returns. A small component renews the texts
 * that are not bound to a term when the language changes. A static list remembers the large
 * buttons for ShownIndexButtons.
 */
#include "scenes/IndexScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "catalogue/CategoryPanel.h"
#include "catalogue/CategoryThumbnail.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/ColoringPageThumbnail.h"
#include "catalogue/IndexButtons.h"
#include "catalogue/IndexLayout.h"
#include "catalogue/InitColoringpageIndex.h"
#include "chrome/LanguageManager.h"
#include "chrome/PopupManager.h"
#include "chrome/SettingsTheme.h"
#include "core/AppOptions.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/GalleryPopups.h"
#include "scenes/SceneValues.h"
#include "scenes/Style.h"
#include "session/Coloring.h"
#include "session/WindowManager.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using namespace canvas_ui;

namespace {

constexpr const char* kCreatorButton = "CreatorButton";

// The large buttons, in the row's order.
struct LargeButton {
  const char* name;
  const char* icon;
  const char* term;
};
constexpr LargeButton kLargeButtons[] = {
    {SceneValues::INDEX_BUTTON_BLANK, style::ICON_BLANK_PAGE, "Index.BlankPage"},
    {SceneValues::INDEX_BUTTON_MYSTERY, style::ICON_MYSTERY_PAGE, "Index.MysteryPage"},
    {kCreatorButton, style::ICON_CREATOR, "MyDesign.CreateTitle"},
    {SceneValues::INDEX_BUTTON_GALLERY, style::ICON_GALLERY, "Index.Gallery"},
};

// The list outlives the scene, so it holds references that read as null once a button is
// destroyed. BuildButtonRow clears and refills it, and readers must test each entry.
std::vector<eng::Ref<GameObject>>& LargeButtonObjects() {
  static std::vector<eng::Ref<GameObject>> objects;
  return objects;
}

// The shadow's colour is common to the whole style; a ShadowStyle sets just its strength, its
// vertical offset and its blur.
eng::ImageShadow Shadow(const style::ShadowStyle& s) {
  return {{style::SHADOW.r, style::SHADOW.g, style::SHADOW.b, s.alpha}, {0, s.offsetY}, s.blur};
}

eng::Image* Card(GameObject* object, float radius) {
  eng::Image* card = Panel(object, style::SURFACE, radius);
  card->SetShadow(Shadow(style::SHADOW_CARD));
  return card;
}

// Sets the card as the graphic that the button tints, so the whole card darkens slightly under a
// finger. The colours of the other states stay at the defaults of ColorBlock.
void PressedTint(eng::Button* button, eng::Image* target) {
  button->SetTargetGraphic(target);
  eng::ColorBlock colors;
  colors.pressedColor = {0.9f, 0.9f, 0.9f, 1};
  button->SetColors(colors);
}

// The screen's width in the canvas's units (1920 high), which the tiles share out.
float CanvasWidth() {
  const eng::ScreenFacts& screen = eng::Engine::Current()->screen();
  // A screen of 1080 x 2400 pixels gives 1080 * 1920 / 2400 = 864 units, so a taller screen has
  // fewer units to share out. A height of zero, with no screen size known yet, falls back to 1080
  // rather than dividing by zero.
  return screen.height > 0 ? screen.width * style::REFERENCE_HEIGHT / screen.height : 1080;
}

// Shares out what the margins and the gaps between columns leave. Rounding down keeps the row from
// growing wider than the screen: 1000 units over 3 columns give 333 and leave 1 over. The lower
// bound of 1 keeps the cell positive on a screen narrower than its margins.
float CellWidth(int columns) {
  float inner = CanvasWidth() - 2 * style::SCREEN_MARGIN - (columns - 1) * style::TILE_GAP;
  return std::max(1.0f, std::floor(inner / columns));
}

// A rectangle with a static wait mark: a muted card, so a tile that waits for its picture looks
// calm rather than busy (dozens of spinning tiles would also redraw the screen each frame).
GameObject* WaitMark(Transform* parent, float radius) {
  GameObject* wait = Fill("Wait", parent);
  // The mark takes no touches, so a tap on a tile that still waits lands on the card below it.
  Panel(wait, style::SURFACE_MUTED, radius)->SetRaycastTarget(false);
  return wait;
}

// Stands in for a picture that cannot be shown: the same muted card as the wait mark, with a blank
// page icon. It starts hidden, so a new tile shows the wait mark.
GameObject* MissingMark(Transform* parent, float radius) {
  GameObject* missing = Fill("Missing", parent);
  Panel(missing, style::SURFACE_MUTED, radius)->SetRaycastTarget(false);
  Icon(missing->transform(), style::ICON_BLANK_PAGE, style::ICON_BUTTON_ICON, style::TEXT_SECONDARY);
  missing->SetActive(false);
  return missing;
}

// Made without a sprite; the thumbnail that gets this image sets one later. Keeping the aspect
// means a picture that is not square is fitted into the tile and not stretched.
eng::Image* Picture(GameObject* object) {
  auto* image = object->AddComponent<eng::Image>();
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return image;
}

// A vertical scroll view filling `parent`, its content growing downwards from the top.
eng::ScrollRect* VerticalScroll(GameObject* view, Transform** contentOut) {
  view->AddComponent<eng::RectMask2D>();
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->horizontal = false;
  GameObject* content = Fill("Content", view->transform());
  Transform* t = content->transform();
  // Both anchors lie on the view's top edge and the pivot is at the top too, so added height
  // extends downwards and the first row stays in place. The zero size means the full width of the
  // view and no height yet; a ContentSizeFitter added by the caller supplies that.
  t->SetAnchors({0, 1}, {1, 1});
  t->SetPivot({0.5f, 1});
  t->SetSizeDelta({});
  t->SetAnchoredPosition({});
  scroll->SetContent(t);
  *contentOut = t;
  return scroll;
}

// The column count is fixed and the cell size comes from the caller, so the two have to agree:
// CellWidth must be asked for the same number of columns, or the row will not fit the screen.
eng::GridLayoutGroup* Grid(GameObject* object, int columns, Vec2 cell) {
  auto* grid = object->AddComponent<eng::GridLayoutGroup>();
  grid->SetCellSize(cell);
  grid->SetSpacing({style::TILE_GAP, style::TILE_GAP});
  grid->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount, columns);
  grid->SetChildAlignment(eng::TextAnchor::UpperLeft);
  return grid;
}

// Two lines of caption type: the credits term wraps on a phone's width.
constexpr float kCreditsLineHeight = 2.6f * style::TYPE_CAPTION * style::REFERENCE_HEIGHT;

// The credits of pages adapted from outside art, at the foot of a panel's tiles and left out of
// their layout; hidden until the index shows it.
GameObject* CreditsLine(Transform* tiles) {
  eng::Text* text = Label("Credits", tiles, "", style::FONT_BODY, style::TYPE_CAPTION * style::REFERENCE_HEIGHT, false,
                          style::TEXT_SECONDARY);
  Transform* t = text->transform();
  // Stretched along the lower edge of the tiles, SPACE_M above it. The label needs
  // kCreditsLineHeight plus that gap, which is the sum CategoryPanelTemplate gives the panel as
  // creditsHeight; change both together.
  t->SetAnchors({0, 0}, {1, 0});
  t->SetPivot({0.5f, 0});
  t->SetOffsetMin({style::SCREEN_MARGIN, style::SPACE_M});
  t->SetOffsetMax({-style::SCREEN_MARGIN, style::SPACE_M + kCreditsLineHeight});
  // Without this the grid would treat the label as one more page tile and give it a cell.
  text->gameObject()->AddComponent<eng::LayoutElement>()->SetIgnoreLayout(true);
  LanguageManager::BindText(text, SettingsTheme::OUTLINE_ART_CREDITS_TERM);
  text->gameObject()->SetActive(false);
  return text->gameObject();
}

// A category's panel: a scroll view whose "Layoutgroup" holds the page tiles in three columns.
GameObject* CategoryPanelTemplate(Transform* parent) {
  // The index calls this for a panel, so the cell size is worked out from the screen as it is at
  // that moment. The scroll view's content is itself the grid, renamed to the layout group's name,
  // and not a parent of it.
  GameObject* panel = Fill("CategoryPanel", parent);
  Transform* content = nullptr;
  eng::ScrollRect* scroll = VerticalScroll(panel, &content);
  GameObject* group = content->gameObject();
  group->SetName(SceneValues::INDEX_LAYOUT_GROUP);
  float cell = CellWidth(style::PAGE_COLUMNS);
  eng::GridLayoutGroup* grid = Grid(group, style::PAGE_COLUMNS, {cell, cell});
  grid->SetPadding({static_cast<int>(style::SCREEN_MARGIN), static_cast<int>(style::SCREEN_MARGIN),
                    static_cast<int>(style::SPACE_M), static_cast<int>(style::SCREEN_MARGIN)});
  // Makes the content as tall as its rows: seven tiles in three columns need three rows. Without
  // it the content would keep its height of zero and there would be nothing to scroll.
  group->AddComponent<eng::ContentSizeFitter>()->SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
  auto* component = panel->AddComponent<CategoryPanel>();
  component->tiles = grid;
  component->credits = CreditsLine(content);
  component->creditsHeight = kCreditsLineHeight + style::SPACE_M;
  eng::Ref<CategoryPanel> ref = component;
  // The panel is held by reference and tested, since a scroll event may still arrive once it is
  // gone. The scroll view can be a plain pointer because it is the one that raises the event.
  scroll->onValueChanged.Add([ref, scroll](Vec2) {
    if (CategoryPanel* p = ref.get()) p->OnScrollChange(scroll);
  });
  return panel;
}

// A round white delete button in the tile's lower right corner, over the picture; hidden until the
// tile's page is shown with it.
GameObject* TileDeleteButton(const char* name, GameObject* tile, std::function<void()> onTap) {
  // Measured from the tile's lower right corner, half a button to the left and half a button up,
  // so the button's edges meet the tile's.
  Vec2 corner{-style::ICON_BUTTON / 2, style::ICON_BUTTON / 2};
  eng::Button* button = IconButton(name, tile->transform(), {1, 0}, corner, style::ICON_DELETE);
  if (auto* disc = button->gameObject()->GetComponent<eng::Image>()) {
    disc->SetColor(style::SURFACE);
    disc->SetShadow(Shadow(style::SHADOW_CARD));
  }
  button->onClick.Add(std::move(onTap));
  // Hidden as the last step, so a caller that wants it visible has to activate the result, as
  // PageTileTemplate does for the saved drawing's button.
  button->gameObject()->SetActive(false);
  return button->gameObject();
}

// A page tile: a white card holding the picture, a wait mark until it arrives, the "new" badge.
GameObject* PageTileTemplate(Transform* parent) {
  // The size of 100 x 100 is a placeholder that the grid replaces with its cell size; everything
  // inside is anchored to the tile and follows. Children added later are drawn over earlier ones,
  // so the picture comes first, then the marks, badge and titles, and the buttons last.
  GameObject* tile = Place("PageTile", parent, {0, 0}, {0.5f, 0.5f}, {}, {100, 100});
  eng::Image* card = Card(tile, style::RADIUS_TILE);
  auto* thumb = tile->AddComponent<ColoringPageThumbnail>();
  float pad = style::PAGE_TILE_PADDING;
  GameObject* picture = Fill("Thumb", tile->transform(), {pad, pad}, {pad, pad});
  thumb->thumbImage = picture;
  thumb->thumbnail = Picture(picture);
  thumb->waitImage = WaitMark(tile->transform(), style::RADIUS_PICTURE);
  // The mark fills the tile at first and is drawn in here to the picture's area. Fill takes insets
  // as positive numbers, while offsets at the upper right corner count inwards as negative ones.
  thumb->waitImage->transform()->SetOffsetMin({pad, pad});
  thumb->waitImage->transform()->SetOffsetMax({-pad, -pad});
  thumb->missingImage = MissingMark(tile->transform(), style::RADIUS_PICTURE);
  thumb->missingImage->transform()->SetOffsetMin({pad, pad});
  thumb->missingImage->transform()->SetOffsetMax({-pad, -pad});

  float inset = style::NEW_BADGE_INSET;
  GameObject* badge = Place("NewBadge", tile->transform(), {1, 1}, {1, 1}, {-inset, -inset},
                            {style::NEW_BADGE_ICON + 2 * style::NEW_BADGE_PADDING_X, style::NEW_BADGE_HEIGHT});
  thumb->newBadge = Panel(badge, style::NEW_BADGE, style::NEW_BADGE_HEIGHT / 2);
  thumb->newBadge->SetRaycastTarget(false);
  Icon(badge->transform(), style::ICON_NEW_BADGE, style::NEW_BADGE_ICON, style::TEXT_ON_ACCENT);
  // Badge, title and special title all start hidden; the thumbnail gets them through its fields
  // and shows those its page calls for.
  badge->SetActive(false);

  // The release date of a daily page, and the title of an action tile.
  GameObject* title = Place("Title", tile->transform(), {0.5f, 0}, {0.5f, 0}, {0, pad}, {0, 56});
  title->transform()->SetAnchors({0, 0}, {1, 0});
  // The offsets replace the position and size given to Place: the band runs from pad to pad + 56
  // above the tile's lower edge and keeps pad free at both sides.
  title->transform()->SetOffsetMin({pad, pad});
  title->transform()->SetOffsetMax({-pad, pad + 56});
  // A pale band under the date, so it reads over the picture's lines.
  Panel(title, eng::Color(1, 1, 1, 0.88f), style::RADIUS_PICTURE)->SetRaycastTarget(false);
  thumb->titleObject = title;
  thumb->titleText = Label("Text", title->transform(), "", style::FONT_BODY,
                           style::TYPE_CAPTION * style::REFERENCE_HEIGHT, true, style::TEXT_SECONDARY);
  title->SetActive(false);
  GameObject* special = Place("SpecialTitle", tile->transform(), {0.5f, 0}, {0.5f, 0}, {0, pad}, {0, 72});
  special->transform()->SetAnchors({0, 0}, {1, 0});
  thumb->specialIconTitle = special;
  thumb->specialIconTitleText = Label("Text", special->transform(), "", style::FONT_BODY,
                                      style::TYPE_LABEL * style::REFERENCE_HEIGHT, true, style::TEXT_PRIMARY);
  special->SetActive(false);
  auto* button = tile->AddComponent<eng::Button>();
  PressedTint(button, card);
  // The button callbacks below hold the thumbnail by reference and test it, so a tap delivered
  // after the tile is destroyed does nothing.
  eng::Ref<ColoringPageThumbnail> ref = thumb;
  // A saved drawing's delete and share buttons show and hide together.
  GameObject* savedButtons = Fill("SavedDrawingButtons", tile->transform());
  TileDeleteButton("DeleteDrawing", savedButtons, [ref] {
    // TileDeleteButton hides what it makes. Here the parent savedButtons does the hiding, so the
    // button itself is switched on again; otherwise it would stay hidden when the group is shown.
    if (ColoringPageThumbnail* t = ref.get()) t->BtnDeleteDrawing();
  })->SetActive(true);
  // The three buttons stand in a row from the right, one button width and one SPACE_XS apart. With
  // a button of 80 and a gap of 10 their offsets would be -40, -130 and -220.
  eng::Button* share = IconButton("ShareSavedDrawing", savedButtons->transform(), {1, 0},
                                  {-style::ICON_BUTTON * 1.5f - style::SPACE_XS, style::ICON_BUTTON / 2}, style::ICON_SHARE);
  if (auto* disc = share->gameObject()->GetComponent<eng::Image>()) {
    disc->SetColor(style::SURFACE);
    disc->SetShadow(Shadow(style::SHADOW_CARD));
  }
  share->onClick.Add([ref] {
    if (ColoringPageThumbnail* t = ref.get()) t->BtnShareDrawing();
  });
  eng::Button* print = IconButton("ExportSavedDrawing", savedButtons->transform(), {1, 0},
                                  {-style::ICON_BUTTON * 2.5f - 2 * style::SPACE_XS, style::ICON_BUTTON / 2},
                                  style::ICON_PRINT);
  if (auto* disc = print->gameObject()->GetComponent<eng::Image>()) {
    disc->SetColor(style::SURFACE);
    disc->SetShadow(Shadow(style::SHADOW_CARD));
  }
  print->onClick.Add([ref] {
    // The page goes along as a shared pointer, so the export can outlast the tile.
    if (ColoringPageThumbnail* t = ref.get()) GalleryPopups::ExportForPrint(t->coloringPage);
  });
  savedButtons->SetActive(false);
  thumb->deleteShareButton = savedButtons;
  // Placed directly on the tile and not in savedButtons, because an own design has a delete button
  // but no share or print button; the two can be switched separately.
  thumb->deleteButtonForCreatedMandala = TileDeleteButton("DeleteDesign", tile, [ref] {
    if (ColoringPageThumbnail* t = ref.get()) t->BtnDeleteCreatedMandala();
  });
  button->onClick.Add([ref] {
    if (ColoringPageThumbnail* t = ref.get()) t->OnClick();
  });
  return tile;
}

// A category tile: a white card with the square cover picture and the caption strip below it.
GameObject* CategoryTileTemplate(Transform* parent) {
  GameObject* tile = Place("CategoryTile", parent, {0, 0}, {0.5f, 0.5f}, {}, {100, 100});
  eng::Image* card = Card(tile, style::RADIUS_TILE);
  auto* thumb = tile->AddComponent<CategoryThumbnail>();
  float pad = style::CATEGORY_TILE_PADDING;
  float caption = style::CATEGORY_CAPTION_HEIGHT;
  // The lower inset leaves room for the caption strip, so picture and strip do not overlap. The
  // wait mark gets the same area below.
  GameObject* picture = Fill("Thumb", tile->transform(), {pad, pad + caption}, {pad, pad});
  thumb->thumbnail = Picture(picture);
  thumb->waitImage = WaitMark(tile->transform(), style::RADIUS_PICTURE);
  thumb->waitImage->transform()->SetOffsetMin({pad, pad + caption});
  thumb->waitImage->transform()->SetOffsetMax({-pad, -pad});
  GameObject* strip = Place("Caption", tile->transform(), {0.5f, 0}, {0.5f, 0}, {0, pad}, {0, caption});
  strip->transform()->SetAnchors({0, 0}, {1, 0});
  strip->transform()->SetOffsetMin({pad, pad});
  strip->transform()->SetOffsetMax({-pad, pad + caption});
  thumb->backgroundTextOverlay = Panel(strip, eng::Color::Clear(), style::RADIUS_PICTURE);
  thumb->backgroundTextOverlay->SetRaycastTarget(false);
  // The thumbnail gets both overlay colours and picks between them: an ordinary caption has no
  // background of its own, a special category's stands on the soft accent.
  thumb->backgroundColorTitleOverlay = eng::Color::Clear();
  thumb->backgroundColorSpecialCategoryTitleOverlay = style::ACCENT_SOFT;
  thumb->textField = Label("Text", strip->transform(), "", style::FONT_BODY,
                           style::TYPE_LABEL * style::REFERENCE_HEIGHT, true, style::TEXT_PRIMARY);
  auto* button = tile->AddComponent<eng::Button>();
  PressedTint(button, card);
  eng::Ref<CategoryThumbnail> ref = thumb;
  button->onClick.Add([ref] {
    if (CategoryThumbnail* t = ref.get()) t->OpenCategory();
  });
  return tile;
}

// Compares the text of the name and not its address. For the mystery page and the creator the
// window manager goes first and Coloring then shows the canvas; a blank page goes through Coloring
// alone and the gallery through the window manager alone. A name that is not listed does nothing,
// so a new large button needs a branch here too.
void OpenFromButton(const char* name) {
  std::string which = name;
  WindowManager* windows = WindowManager::Instance();
  if (which == SceneValues::INDEX_BUTTON_BLANK) {
    Coloring::Instance()->ShowClearCanvas();
  } else if (which == SceneValues::INDEX_BUTTON_MYSTERY) {
    windows->BtnMysteryPage();
    Coloring::Instance()->ShowMysteryCanvas();
  } else if (which == kCreatorButton) {
    windows->BtnMandalaCreator();
    Coloring::Instance()->ShowCreatorCanvas();
  } else if (which == SceneValues::INDEX_BUTTON_GALLERY) {
    windows->BtnSavedColoringPages();
  }
}

// The row of large buttons: white cards with an accent icon and a caption below.
GameObject* BuildButtonRow(Transform* parent) {
  constexpr float kCaption = 64;
  GameObject* row = Place("IndexButtons", parent, {0.5f, 1}, {0.5f, 1}, {}, {0, style::LARGE_BUTTON + kCaption});
  auto* element = row->AddComponent<eng::LayoutElement>();
  // The column reads its heights from the layout elements, so the row has to state its own. The
  // SPACE_M on top makes up for the holders, which hang that far below the row's upper edge.
  element->SetPreferredHeight(style::LARGE_BUTTON + kCaption + style::SPACE_M);
  int count = static_cast<int>(std::size(kLargeButtons));
  float width = count * style::LARGE_BUTTON + (count - 1) * style::SPACE_XL;
  LargeButtonObjects().clear();
  for (int i = 0; i < count; ++i) {
    const LargeButton& entry = kLargeButtons[i];
    // Centres the row on the middle of its parent. With buttons of 200 and gaps of 40, four
    // buttons are 920 wide and their centres fall at -360, -120, 120 and 360. A fifth table entry
    // would shift them without further changes.
    float x = -width / 2 + style::LARGE_BUTTON / 2 + i * (style::LARGE_BUTTON + style::SPACE_XL);
    // The holder keeps the button and its caption together and has a name of its own, so that the
    // plain entry name belongs to the tappable button alone.
    GameObject* holder = Place(std::string(entry.name) + "Holder", row->transform(), {0.5f, 1}, {0.5f, 1},
                               {x, -style::SPACE_M}, {style::LARGE_BUTTON, style::LARGE_BUTTON + kCaption});
    GameObject* object =
        Place(entry.name, holder->transform(), {0.5f, 1}, {0.5f, 1}, {}, {style::LARGE_BUTTON, style::LARGE_BUTTON});
    eng::Image* card = Card(object, style::RADIUS_LARGE_BUTTON);
    Icon(object->transform(), entry.icon, style::LARGE_BUTTON_ICON, style::ACCENT);
    // Wider than the button by one gap, half of it on each side, so neighbouring captions may
    // touch but do not overlap.
    GameObject* captionBox = Place("Caption", holder->transform(), {0.5f, 0}, {0.5f, 0}, {},
                                   {style::LARGE_BUTTON + style::SPACE_XL, kCaption});
    eng::Text* caption = Label("Text", captionBox->transform(), "", style::FONT_BODY,
                               style::TYPE_LABEL * style::REFERENCE_HEIGHT, true, style::TEXT_PRIMARY);
    LanguageManager::BindText(caption, entry.term);
    auto* button = object->AddComponent<eng::Button>();
    PressedTint(button, card);
    // The callback copies just this pointer, which stays valid because the names in the table are
    // constants that live for the whole run.
    const char* name = entry.name;
    button->onClick.Add([name] { OpenFromButton(name); });
    // The gallery button alone changes its look with the screen: IndexButtons gets the card and
    // caption with a selected and an unselected colour for each.
    if (std::string(entry.name) == SceneValues::INDEX_BUTTON_GALLERY) {
      auto* follow = object->AddComponent<IndexButtons>();
      follow->screenName = ScreenName::Gallery;
      follow->_Background = card;
      follow->_UnselectedColor = style::SURFACE;
      follow->_SelectedColor = style::ACCENT_SOFT;
      follow->_ButtonText = caption;
      follow->_UnselectedTextColor = style::TEXT_PRIMARY;
      follow->_SelectedTextColor = style::ACCENT;
    }
    LargeButtonObjects().push_back(object);
  }
  return row;
}

// The two parts of the bar that Build passes on: the title for the index hooks and the language
// refresh, the back arrow for the index itself.
struct TitleBar {
  eng::Text* title;
  GameObject* back;
};

constexpr const char* kMyDesignTitleTerm = "MyDesign.CreateTitle";
constexpr float kLanguageButtonWidth = 176;
constexpr float kLanguageButtonHeight = 80;
constexpr float kLanguageLabelInset = style::SPACE_S;

// The title in the app's name's type, or the open category's in the title type; it shrinks rather
// than run under the buttons at its sides.
void ShowTitle(eng::Text* title, const std::string& text, const char* font, float type) {
  // Works on a copy of the label's style so that the settings made by Label survive. The type is a
  // share of the canvas height: 0.03 of 1920 is 57.6 units. Setting maxSize to the same value lets
  // the text shrink but not grow beyond its type.
  eng::TextStyle s = title->style();
  s.fontName = font;
  s.size = type * style::REFERENCE_HEIGHT;
  s.maxSize = s.size;
  s.autoSize = true;
  s.wrap = eng::TextWrap::None;
  title->SetStyle(s);
  title->SetText(text);
}

void ShowIndexTitle(eng::Text* title) {
  ShowTitle(title, LanguageManager::GetTranslatedText("Index_coloring_header"), style::FONT_DISPLAY,
            style::TYPE_DISPLAY);
}

// Without an index or a current category the title is left as it is.
void ShowCategoryTitle(eng::Text* title) {
  InitColoringpageIndex* index = InitColoringpageIndex::Instance();
  if (index && index->CurrentCategory)
    ShowTitle(title, index->CurrentCategory->GetTranslatedCategoryName(), style::FONT_TITLE, style::TYPE_TITLE);
}

// The language's own name on a soft pill; a tap steps to the next language.
void BuildLanguageButton(Transform* bar) {
  // Pinned by its right edge, one bar padding from the side. A corner radius of half the height
  // turns the ends into half circles. The label is bound to a term, so it changes by itself after
  // a tap.
  GameObject* object = Place(SceneValues::INDEX_BUTTON_LANGUAGE, bar, {1, 0.5f}, {1, 0.5f}, {-style::BAR_PADDING_X, 0},
                             {kLanguageButtonWidth, kLanguageButtonHeight});
  eng::Image* pill = Panel(object, style::ACCENT_SOFT, kLanguageButtonHeight / 2);
  GameObject* labelBox = Fill("Label", object->transform(), {kLanguageLabelInset, 0}, {kLanguageLabelInset, 0});
  eng::Text* label = Label("Text", labelBox->transform(), "", style::FONT_BODY,
                           style::TYPE_CAPTION * style::REFERENCE_HEIGHT, true, style::ACCENT);
  LanguageManager::BindText(label, "Language.Name");
  auto* button = object->AddComponent<eng::Button>();
  PressedTint(button, pill);
  button->onClick.Add([] { LanguageManager::SelectNextLanguage(); });
}

// The app's name centred; with a category open, a back arrow and the category's name instead.
TitleBar BuildTitleBar(Transform* container) {
  GameObject* bar = Place("TitleBar", container, {0.5f, 1}, {0.5f, 1}, {}, {0, style::TITLE_BAR_HEIGHT});
  bar->transform()->SetAnchors({0, 1}, {1, 1});
  eng::Image* surface = Panel(bar, style::SURFACE);
  surface->SetShadow(Shadow(style::SHADOW_TOP_BAR));
  eng::Text* title = Label("Title", bar->transform(), "", style::FONT_DISPLAY,
                           style::TYPE_DISPLAY * style::REFERENCE_HEIGHT, true, style::TEXT_PRIMARY);
  // Room for the language button with a padding on both of its sides. The same inset is taken on
  // the left, where the back arrow stands, so that the title remains centred on the bar.
  float side = 2 * style::BAR_PADDING_X + kLanguageButtonWidth;
  title->transform()->SetOffsetMin({side, 0});
  title->transform()->SetOffsetMax({-side, 0});
  ShowIndexTitle(title);
  float edge = style::BAR_PADDING_X + style::ICON_BUTTON / 2;
  eng::Button* back =
      IconButton(SceneValues::INDEX_BUTTON_BACK, bar->transform(), {0, 0.5f}, {edge, 0}, style::ICON_BACK);
  back->onClick.Add([] { InitColoringpageIndex::Instance()->PressBackButton(); });
  // Hidden at first because the screen opens without a category. The index gets the button as
  // categoryBackButton and switches it from there.
  back->gameObject()->SetActive(false);
  BuildLanguageButton(bar->transform());
  return {title, back->gameObject()};
}

// Sets the texts the index fills in itself (the title, the category captions) anew when the
// language changes; texts bound to a term follow by themselves.
class IndexLanguageRefresh : public eng::Component {
 public:
  eng::Ref<eng::Text> title;

  void Start() override {
    // The component passes itself as the owner of the handler, which is the key that OnDestroy
    // uses to take it off again. Without that removal a later language change would call into a
    // destroyed object.
    LanguageManager::OnLanguageChanged().Add([this] { Refresh(); }, this);
  }
  void OnDestroy() override { LanguageManager::OnLanguageChanged().Remove(this); }
  bool WantsUpdate() const override { return false; }

 private:
  void Refresh() {
    InitColoringpageIndex* index = InitColoringpageIndex::Instance();
    if (eng::Text* t = title.get()) {
      // Decides by what is open now, so a language change inside a category keeps the category's
      // title and does not bring back the app's name.
      if (index && index->IsCategoryOpen()) ShowCategoryTitle(t);
      else ShowIndexTitle(t);
    }
    // Captions are written by the thumbnails from their category and have no term to follow, so
    // they are set by hand. A tile that has no label or has not been given a category yet is
    // passed over.
    for (CategoryThumbnail* tile : eng::Engine::Current()->FindComponents<CategoryThumbnail>(true))
      if (tile->textField && tile->category) tile->textField->SetText(tile->category->GetTranslatedCategoryName());
    // The gallery's make-a-design tile is the one page tile with a title of its own.
    for (ColoringPageThumbnail* tile : eng::Engine::Current()->FindComponents<ColoringPageThumbnail>(true)) {
      ColoringPageModel* page = tile->coloringPage.get();
      if (!page || !page->IsSpecialIcon || page->SpecialIconTitle.empty()) continue;
      // The title is stored in the page model as well as in the label, so both hold the new
      // language and a tile filled from the model later does not bring back the old one.
      page->SpecialIconTitle = LanguageManager::GetTranslatedText(kMyDesignTitleTerm);
      if (tile->specialIconTitleText) tile->specialIconTitleText->SetText(page->SpecialIconTitle);
    }
  }
};

}  // namespace

// Needs the popup manager to exist already, since it is dereferenced for the gallery's popups.
// Coloring and the window manager are asked for at the time of a tap, so they may come later.
GameObject* IndexScreen::Build(eng::Scene& scene, Transform* uiRoot) {
  GameObject* screen = Fill("IndexScreen", uiRoot);
  // The background covers the whole screen, its picture keeping its shape.
  GameObject* background = Fill("Background", screen->transform());
  auto* backgroundImage = background->AddComponent<eng::Image>();
  backgroundImage->SetColor(style::BACKGROUND);
  backgroundImage->SetRaycastTarget(true);
  GameObject* container = Fill("IndexContainer", screen->transform());
  TitleBar titleBar = BuildTitleBar(container->transform());

  // The top inset keeps the content below the title bar. The index gets this container as
  // ClearColoringPagesContainer.
  GameObject* content = Fill("ClearColoringPagesContainer", container->transform(), {}, {0, style::TITLE_BAR_HEIGHT});
  GameObject* overview = Fill("CategoryOverview", content->transform());
  Transform* overviewContent = nullptr;
  eng::ScrollRect* overviewScroll = VerticalScroll(overview, &overviewContent);
  // The column sets the size of its children: both the button row and the category grid take the
  // full width, but each keeps its preferred height, so the grid is not stretched over a tall
  // screen.
  auto* column = overviewContent->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
  column->SetChildControlSize(true, true);
  column->SetChildForceExpand(true, false);
  column->SetPadding({0, 0, 0, static_cast<int>(style::SCREEN_MARGIN)});
  overviewContent->gameObject()->AddComponent<eng::ContentSizeFitter>()->SetVerticalFit(
      eng::ContentSizeFitter::FitMode::PreferredSize);
  BuildButtonRow(overviewContent);
  GameObject* categories = Fill("Categories", overviewContent);
  float cell = CellWidth(style::CATEGORY_COLUMNS);
  // The cell is a caption taller than it is wide, which leaves a square for the picture. With a
  // cell of 500, a padding of 20 and a caption of 80 the tile is 580 high, and the picture gets
  // 580 - 100 - 20 = 460, the same as its width of 500 - 40.
  eng::GridLayoutGroup* grid = Grid(categories, style::CATEGORY_COLUMNS,
                                    {cell, cell - 2 * style::CATEGORY_TILE_PADDING + style::CATEGORY_CAPTION_HEIGHT +
                                               2 * style::CATEGORY_TILE_PADDING});
  grid->SetPadding({static_cast<int>(style::SCREEN_MARGIN), static_cast<int>(style::SCREEN_MARGIN),
                    static_cast<int>(style::SPACE_S), 0});
  auto* overviewPanel = overview->AddComponent<CategoryOverviewPanel>();
  (void)overviewPanel;

  GameObject* emptyText =
      Fill("MyWorkEmptyText", content->transform(), {style::SCREEN_MARGIN, 0}, {style::SCREEN_MARGIN, 0});
  LanguageManager::BindText(Label("Text", emptyText->transform(), "", style::FONT_BODY,
                                  style::TYPE_BODY * style::REFERENCE_HEIGHT, false, style::TEXT_SECONDARY),
                            "MyWork.EmptyText");
  emptyText->SetActive(false);

  auto* layout = screen->AddComponent<IndexLayout>();
  layout->indexContainer = container->transform();
  layout->imgBackground = backgroundImage;

  GameObject* indexObject = GameObject::CreateIn(scene, "InitColoringpageIndex");
  // Switched off before the component is added, so that it does not start while its templates and
  // objects are still empty.
  indexObject->SetActive(false);
  auto* index = indexObject->AddComponent<InitColoringpageIndex>();
  // The templates are plain functions that the index calls with a parent whenever it needs a panel
  // or tile, so nothing is built here for pages that are not opened.
  index->categoryPanelTemplate = CategoryPanelTemplate;
  index->clearDrawingTemplate = PageTileTemplate;
  index->categoryOverviewThumbnailTemplate = CategoryTileTemplate;
  index->CategoryOverviewPanel = overview;
  index->CategoryOverviewLayoutGroup = categories->transform();
  index->categoryBackButton = titleBar.back;
  index->MyWorkEmptyText = emptyText;
  // The own designs' picture until there is a design, and the picture of the tile that makes one.
  index->_myDesignIcon = eng::SvgImage::RenderIconSprite(style::ICON_CREATOR, 512, 0.3f, style::ACCENT);
  // Also the way in for the open-creator script command, which refuses to run while this hook is
  // empty.
  index->ShowCreatorCanvas = [] { Coloring::Instance()->ShowCreatorCanvas(); };
  index->ClearColoringPagesContainer = content->transform();
  index->CleanCategoriesScrollRect = overviewScroll;
  index->titleLocalize = titleBar.title;
  // The hooks below hold the title by reference, because the index sits on an object of its own
  // outside this screen and may call them after the title is gone.
  eng::Ref<eng::Text> title = titleBar.title;
  index->OnCategoryOpened = [title] {
    if (eng::Text* t = title.get()) ShowCategoryTitle(t);
  };
  index->OnGotoIndex = [title] {
    if (eng::Text* t = title.get()) ShowIndexTitle(t);
  };
  screen->AddComponent<IndexLanguageRefresh>()->title = title;
  // Seeds the index's random choices only when the options give a seed. The cast keeps the lower
  // 32 bits, so 4294967297 has the same effect as 1.
  if (std::optional<uint64_t> seed = AppOptions::Get().seed) index->SeedRandom(static_cast<uint32_t>(*seed));
  // Before the index starts, so the first tiles already know which popups exist.
  GalleryPopups::Build(screen->transform(), *PopupManager::Instance());
  // Has to stay behind the assignments above, since the index may use any of them as soon as it
  // wakes.
  indexObject->SetActive(true);
  return screen;
}

// Lists the large buttons that are on screen, leaving out those destroyed with an earlier scene
// and those hidden themselves or by a parent.
std::vector<IndexScreen::ShownButton> IndexScreen::ShownIndexButtons() {
  std::vector<ShownButton> shown;
  for (const eng::Ref<GameObject>& ref : LargeButtonObjects()) {
    GameObject* object = ref.get();
    if (!object || !object->activeInHierarchy()) continue;
    auto corners = object->transform()->GetWorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right, so their difference is the size:
    // (100, 200) and (300, 400) give a rectangle at 100, 200 that is 200 wide and 200 high.
    shown.push_back(
        {object->name(), {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y}});
  }
  return shown;
}
