// A term lookup in the shipped localisation table, in nanoseconds per lookup (the Time column): in a
// language with its own column (German), and as callers take it, the text copied out, also for a
// language without a column whose lookup walks the chain to English (Swedish).
#include <benchmark/benchmark.h>

#include <string>

#include "chrome/LanguageManager.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

void UseShippedTable(const char* code) {
  eng::Log::SetLevel(eng::LogLevel::None);
  eng::Resources::SetRoot(MANDALA_RESOURCES);
  LanguageManager::ResetForTests();
  LanguageManager::SetLanguage(code);
}

void BM_TermLookup(benchmark::State& state, const char* code) {
  UseShippedTable(code);
  for (auto _ : state) benchmark::DoNotOptimize(LanguageManager::TextIn("Popup.Clear.Message", code));
  state.SetLabel(std::to_string(LanguageManager::table().size()) + " terms, language " + code);
}
BENCHMARK_CAPTURE(BM_TermLookup, OwnColumn, "de")->Unit(benchmark::kNanosecond);

void BM_TranslatedText(benchmark::State& state, const char* code) {
  UseShippedTable(code);
  for (auto _ : state) benchmark::DoNotOptimize(LanguageManager::GetTranslatedText("Popup.Clear.Message"));
  state.SetLabel(std::to_string(LanguageManager::table().size()) + " terms, language " + std::string(code) +
                 " shown as " + LanguageManager::shownLanguage());
}
BENCHMARK_CAPTURE(BM_TranslatedText, OwnColumn, "de")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_TranslatedText, NoColumnOfItsOwn, "sv-SE")->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
