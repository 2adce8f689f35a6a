// Remote configuration: a JSON object of keys and scalar values, fetched from an https URL by
// libcurl on a worker thread (connect 5 s, whole fetch 10 s, 64 KiB at most, TLS verified, https-only
// redirects) or read from a local file. The last good document is kept in a cache file, written
// atomically, and is the activated values at the next start. Results reach the caller only through
// Poll() on the caller's (the main) thread. Built on libcurl, nlohmann/json and FileSystem.h.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace eng {

class RemoteConfig {
 public:
  static constexpr size_t kMaxDocumentBytes = 64 * 1024;
  static constexpr long kConnectSeconds = 5;
  static constexpr long kFetchSeconds = 10;
  static constexpr const char* kCacheFileName = "remote-settings.json";
  // The stored setting that names the source when no override is given.
  static constexpr const char* kUrlSetting = "RemoteConfigUrl";

  struct Value {
    enum class Kind { Text, Integer, Real, Boolean };
    Kind kind = Kind::Text;
    std::string text;  // a text's content, or the number or boolean as written in the document
  };
  using Values = std::map<std::string, Value>;

  // A document: one JSON object whose values are strings, numbers or booleans (null, arrays and
  // objects are refused). False with a reason naming what is wrong; `out` is then empty.
  static bool Parse(std::string_view document, Values& out, std::string& reason);

  // How a source is reached: an https URL, a local file (a path, or a file:// URL), or refused.
  enum class SourceKind { None, Https, File, Refused };
  static SourceKind KindOf(std::string_view source);
  // The local path of a File source.
  static std::string PathOf(std::string_view source);

  // The source to use: `overrideSource` when given (the command line's), else the stored setting.
  static std::string ChosenSource(const std::string& overrideSource);
  // The command line's source, for the whole run; empty leaves the stored setting in charge.
  static void SetSourceOverride(const std::string& source);
  static const std::string& sourceOverride();

  // `wake` is called from the worker when a fetch ends, so an idle frame loop can run the frame
  // that polls (it must be safe to call from any thread).
  RemoteConfig(std::string source, std::string cachePath, std::function<void()> wake = {});
  ~RemoteConfig();  // cancels a fetch in flight; returns within a fraction of a second
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  // Whether a source was given and accepted (an http:// URL is refused, with a log line, at start).
  bool ready() const { return kind_ == SourceKind::Https || kind_ == SourceKind::File; }
  // The cached document's values from an earlier run; empty when none or damaged (logged).
  const Values& activated() const { return activated_; }

  // Starts a fetch unless one is in flight or the source is not ready; true when one started.
  bool Fetch();
  bool fetching() const { return worker_.has_value(); }

  struct Result {
    bool ok = false;
    std::string error;  // why a fetch failed
    Values values;      // the delivered values, when ok
  };
  // The end of the fetch in flight, once it has ended: a good document is cached and becomes the
  // activated values. Empty while running or when nothing was fetched.
  std::optional<Result> Poll();

  // What a fetch's worker shares with its owner (internal).
  struct FetchState;

 private:
  void Join();
  void LoadCache();

  std::string source_;
  std::string cachePath_;
  std::function<void()> wake_;
  SourceKind kind_ = SourceKind::None;
  Values activated_;
  std::shared_ptr<FetchState> fetch_;
  std::optional<std::thread> worker_;
};

}  // namespace eng
