// What the generator writes below its output folder: the finished pages, the gradient masks, the
// index screen's background and the theme's page table, each at the path the app's resources and
// build expect.
#pragma once

#include <string>

#include "catalogue/mandalagen/AlphaImage.h"
#include "catalogue/mandalagen/MandalaPlan.h"
#include "catalogue/mandalagen/RegionCleanup.h"

namespace pagegen {

struct RenderedPage {
  AlphaImage image;
  RegionSummary regions;
};

// Paints the plan and closes its small regions.
RenderedPage RenderPage(const MandalaPlan& plan);

std::string PagePath(const std::string& out, const std::string& name);
std::string MaskPath(const std::string& out, const std::string& name);
std::string BackgroundPath(const std::string& out);
std::string TablePath(const std::string& out);

// Each returns false, with a line on stderr, when something cannot be written.
bool WritePage(const std::string& out, const MandalaPlan& plan);
bool WriteMasks(const std::string& out);
bool WriteBackground(const std::string& out);
bool WriteTable(const std::string& out);

}  // namespace pagegen
