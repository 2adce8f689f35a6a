/*
 * Sorts loaded picture names for the stamp bar by a fixed list, without moving the pictures
 * themselves: the result is a list of indices.
 */
#include "decorations/Stamporder.h"

#include <algorithm>

const std::array<std::string_view, 38> Stamporder::sortedStamps = {
    "General stamps_flowers_1",
    "General stamps_flowers_2",
    "General stamps_flowers_3",
    "General stamps_flowers_4",
    "General stamps_flowers_5",
    "General stamps_flowers_6",
    "General stamps_flowers_7",
    "General stamps_flowers_8",
    "General stamps_flowers_9",
    "General stamps_flowers_10",
    "General stamps_flowers_12",
    "General stamps_hearts_1",
    "General stamps_hearts_2",
    "General stamps_hearts_4",
    "General stamps_smileys_1",
    "General stamps_smileys_2",
    "General stamps_smileys_3",
    "General stamps_smileys_4",
    "General stamps_smileys_5",
    "General stamps_smileys_7",
    "General stamps_smileys_8",
    "General stamps_smileys_10",
    "common_sheet_0",
    "common_sheet_1",
    "common_sheet_2",
    "common_sheet_3",
    "common_sheet_4",
    "common_sheet_5",
    "common_sheet_6",
    "common_sheet_7",
    "common_sheet_8",
    "common_sheet_10",
    "common_sheet_11",
    "common_sheet_12",
    "common_sheet_13",
    "common_sheet_14",
    "common_sheet_15",
    "common_sheet_16",
};

// Each index comes out exactly once, so no picture is lost or doubled. Loaded names "x",
// "common_sheet_1", "common_sheet_0" give 2, 1, 0: the two listed ones in list order, then "x".
std::vector<size_t> Stamporder::BarOrder(const std::vector<std::string>& loadedNames) {
  std::vector<size_t> order;
  std::vector<bool> placed(loadedNames.size(), false);
  for (std::string_view name : sortedStamps) {
    // The search goes on after a match, so pictures sharing a name stay together in load order; a
    // listed name that was not loaded adds nothing.
    for (size_t i = 0; i < loadedNames.size(); ++i) {
      if (!placed[i] && loadedNames[i] == name) {
        order.push_back(i);
        placed[i] = true;
      }
    }
  }
  for (size_t i = 0; i < loadedNames.size(); ++i) {
    if (!placed[i]) order.push_back(i);
  }
  return order;
}
