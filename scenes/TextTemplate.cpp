/*
 * Builds one text as a tree: a box with the TextObject, the words, a clear touch area and a frame
 * with an outline, two turn-and-resize handles and a bar of seven buttons. Presses on handles and
 * buttons end in TextObject methods, called through a Ref that is tested first. The TextObject
 * receives the parts it works on in its fields: the words, the touch area, the handles, the button
 * bar with its corner detectors, and the three style letters. Many parts start with size 0, and
 * nothing here gives them another. The frame is returned inactive.
 */
#include "scenes/TextTemplate.h"

#include <functional>
#include <string>

#include "decorations/TextManager.h"
#include "decorations/TextObject.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Text.h"
#include "scenes/CanvasUi.h"
#include "scenes/SceneValues.h"
#include "scenes/Style.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using namespace canvas_ui;

namespace {

constexpr float kOutline = 4;
constexpr float kIconOfButton = 0.6f;
constexpr float kLetterOfButton = 0.75f;
constexpr float kMaxWordSize = 600;
// Any glyph of the keyboard sign is as good; this family is installed with the fonts.
constexpr const char* kKeyboardSignFont = "DejaVu Sans";
constexpr const char* kKeyboardSign = "\u2328";

// The turn-and-resize handle: held, it turns and scales its text every frame.
class TextRotateResizeHandle : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  eng::Ref<TextObject> text;
  // Press and release are merely passed on; the work while the handle is held belongs to the
  // TextObject, so no update is needed here.
  bool WantsUpdate() const override { return false; }
  void OnPointerDown(eng::PointerEventData&) override {
    if (TextObject* t = text.get()) t->OnClickTextRotateResizeHandle();
  }
  void OnPointerUp(eng::PointerEventData&) override {
    if (TextObject* t = text.get()) t->OnReleaseTextRotateResizeHandle();
  }
};

// The bars are stretched by their anchors, so resizing the frame resizes the outline without
// further code.
void Outline(Transform* frame) {
  struct Edge {
    Vec2 min, max;
    Vec2 size;
  };
  const Edge edges[] = {{{0, 0}, {1, 0}, {0, kOutline}},
                        {{0, 1}, {1, 1}, {0, kOutline}},
                        {{0, 0}, {0, 1}, {kOutline, 0}},
                        {{1, 0}, {1, 1}, {kOutline, 0}}};
  for (const Edge& e : edges) {
    GameObject* line = Place("Outline", frame, {}, {0.5f, 0.5f}, {}, e.size);
    line->transform()->SetAnchors(e.min, e.max);
    line->transform()->SetAnchoredPosition({});
    Panel(line, style::ACCENT)->SetRaycastTarget(false);
  }
}

// Starts with size 0; the TextObject reaches the handle through ToolsetHandles to size it. The
// corner radius of 56 is half of ICON_BUTTON.
GameObject* Handle(Transform* frame, Vec2 corner, const eng::Ref<TextObject>& text) {
  GameObject* handle = Place("RotateResizeHandle", frame, corner, {0.5f, 0.5f}, {}, {});
  Panel(handle, style::SURFACE, style::ICON_BUTTON / 2)
      ->SetShadow({{style::SHADOW.r, style::SHADOW.g, style::SHADOW.b, style::SHADOW_FLOATING.alpha},
                   {0, style::SHADOW_FLOATING.offsetY},
                   style::SHADOW_FLOATING.blur});
  float inset = (1 - kIconOfButton) / 2;
  GameObject* icon = Fill("Icon", handle->transform());
  icon->transform()->SetAnchors({inset, inset}, {1 - inset, 1 - inset});
  auto* svg = icon->AddComponent<eng::SvgImage>();
  svg->LoadSvg(style::ICON_REDO);
  svg->SetColor(style::ACCENT);
  svg->SetRaycastTarget(false);
  handle->AddComponent<TextRotateResizeHandle>()->text = text;
  return handle;
}

