// Scheduling the reminders: one pass of the first day's series (59 reminders with their texts from
// the term table) built and handed to the background writer, in milliseconds per pass (the Time
// column), which should stay under 5 ms; and the same pass waited for until the schedule file is on
// disk (its fsyncs included).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "catalogue/ColoringPageModel.h"
#include "catalogue/LocalNotificationManager.h"
#include "chrome/LanguageManager.h"
#include "persistence/DateTimeUtil.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Settings.h"

namespace {

void ScheduleTheSeries(benchmark::State& state, bool untilOnDisk) {
  eng::Log::SetLevel(eng::LogLevel::None);
  char name[] = "/tmp/bench-reminders-XXXXXX";
  const std::string folder = mkdtemp(name);
  eng::Application::SetDataPath(folder);
  eng::Resources::SetRoot(MANDALA_RESOURCES);
  LanguageManager::SetLanguage("en");
  eng::Settings::Open("");
  const auto firstStart = DateTimeUtil::DateTime{std::chrono::local_days{std::chrono::year{2026} / 3 / 2}} +
                          std::chrono::hours{10};
  eng::Settings::SetString("TimeFirstStartUp", std::to_string(DateTimeUtil::ToBinary(firstStart)));
  const auto now = std::chrono::system_clock::from_time_t(
      static_cast<time_t>(DateTimeUtil::ConvertToUnixTimestamp(firstStart + std::chrono::hours{2})));
  ColoringPageModel::SetClock([now] { return now; });
  LocalNotificationManager::SetDeliveryForTests(false);
  size_t scheduled = 0;
  {
    eng::Engine engine;
    auto* manager =
        eng::GameObject::CreateIn(engine.CreateScene("Main"), "Reminders")->AddComponent<LocalNotificationManager>();
    engine.Frame(1.0 / 60);
    for (auto _ : state) {
      manager->SetLocalNotifications();
      if (untilOnDisk) manager->service()->WaitForWrites();
      scheduled = manager->m_scheduledNotificationIDList.size();
    }
  }
  state.counters["reminders"] = static_cast<double>(scheduled);
  ColoringPageModel::SetClock({});
  std::filesystem::remove_all(folder);
}
void BM_ScheduleTheSeries(benchmark::State& state) { ScheduleTheSeries(state, false); }
BENCHMARK(BM_ScheduleTheSeries)->Unit(benchmark::kMillisecond);

void BM_ScheduleTheSeriesUntilOnDisk(benchmark::State& state) { ScheduleTheSeries(state, true); }
BENCHMARK(BM_ScheduleTheSeriesUntilOnDisk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
