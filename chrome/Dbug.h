// Debug log lines: Log(msg), and Log(msg, value) as "msg : value". The timing helpers measure only
// in beta builds and cost nothing in others.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/BuildFlags.h"
#include "platform/Log.h"

namespace Dbug {

inline void Log(std::string_view message) { eng::Log::Info(message); }

template <class T>
void Log(std::string_view message, const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>)
    eng::Log::Info(std::string(message) + " : " + std::string(std::string_view(value)));
  else
    eng::Log::Info(std::string(message) + " : " + std::to_string(value));
}

// Logs "label : N ms" when it goes out of scope, in beta builds only.
class Timer {
 public:
  explicit Timer(std::string label) : label_(std::move(label)) {
    if (IsBetaBuild()) start_ = std::chrono::steady_clock::now();
  }
  ~Timer() {
    if (!IsBetaBuild()) return;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    Log(label_ + " ms", static_cast<long long>(ms.count()));
  }
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

 private:
  std::string label_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace Dbug