// One round button of the bar; its size follows the text's handle size.
GameObject* BarButton(const char* name, Transform* row, int index, int count, std::function<void()> click) {
  // Centres the button in its share of the row: of 7 buttons, index 0 lies at 0.5 / 7 = 0.071 of
  // the width, index 3 at 0.5 and index 6 at 0.929.
  float x = (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
  GameObject* button = Place(name, row, {x, 0.5f}, {0.5f, 0.5f}, {}, {});
  Panel(button, style::SURFACE, style::ICON_BUTTON / 2);
  button->AddComponent<eng::Button>()->onClick.Add(std::move(click));
  return button;
}

void IconOn(GameObject* button, const char* path, eng::Color colour) {
  // With 0.6 the inset is 0.2, so the icon covers the middle 60% of the button at whatever size
  // the button gets.
  float inset = (1 - kIconOfButton) / 2;
  GameObject* icon = Fill("Icon", button->transform());
  icon->transform()->SetAnchors({inset, inset}, {1 - inset, 1 - inset});
  auto* svg = icon->AddComponent<eng::SvgImage>();
  svg->LoadSvg(path);
  svg->SetColor(colour);
  svg->SetRaycastTarget(false);
}

// Returns the text so that the caller can keep it for later recolouring or change its colour at
// once.
eng::Text* LetterOn(GameObject* button, const char* letter, const char* font, int fontStyle) {
  float inset = (1 - kLetterOfButton) / 2;
  GameObject* object = Fill("Letter", button->transform());
  object->transform()->SetAnchors({inset, inset}, {1 - inset, 1 - inset});
  auto* text = object->AddComponent<eng::Text>();
  eng::TextStyle s;
  s.fontName = font;
  s.SetFontStyle(fontStyle);
  s.alignment = eng::TextAlignment::Center;
  s.verticalAlignment = eng::TextVerticalAlignment::Middle;
  s.wrap = eng::TextWrap::None;
  // Auto size without wrapping lets the letter grow and shrink with its button.
  s.autoSize = true;
  text->SetStyle(s);
  text->SetText(letter);
  text->SetColor(style::TEXT_SECONDARY);
  text->SetRaycastTarget(false);
  return text;
}

void ButtonBar(Transform* frame, TextObject& text) {
  GameObject* bar = Place("ButtonsParent", frame, {0.5f, 1}, {0.5f, 0.5f}, {0, 1}, {});
  Panel(bar, style::SURFACE, style::ICON_BUTTON / 2)
      ->SetShadow({{style::SHADOW.r, style::SHADOW.g, style::SHADOW.b, style::SHADOW_FLOATING.alpha},
                   {0, style::SHADOW_FLOATING.offsetY},
                   style::SHADOW_FLOATING.blur});
  Transform* row = Fill("Buttons", bar->transform())->transform();
  eng::Ref<TextObject> self = &text;
  // Turns a TextObject method without arguments into a click handler; a click does nothing when
  // the Ref is empty.
  auto call = [self](void (TextObject::*method)()) {
    return [self, method] {
      if (TextObject* t = self.get()) (t->*method)();
    };
  };
  // This local has the same name as the style namespace, yet style::X below still works, since a
  // name before :: is never looked up as a variable. The handler keeps the bare pointer, so pass
  // string literals, which live as long as the program.
  auto style = [self](const char* name) {
    return [self, name] {
      if (TextObject* t = self.get()) t->SetFontStyleFromButton(name);
    };
  };
  // Must match the indices 0 to 6 below, as it sets the width of a button's share; a new button
  // needs a new index and a higher count.
  constexpr int kButtons = 7;
  IconOn(BarButton("TextColorButton", row, 0, kButtons, call(&TextObject::OnClickColorButtonInButtonsBar)),
         style::ICON_PALETTE, style::ACCENT);
  IconOn(BarButton("TextFontButton", row, 1, kButtons, call(&TextObject::OnClickFontButtonInButtonsBar)), style::ICON_TEXT,
         style::ACCENT);
  // The bold, italic and underline letters are kept in the TextObject, unlike the keyboard sign,
  // because their colour shows whether the style is on.
  text.boldButtonImage = LetterOn(BarButton("TextBold", row, 2, kButtons, style("Bold")), "B", style::FONT_BODY,
                                  eng::kFontStyleBold);
  text.italicButtonImage = LetterOn(BarButton("TextItalic", row, 3, kButtons, style("Italic")), "I", style::FONT_BODY,
                                    eng::kFontStyleBold | eng::kFontStyleItalic);
  text.underlineButtonImage = LetterOn(BarButton("TextUnderline", row, 4, kButtons, style("Underline")), "U",
                                       style::FONT_BODY, eng::kFontStyleBold | eng::kFontStyleUnderline);
  LetterOn(BarButton("TextKeyboardButton", row, 5, kButtons, call(&TextObject::OpenKeyboard)), kKeyboardSign,
           kKeyboardSignFont, 0)
      ->SetColor(style::ACCENT);
  IconOn(BarButton("TextDeleteButton", row, 6, kButtons, call(&TextObject::DeleteActiveText)), style::ICON_DELETE,
         style::DANGER);
  // The first colour is the one LetterOn gives a letter at the start, the second is the accent.
  text.styleButtonColors = {style::TEXT_SECONDARY, style::ACCENT};
  // The array index fixes the corner: 0 upper left, 1 upper right, 2 lower left, 3 lower right.
  const Vec2 corners[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
  for (size_t i = 0; i < 4; ++i)
    text.buttonBarBorderDetectors[i] = Place("BorderDetector", bar->transform(), corners[i], {0.5f, 0.5f}, {}, {});
  text.ButtonsParent = bar;
}

}  // namespace

TextObject* TextTemplate::Build(Transform* parent) {
  GameObject* box = Place("Text", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {});
  auto* text = box->AddComponent<TextObject>();

  GameObject* words = Fill("TextField", box->transform());
  auto* field = words->AddComponent<eng::Text>();
  eng::TextStyle s;
  s.fontName = "Comic Neue";
  s.alignment = eng::TextAlignment::Center;
  s.verticalAlignment = eng::TextVerticalAlignment::Middle;
  s.autoSize = true;
  s.maxSize = kMaxWordSize;
  s.outlineColor = style::ACCENT_SOFT;
  field->SetStyle(s);
  // The words take no touches; the touch area below does so in their place.
  field->SetRaycastTarget(false);
  text->textField = field;

  GameObject* area = Place("TouchArea", box->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {});
  area->SetLayer(eng::Layers::NameToLayer(TextManager::TEXT_AREA_LAYER));
  // A clear panel draws nothing but still catches raycasts.
  Panel(area, eng::Color::Clear());
  text->raycastCatcher = area;

  GameObject* frame = Place("Toolset", box->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {});
  Outline(frame->transform());
  eng::Ref<TextObject> self = text;
  // Lower right first, then upper left; both handles do the same.
  for (Vec2 corner : {Vec2{1, 0}, Vec2{0, 1}}) text->ToolsetHandles.emplace_back(Handle(frame->transform(), corner, self));
  ButtonBar(frame->transform(), *text);
  // Has to come after the outline, handles and button bar are built, as it reaches the children
  // that exist by then.
  frame->SetLayerRecursively(eng::Layers::NameToLayer(SceneValues::UI_LAYER));
  text->toolset = frame;
  frame->SetActive(false);
  return text;
}
