// iconsheet: draws resources/OtherAppIcons/iconsheet.png and its table of sprites, one icon a
// promoted app, named by package id.
#include <cstdio>
#include <string>

#include "IconPainter.h"
#include "catalogue/mandalagen/PngFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: iconsheet RESOURCES-FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/OtherAppIcons/";
  const auto& icons = iconsheet::Icons();
  std::string table = "# name\tx\ty\twidth\theight (pixels from the top-left corner), drawn by tools/iconsheet\n";
  // The icons lie in one row, so y stays 0 and x is the index times kIconSize: the second sprite's
  // row reads 256, 0, 256, 256. This must match the offsets PaintSheet uses.
  for (size_t i = 0; i < icons.size(); ++i)
    table += icons[i].packageName + "\t" + std::to_string(i * iconsheet::kIconSize) + "\t0\t" +
             std::to_string(iconsheet::kIconSize) + "\t" + std::to_string(iconsheet::kIconSize) + "\n";
  const int width = iconsheet::kIconSize * static_cast<int>(icons.size());
  bool written = pagegen::WriteFile(folder + "iconsheet.png",
                                    pagegen::EncodeRgbaPng(iconsheet::PaintSheet(icons), width, iconsheet::kIconSize));
  // The table is written even when the picture failed, since the call comes before the &&. Either
  // failure makes the exit code 1.
  written = pagegen::WriteFile(folder + "iconsheet.tsv", std::vector<uint8_t>(table.begin(), table.end())) && written;
  return written ? 0 : 1;
}
