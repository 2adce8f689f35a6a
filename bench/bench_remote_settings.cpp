// The remote settings reader: parsing a document that sets every key (about 1.2 KB) and applying it
// to the live settings, in microseconds per document (the Time column); and quitting while a fetch waits on a server
// that takes the connection and never answers, in milliseconds from the quit to its end.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "catalogue/RemoteSettings.h"
#include "platform/Log.h"
#include "platform/RemoteConfig.h"

namespace {

using eng::RemoteConfig;

// Every key with its default's text, as a service that knows them all would deliver them.
std::string FullDocument() {
  RemoteDefinitions defaults;
  std::string document = "{";
  for (const RemoteDefinitions::Field& field : RemoteDefinitions::Fields()) {
    if (document.size() > 1) document += ",\n";
    document += std::string("\"") + field.key + "\": \"" + defaults.Text(field) + "\"";
  }
  return document + "}";
}

void BM_ParseAndApply(benchmark::State& state) {
  eng::Log::SetLevel(eng::LogLevel::None);
  std::string document = FullDocument();
  for (auto _ : state) {
    RemoteConfig::Values values;
    std::string reason;
    RemoteConfig::Parse(document, values, reason);
    RemoteSettings::LoadRemoteToLiveSettings(values);
    benchmark::DoNotOptimize(RemoteSettings::Settings().start_delay);
  }
  state.counters["bytes"] = static_cast<double>(document.size());
}
BENCHMARK(BM_ParseAndApply)->Unit(benchmark::kMicrosecond);

void BM_QuitMidFetch(benchmark::State& state) {
  eng::Log::SetLevel(eng::LogLevel::None);
  int server = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(server, 16);
  socklen_t size = sizeof address;
  getsockname(server, reinterpret_cast<sockaddr*>(&address), &size);
  std::string url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/settings.json";
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto config = std::make_unique<RemoteConfig>(url, "");
    config->Fetch();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    config.reset();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  close(server);
  state.counters["longest_quit_ms"] = longest;
}
BENCHMARK(BM_QuitMidFetch)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
