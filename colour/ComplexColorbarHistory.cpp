// The custom colours of a drawing, kept in the stored settings under its name.
#include <algorithm>

#include "canvas/DrawerMain.h"
#include "colour/ColorHistoryFormat.h"
#include "colour/ComplexColorbar.h"
#include "platform/Log.h"
#include "platform/Settings.h"

void ComplexColorbar::SaveColorHistory(const std::string& coloringPageName) {
  std::vector<eng::Color> colors = CustomColors();
  // A bar without custom colours leaves a history stored earlier in place.
  if (colors.empty()) return;
  std::string stored = ColorHistoryFormat::Format(colors);
  if (stored.size() <= 1) return;
  eng::Settings::SetString(ColorHistoryFormat::Key(coloringPageName), stored);
  eng::Log::Info("Colors saved: " + stored);
}

void ComplexColorbar::LoadColorHystory(const std::string& coloringPageName) {
  std::string key = ColorHistoryFormat::Key(coloringPageName);
  if (!eng::Settings::HasKey(key)) return;
  std::vector<eng::Color> colors = ColorHistoryFormat::Parse(eng::Settings::GetString(key));
  // Oldest first, since each added pencil goes to the left end.
  std::reverse(colors.begin(), colors.end());
  for (size_t i = 0; i < colors.size(); ++i) AddColorToHystory(colors[i], i + 1 == colors.size(), false);
  DrawerMain::Instance()->ChangeCurColor(colors.empty() ? eng::Color::White() : colors.back());
}
