// A fixed "now" for release times, and small pictures to tell thumbnails apart.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "catalogue/CategoryModel.h"
#include "catalogue/ColoringPageModel.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

class CatalogueTest : public ::testing::Test {
 protected:
  using Clock = ColoringPageModel::Clock;

  void SetUp() override {
    ColoringPageModel::SetClock([this] { return now; });
  }
  void TearDown() override {
    ColoringPageModel::SetClock(nullptr);
    ColoringPageModel::SetThumbnailSource(nullptr);
    CategoryModel::SetPageCounter(nullptr);
  }

  static std::shared_ptr<eng::Sprite> Picture() { return eng::Sprite::Create(eng::Texture2D::Create(2, 2)); }
  static std::shared_ptr<CategoryModel> Category(ColoringPageCategoryType type, const char* name = "Simple") {
    return std::make_shared<CategoryModel>(name, type);
  }

  // A whole second, so the bounds of "new" can be hit exactly.
  Clock::time_point now = Clock::time_point(std::chrono::seconds(1'700'000'000));
};
