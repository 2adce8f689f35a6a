/*
 * Turns the command line into AppOptions. ParseOptions walks the arguments from left to right,
 * handles the plain flags itself and looks up the rest in a table that pairs an option's name with
 * a setter, which checks the value and stores it or fills the error text. Rules that span several
 * options are tested once the walk is over. CheckStartPage is a separate, later step, because it
 * reads the resources folder, which main fills in after parsing when none was given.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

#include "catalogue/DayCode.h"
#include "chrome/SettingsTheme.h"
#include "platform/RemoteConfig.h"
#include "platform/Resources.h"
#include "platform/Texture.h"
#include "scenes/CanvasScriptCommands.h"

namespace {

constexpr int kMaxScreenSide = 16384;
constexpr float kMaxDpi = 10000;

// from_chars skips no spaces and stops at the first character that doesn't fit, so the end pointer
// has to be compared too: "12px" yields 12 but returns false. In that case `out` has already been
// overwritten, so callers must not use it after a false.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseSize(std::string_view text, int& width, int& height) {
  // Splits at the first x only. "1080x1920" gives 1080 and 1920, while "10x20x30" fails because
  // "20x30" is not a whole number.
  size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  if (!ParseWhole(text.substr(0, x), width) || !ParseWhole(text.substr(x + 1), height)) return false;
  // The sides are bounded before they are multiplied. The pixel limit is a separate test, since
  // two sides that are each allowed can still make too large a picture.
  return width > 0 && height > 0 && width <= kMaxScreenSide && height <= kMaxScreenSide &&
         static_cast<int64_t>(width) * height <= eng::kMaxTexturePixels;
}

bool ParseDpi(std::string_view text, float& dpi) {
  // With the fixed format "1e3" stops at the e and fails the end test. The words "inf" and "nan"
  // do parse as floats, hence the isfinite test.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), dpi, std::chars_format::fixed);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(dpi) && dpi > 0 &&
         dpi <= kMaxDpi;
}

using Setter = std::function<bool(AppOptions&, std::string_view value, std::string& error)>;

// Accepts any text, even an empty one, so "--page=" leaves the field as if no page had been asked
// for.
Setter Text(std::string AppOptions::*field) {
  return [field](AppOptions& o, std::string_view value, std::string&) {
    o.*field = std::string(value);
    return true;
  };
}

// An empty name would silently stand for the default folder.
Setter Folder(std::string AppOptions::*field, std::string_view option) {
  // The captured `option` is a view that doesn't own its characters, so it must outlive the
  // setter; the table passes a string literal.
  return [field, option](AppOptions& o, std::string_view value, std::string& error) {
    if (value.empty()) {
      error = std::string(option) + " wants a folder";
      return false;
    }
    o.*field = std::string(value);
    return true;
  };
}

// Options that take a value.
const std::map<std::string_view, Setter>& ValueOptions() {
  // Built once, on the first call. The keys are views as well, so a new entry needs a name that
  // lives as long as the program.
  static const std::map<std::string_view, Setter> options = {
      {"--script", Text(&AppOptions::script)},
      {"--page", Text(&AppOptions::page)},
      {"--out", Text(&AppOptions::out)},
      {"--data", Folder(&AppOptions::data, "--data")},
      {"--resources", Text(&AppOptions::resources)},
      {"--size",
       [](AppOptions& o, std::string_view v, std::string& error) {
         if (ParseSize(v, o.width, o.height)) return true;
         error = "--size wants WIDTHxHEIGHT in pixels (each 1 to " + std::to_string(kMaxScreenSide) + ", at most " +
                 std::to_string(eng::kMaxTexturePixels) + " pixels in all), found '" + std::string(v) + "'";
         return false;
       }},
      {"--dpi",
       [](AppOptions& o, std::string_view v, std::string& error) {
         if (ParseDpi(v, o.dpi)) return true;
         error = "--dpi wants a number above 0 and at most " + std::to_string(static_cast<int>(kMaxDpi)) + ", found '" +
                 std::string(v) + "'";
         return false;
       }},
      {"--seed",
       [](AppOptions& o, std::string_view v, std::string& error) {
         // Parsing into a local leaves o.seed untouched when the text is bad. The unsigned type
         // makes from_chars refuse a minus sign.
         uint64_t seed = 0;
         if (ParseWhole(v, seed)) {
           o.seed = seed;
           return true;
         }
         error = "--seed wants a whole number from 0, found '" + std::string(v) + "'";
         return false;
       }},
      {"--clock",
       [](AppOptions& o, std::string_view v, std::string& error) {
         // "2026-03-02T23:59:50" reads as "2026-03-02 23:59:50".
         std::string time(v);
         if (time.size() == 19 && time[10] == 'T') time[10] = ' ';
         // main dereferences the result of day_code::Parse on this text without testing it, so
         // only text that has parsed here may be stored.
         if (time.size() == 19 && day_code::Parse(time)) {
           o.clock = time;
           return true;
         }
         error = "--clock wants a local time as \"yyyy-MM-dd HH:mm:ss\", found '" + std::string(v) + "'";
         return false;
       }},
      {"--remote-config",
       [](AppOptions&, std::string_view v, std::string& error) {
         if (v.empty() || eng::RemoteConfig::KindOf(v) == eng::RemoteConfig::SourceKind::Refused) {
           error = "--remote-config wants an https:// URL or a local file, found '" + std::string(v) + "'";
           return false;
         }
         // Goes straight to RemoteConfig and not into AppOptions, so it takes effect even if a
         // later argument makes the parsing fail.
         eng::RemoteConfig::SetSourceOverride(std::string(v));
         return true;
       }},
      {"--log-level",
       [](AppOptions& o, std::string_view v, std::string& error) {
         if (eng::Log::ParseLevel(v, o.logLevel)) return true;
         error = "--log-level wants info, warning, error or none, found '" + std::string(v) + "'";
         return false;
       }},
  };
  return options;
}

// Runs after the last argument, so the order doesn't matter: "--script a --headless" passes just
// as "--headless --script a" does.
bool CheckCombination(const AppOptions& options, std::string& error) {
  if (!options.script.empty() && !options.headless) {
    error = "--script runs only with --headless";
    return false;
  }
  if (!options.resources.empty() && !std::filesystem::is_directory(options.resources)) {
    error = "the resources folder " + options.resources + " does not exist";
    return false;
  }
  // "--out=" gets past its setter with an empty value and is stopped here.
  if (options.out.empty()) {
    error = "--out wants a folder";
    return false;
  }
  return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, AppOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Returns at once: later arguments go unread and the combination check is skipped. A bad
    // argument before --help is still an error.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return true;
    }
    if (arg == "--headless") {
      options.headless = true;
      continue;
    }
    if (arg == "--analytics-log") {
      options.analyticsLog = true;
      continue;
    }
    // Without '=' find returns npos and the name is the whole argument. Only the first '=' splits,
    // so "--data=/a=b" gives the value "/a=b".
    std::string_view name = arg.substr(0, arg.find('='));
    auto it = ValueOptions().find(name);
    if (it == ValueOptions().end()) {
      error =
          (arg.starts_with("-") ? "unknown option '" : "unexpected argument '") + std::string(arg) + "' (see --help)";
      return false;
    }
    std::string_view value;
    // The name is shorter only if there was an '=', so "--page=" means an empty value and doesn't
    // take the next argument.
    if (name.size() < arg.size()) {
      value = arg.substr(name.size() + 1);
    } else if (i + 1 < argc) {
      // Takes the next argument whatever it looks like, even one that starts with a dash, and
      // moves `i` on so that the loop doesn't read it again.
      value = argv[++i];
    } else {
      error = std::string(name) + " wants a value (see --help)";
      return false;
    }
    if (!it->second(options, value, error)) return false;
  }
  return CheckCombination(options, error);
}

bool CheckStartPage(const AppOptions& options, std::string& error) {
  if (options.page.empty()) return true;
  const auto& pages = SettingsTheme::ColoringPagesInCategory();
  if (std::any_of(pages.begin(), pages.end(), [&](const auto& page) { return page.first == options.page; }))
    return true;
  // The root must be set before Exists can look for the picture. A page found in the theme's table
  // returns earlier and leaves the root alone.
  eng::Resources::SetRoot(options.resources);
  if (eng::Resources::Exists("ColoringPages/1024/" + options.page)) return true;
  error = NoPageNamed(options.page);
  return false;
}

// Written by hand, not built from the option table, so a new option or a changed default has to be
// entered here too.
const char* UsageText() {
  return "Usage: mandala [options]\n"
         "       mandala export IN OUT   convert a saved picture (.raw, .png, .jpg) to .png or .jpg\n"
         "       mandala --version       print the version\n"
         "\n"
         "A colouring book of mandalas. Without options it opens a window.\n"
         "\n"
         "Options:\n"
         "  --headless         run without a window on a virtual clock (60 frames a second)\n"
         "  --analytics-log    append usage events to analytics.log in the data folder (off by default)\n"
         "  --script FILE      run the headless script FILE (with --headless; see docs/script.md)\n"
         "  --page NAME        open the catalogue page NAME at start\n"
         "  --out DIR          folder for screenshots and dumps (default: the current folder)\n"
         "  --size WxH         screen size in pixels (default: 90 % of the display height at 9:16;\n"
         "                     headless 1080x1920); on a dense display the window is this size\n"
         "                     divided by the display's scale, drawn pixel for pixel\n"
         "  --dpi N            screen density in dots per inch (default: the display's, else 160 times\n"
         "                     its scale; headless 160)\n"
         "  --data DIR         data folder (default: $XDG_DATA_HOME/com.tintrell.mandala)\n"
         "  --resources DIR    resources folder (default: share/mandala/resources beside an installed\n"
         "                     program's folder, else the build's resources)\n"
         "  --seed N           seed for random choices\n"
         "  --clock TIME       start the app's clock at the local time \"yyyy-MM-dd HH:mm:ss\" (or with a T\n"
         "                     between date and time); it runs on from there (on the virtual clock when\n"
         "                     headless)\n"
         "  --remote-config URL  fetch the remote settings from an https:// URL or a local file\n"
         "  --log-level LEVEL  info, warning, error or none (default: info)\n"
         "  --help             show this help\n"
         "\n"
         "Exit codes: 0 success, 1 failure, 2 bad options or script, 3 failed expectation.\n";
}

// Linux keeps a link to the running program at this path. If it can't be read, the build's folder
// is used.
std::string DefaultResourcesFolder(const std::string& buildFolder) {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return buildFolder;
  return ResourcesBesideProgram(program.parent_path(), buildFolder);
}

// For a program in /usr/bin this tries /usr/bin/resources, then /usr/share/mandala/resources. Pass
// the folder without a trailing slash, since parent_path would then only strip the slash.
std::string ResourcesBesideProgram(const std::filesystem::path& programFolder, const std::string& buildFolder) {
  // Passing an error code makes a folder that can't be examined count as absent instead of
  // throwing.
  std::error_code error;
  for (const std::filesystem::path& candidate :
       {programFolder / "resources", programFolder.parent_path() / "share" / "mandala" / "resources"})
    if (std::filesystem::is_directory(candidate, error)) return candidate.lexically_normal().string();
  // Returned without a check that it exists.
  return buildFolder;
}
