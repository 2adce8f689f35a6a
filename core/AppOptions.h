// The options the app was started with, reachable by the layers that act on them later (the page
// to open at start, the seed of random choices). The command-line parser lives in app/Options.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Log.h"

struct AppOptions {
  bool headless = false;
  bool analyticsLog = false;  // usage events appended to analytics.log in the data folder
  std::string script;
  std::string page;
  std::string out = ".";
  int width = 0;  // 0 with height 0: the backend's default size
  int height = 0;
  float dpi = 0;  // 0: the display's density (160 headless)
  std::string data;
  std::string resources;
  std::optional<uint64_t> seed;
  // The local time the app's clock starts at ("yyyy-MM-dd HH:mm:ss"); empty: the device's clock.
  std::string clock;
  eng::LogLevel logLevel = eng::LogLevel::Info;
  bool help = false;

  static AppOptions& Get() {
    static AppOptions options;
    return options;
  }
};
