// The compositor's threads come from the machine unless MANDALA_THREADS says otherwise, and a frame
// is cut into bands that keep every thread busy to the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/render/ThreadPool.h"

namespace {

struct CountCase {
  unsigned cores;
  const char* override;
  int expected;
  bool logs;
};

TEST(ThreadCount, CoresLessOneButBothOfTwoWithinOneToEightUnlessOverridden) {
  const CountCase cases[] = {
      {15, "", 8, false}, {9, "", 8, false},  {4, "", 3, false},  {3, "", 2, false},  {2, "", 2, false},    {1, "", 1, false},
      {0, "", 1, false},  {15, "1", 1, false}, {2, "8", 8, false}, {15, "0", 8, true},  {15, "9", 8, true},
      {4, "-2", 3, true}, {4, "two", 3, true}, {4, "3x", 3, true}, {4, " 3", 3, true},
  };
  for (const CountCase& c : cases) {
    std::vector<std::string> lines;
    int id = eng::Log::AddListener([&](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(eng::render::ThreadCountFor(c.cores, c.override), c.expected) << c.cores << " cores, '" << c.override << "'";
    eng::Log::RemoveListener(id);
    EXPECT_EQ(lines.size(), c.logs ? 1u : 0u) << "'" << c.override << "'";
  }
}

TEST(ThreadCount, BandsCoverTheRectOnceInAMultipleOfTheThreads) {
  struct BandCase {
    eng::RectInt rect;
    int threads;
  };
  const BandCase cases[] = {{{0, 0, 1080, 1920}, 8}, {{0, 0, 1080, 1920}, 3}, {{5, 7, 2160, 3840}, 8},
                            {{0, 0, 1080, 1920}, 1}, {{0, 0, 300, 200}, 8},   {{0, 0, 4000, 9}, 8}};
  for (const BandCase& c : cases) {
    int rows = eng::render::BandRows(c.rect, c.threads);
    ASSERT_GT(rows, 0);
    int bands = (c.rect.height + rows - 1) / rows;
    int64_t area = static_cast<int64_t>(c.rect.width) * c.rect.height;
    if (c.threads > 1 && area >= 256 * 1024) {
      // Every thread gets as many bands as the others, give or take the last short one.
      EXPECT_LE(bands % c.threads == 0 ? 0 : c.threads - bands % c.threads, 1)
          << c.rect.width << "x" << c.rect.height << " on " << c.threads;
    }
    EXPECT_LE(static_cast<int64_t>(rows) * c.rect.width, std::max<int64_t>(256 * 1024, 8LL * c.rect.width));
  }
}

}  // namespace
