// mandala: parses the options, picks the window or the headless backend, starts the app's scenes
// and runs the frame loop. `mandala export IN OUT` converts a saved picture instead, and
// `mandala --version` prints the version.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "chrome/Analytics.h"
#include "catalogue/CategoryThumbnail.h"
#include "catalogue/ColoringPageModel.h"
#include "catalogue/DayCode.h"
#include "catalogue/InitColoringpageIndex.h"
#include "persistence/ExportCommand.h"
#include "persistence/PrintExport.h"
#include "persistence/QuorvelIO.h"
#include "platform/Application.h"
#include "platform/DataFolderLock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/ui/Image.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/SceneValues.h"
#include "scenes/UiTestScene.h"
#include "session/SplashLoader.h"

namespace {

// Taken when the program's statics start, a few milliseconds after the process did.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();
constexpr const char* kIndexShownLogLine = "Startup: index with thumbnails after ms: ";
// A start that opens elsewhere (--page) is not watched for ever.
constexpr double kIndexWatchSeconds = 30;

int Fail(int code, const std::string& reason) {
  std::fprintf(stderr, "mandala: %s\n", reason.c_str());
  return code;
}

// The pages' clock from the given local time on, running with the engine's real time (the virtual
// clock when headless), so a script can cross midnight.
void StartClockAt(const std::string& localTime) {
  ColoringPageModel::Clock::time_point start = *day_code::Parse(localTime);
  ColoringPageModel::SetClock([start] {
    eng::Engine* engine = eng::Engine::Current();
    std::chrono::duration<double> since(engine ? engine->realtimeSinceStartup() : 0.0);
    return start + std::chrono::duration_cast<ColoringPageModel::Clock::duration>(since);
  });
}

eng::ScreenFacts HeadlessScreen(const AppOptions& options) {
  eng::ScreenFacts screen;
  if (options.width > 0) {
    screen.width = options.width;
    screen.height = options.height;
  }
  if (options.dpi > 0) screen.dpi = options.dpi;
  screen.safeArea = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  return screen;
}

// The splash is gone and every category tile on screen shows its picture.
bool IndexShowsItsThumbnails(const eng::Engine& engine) {
  std::vector<SplashLoader*> splash = engine.FindComponents<SplashLoader>(true);  // switched off once hidden
  if (splash.empty() || !splash.front()->hiddenAt()) return false;
  std::vector<InitColoringpageIndex*> index = engine.FindComponents<InitColoringpageIndex>();
  if (index.empty() || !index.front()->CategoryOverviewLayoutGroup) return false;
  const eng::ScreenFacts& screen = engine.screen();
  int shown = 0;
  for (const eng::Transform* child : index.front()->CategoryOverviewLayoutGroup->children()) {
    auto* tile = child->gameObject()->GetComponent<CategoryThumbnail>();
    if (!tile || !child->gameObject()->activeInHierarchy()) continue;
    auto corners = child->GetWorldCorners();
    if (corners[2].x <= 0 || corners[2].y <= 0 || corners[0].x >= screen.width || corners[0].y >= screen.height) continue;
    bool waiting = tile->waitImage && tile->waitImage->activeInHierarchy();
    if (waiting || !tile->thumbnail || !tile->thumbnail->sprite()) return false;
    ++shown;
  }
  return shown > 0;
}

// Logs, once, the milliseconds from the program's start to the first frame that shows the index
// with its thumbnails, and the steady clock's reading then, for a benchmark that started the
// process to measure from its own clock.
void LogWhenIndexShown(eng::Engine& engine) {
  static int token;
  engine.lateFrame.Add([&engine] {
    if (engine.realtimeSinceStartup() > kIndexWatchSeconds) engine.lateFrame.Remove(&token);
    if (!IndexShowsItsThumbnails(engine)) return;
    auto now = std::chrono::steady_clock::now();
    auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    eng::Log::Info(kIndexShownLogLine + std::to_string(ms(now - kProgramStart)) +
                   " (steady clock ms: " + std::to_string(ms(now.time_since_epoch())) + ")");
    engine.lateFrame.Remove(&token);
  }, &token);
}

std::unique_ptr<eng::Backend> MakeBackend(const AppOptions& options) {
  if (options.headless)
    return std::make_unique<eng::HeadlessBackend>(
        eng::HeadlessOptions{HeadlessScreen(options), options.script, options.out});
  return std::make_unique<eng::SdlBackend>(eng::SdlOptions{options.width, options.height, options.dpi});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "export") return RunExportCommand(argc, argv);
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("mandala %s\n", MANDALA_VERSION);
    return eng::kExitSuccess;
  }

  AppOptions& options = AppOptions::Get();
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) return Fail(eng::kExitBadInput, error);
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return eng::kExitSuccess;
  }
  eng::Log::SetLevel(options.logLevel);
  // Taken before anything in the data folder is read or written, and held until the process ends.
  eng::Application::SetDataPath(options.data);
  eng::DataFolderLock lock;
  switch (lock.Acquire(eng::Application::persistentDataPath(), error)) {
    case eng::DataFolderLock::Outcome::Held: break;
    case eng::DataFolderLock::Outcome::HeldByAnother: return Fail(eng::kExitFailure, error);
    case eng::DataFolderLock::Outcome::Failed:
      eng::Log::Warning("mandala: starting without the data folder's lock: " + error);
      break;
  }
  if (!options.clock.empty()) StartClockAt(options.clock);
  if (options.resources.empty()) options.resources = DefaultResourcesFolder(MANDALA_DEFAULT_RESOURCES);
  // A page that cannot open is a bad option, told before any window opens.
  if (!CheckStartPage(options, error)) return Fail(eng::kExitBadInput, error);

  // Scenes and their script commands (MainScene registers the canvas's) are known before the
  // backend reads the script in Open.
  LoadingScene::Register();
  MainScene::Register();
  RegisterUiTestScene();
  print_export::RegisterScriptCommands();

  std::unique_ptr<eng::Backend> backend = MakeBackend(options);
  if (int code = backend->Open(error); code != eng::kExitSuccess) return Fail(code, error);

  eng::Application::Initialise(options.data, options.resources);
  Analytics::Start(eng::Application::persistentDataPath(), options.analyticsLog);
  eng::Log::Info("mandala " MANDALA_VERSION ": resources in " + options.resources);

  int code = eng::kExitSuccess;
  {
    eng::Engine engine(backend->screen());
    LogWhenIndexShown(engine);
    eng::SceneManager::LoadSceneAsync(SceneValues::LOADING_SCENE_NAME);
    code = backend->Run(engine, error);
  }
  // Pictures still being written in the background must land before the process ends.
  QuorvelIO::WaitForPendingWrites();
  eng::Settings::Save();
  if (code != eng::kExitSuccess) return Fail(code, error);
  return code;
}
