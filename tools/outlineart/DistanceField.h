// Exact Euclidean distances on a pixel grid (Felzenszwalb and Huttenlocher's lower envelope of
// parabolas), for the converter's masks and the shape map's erosion.
#pragma once

#include <vector>

namespace outlineart {

// Per pixel, the squared distance to the nearest set pixel of `seeds`, far beyond the page's size
// where no pixel is set; `nearest` receives that pixel's index (-1 for none).
std::vector<double> SquaredDistances(const std::vector<char>& seeds, int width, int height,
                                     std::vector<int>* nearest = nullptr);

}  // namespace outlineart
