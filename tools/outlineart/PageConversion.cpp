#include "PageConversion.h"

#include "LineCleanup.h"
#include "catalogue/mandalagen/PngFile.h"

namespace outlineart {

bool ConvertOutlinePicture(const pugi::xml_document& source, ConvertedPage& page, std::string& error) {
  if (!FitPlacement(source, page.placement, error) || !PaintOutlineInk(source, page.placement, page.image, error))
    return false;
  page.fused = FuseNarrowGaps(page.image);
  page.thickened = ThickenThinLines(page.image);
  page.regions = pagegen::CloseSmallRegions(page.image);
  if (page.regions.regions == 0) {
    error = "its regions did not settle";
    return false;
  }
  pagegen::QuantiseToLineArtLevels(page.image);
  return true;
}

}  // namespace outlineart
