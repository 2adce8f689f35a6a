// Feeds arbitrary bytes to the remote settings reader. A refused document leaves no values and
// names a reason; an accepted one writes back to JSON that reads the same, and applying it never
// changes a field whose delivered text does not convert.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "catalogue/RemoteDefinitions.h"
#include "platform/RemoteConfig.h"

namespace {

using eng::RemoteConfig;

nlohmann::json Written(const RemoteConfig::Values& values) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (value.kind == RemoteConfig::Value::Kind::Text) object[key] = value.text;
    else object[key] = nlohmann::json::parse(value.text);
  }
  return object;
}

void CheckRoundTrip(const RemoteConfig::Values& values) {
  RemoteConfig::Values again;
  std::string reason;
  if (!RemoteConfig::Parse(Written(values).dump(), again, reason) || again.size() != values.size()) std::abort();
  for (const auto& [key, value] : values) {
    const RemoteConfig::Value& other = again.at(key);
    if (other.kind != value.kind) std::abort();
    if (value.kind != RemoteConfig::Value::Kind::Real && other.text != value.text) std::abort();
  }
}

void CheckApplying(const RemoteConfig::Values& values) {
  RemoteDefinitions definitions;
  for (const RemoteDefinitions::Field& field : RemoteDefinitions::Fields()) {
    auto delivered = values.find(field.key);
    if (delivered == values.end()) continue;
    std::string before = definitions.Text(field);
    std::string reason;
    if (!definitions.Store(field, delivered->second.text, reason) && definitions.Text(field) != before) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RemoteConfig::Values values;
  std::string reason;
  if (!RemoteConfig::Parse(bytes, values, reason)) {
    if (reason.empty() || !values.empty()) std::abort();
    return 0;
  }
  CheckRoundTrip(values);
  CheckApplying(values);
  return 0;
}
