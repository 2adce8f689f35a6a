/*
 * Fetches a flat JSON document of settings over https or from a local file, checks it, and keeps
 * the last good copy in a cache file. The constructor sorts the source into a kind and loads the
 * cache, so earlier values are there before a fetch. Fetch() starts a worker that fills a
 * FetchState and sets its `ended` flag last; Poll() sees the flag, joins the worker, and only then
 * reads the result, activates it and writes the cache. The worker holds copies and a shared
 * pointer, not the owner, and the owner leaves the result alone until `ended` is set.
 */
#include "platform/RemoteConfig.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace eng {
namespace {

constexpr int kPollMs = 200;
constexpr long kMaxRedirects = 5;

// Reads one flat object; any nesting is refused at once, so a deep document costs nothing.
class FlatObjectReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit FlatObjectReader(RemoteConfig::Values& out) : out_(out) {}
  std::string reason;

  bool null() override { return Refuse("a null value"); }
  bool boolean(bool value) override { return Take(RemoteConfig::Value::Kind::Boolean, value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override {
    return Take(RemoteConfig::Value::Kind::Integer, std::to_string(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return Take(RemoteConfig::Value::Kind::Integer, std::to_string(value));
  }
  // The number's source text is kept instead of the double, so 1e3 stays "1e3" and no digits are
  // lost to formatting.
  bool number_float(number_float_t value, const string_t& text) override {
    if (!std::isfinite(value)) return Refuse("a number out of range");
    return Take(RemoteConfig::Value::Kind::Real, text);
  }
  bool string(string_t& value) override { return Take(RemoteConfig::Value::Kind::Text, value); }
  bool binary(binary_t&) override { return Refuse("binary data"); }
  bool start_object(std::size_t) override {
    // Only the outermost object passes: depth 0 becomes 1, and a second opening is refused before
    // its keys are read.
    if (depth_++ == 0) return true;
    return Refuse("a nested object");
  }
  bool key(string_t& value) override {
    key_ = value;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return Refuse("an array"); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
    if (reason.empty()) reason = "not JSON at byte " + std::to_string(position) + " (" + error.what() + ")";
    return false;
  }

 private:
  // Stores one scalar under the key read just before it. A repeated key overwrites the earlier
  // value, so the last one wins; a bare top-level scalar such as 5 arrives at depth 0 and is
  // refused.
  bool Take(RemoteConfig::Value::Kind kind, std::string text) {
    if (depth_ != 1) return Refuse("a value outside an object");
    out_[key_] = {kind, std::move(text)};
    return true;
  }
  bool Refuse(const std::string& what) {
    if (reason.empty()) reason = what + (key_.empty() ? std::string() : " at key \"" + key_ + "\"");
    return false;
  }

  RemoteConfig::Values& out_;
  std::string key_;
  int depth_ = 0;
};

// Only `text` is lower-cased, so `prefix` must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

std::string& SourceOverride() {
  static std::string source;
  return source;
}

// Runs from the constructor for https sources, ahead of the worker's first libcurl call; call_once
// keeps several instances from repeating the process-wide set-up.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool RemoteConfig::Parse(std::string_view document, Values& out, std::string& reason) {
  out.clear();
  FlatObjectReader reader(out);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(document.begin(), document.end(), &reader);
  } catch (const std::exception& error) {
    reader.reason = error.what();
  }
  if (ok) return true;
  // Keys ahead of the fault are already stored: {"a":1,"b":[2]} has put in "a" by the time the
  // array is refused, with the reason: an array at key "b".
  out.clear();
  reason = reader.reason.empty() ? "not a JSON object" : reader.reason;
  return false;
}

RemoteConfig::SourceKind RemoteConfig::KindOf(std::string_view source) {
  if (source.empty()) return SourceKind::None;
  if (StartsWithNoCase(source, "https://")) return SourceKind::Https;
  if (StartsWithNoCase(source, "file://")) return SourceKind::File;
  if (source.find("://") != std::string_view::npos) return SourceKind::Refused;
  return SourceKind::File;
}

std::string RemoteConfig::PathOf(std::string_view source) {
  if (StartsWithNoCase(source, "file://")) source.remove_prefix(7);
  return std::string(source);
}

std::string RemoteConfig::ChosenSource(const std::string& overrideSource) {
  if (!overrideSource.empty()) return overrideSource;
  return Settings::GetString(kUrlSetting);
}

void RemoteConfig::SetSourceOverride(const std::string& source) { SourceOverride() = source; }
const std::string& RemoteConfig::sourceOverride() { return SourceOverride(); }

// What the worker and the owner share; the worker never touches the owner.
struct RemoteConfig::FetchState {
  std::atomic<bool> cancel{false};
  std::atomic<bool> ended{false};
  std::mutex multiLock;
  CURLM* multi = nullptr;  // set while the transfer runs, so a cancel can wake its wait
  Result result;
  std::string document;

  // The flag is set before the lock is taken. If `multi` is not yet published, Transfer's loop
  // sees the flag before its first wait; if it is, the wakeup ends the current poll or the next
  // one.
  void Cancel() {
    cancel = true;
    std::lock_guard<std::mutex> lock(multiLock);
    if (multi) curl_multi_wakeup(multi);
  }
};

namespace {

struct Download {
  std::string bytes;
  bool tooLarge = false;
};

// Counts the bytes that really arrive, so the limit holds even when the server announces no length
// for CURLOPT_MAXFILESIZE_LARGE to test. A total of exactly 65536 bytes still passes; one byte
// more ends the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* download = static_cast<Download*>(user);
  size_t n = size * count;
  if (download->bytes.size() + n > RemoteConfig::kMaxDocumentBytes) {
    download->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  download->bytes.append(data, n);
  return n;
}

void SetOptions(CURL* easy, const std::string& url, Download& download) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, RemoteConfig::kConnectSeconds);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, RemoteConfig::kFetchSeconds);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(RemoteConfig::kMaxDocumentBytes));
  // An HTTP status of 400 or above counts as a failure, so an error page is not taken for the
  // document.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  // Timeouts must not use signals, since the transfer runs on a worker thread.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &download);
}

// The transfer through the multi interface, so a cancel wakes the wait instead of waiting for
// libcurl's next progress call.
std::string Transfer(RemoteConfig::FetchState* fetch, CURL* easy) {
  CURLM* multi = curl_multi_init();
  if (!multi) return "libcurl could not start";
  curl_multi_add_handle(multi, easy);
  {
    std::lock_guard<std::mutex> lock(fetch->multiLock);
    fetch->multi = multi;
  }
  int running = 1;
  CURLcode code = CURLE_OK;
  while (running && !fetch->cancel) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued))
    if (message->msg == CURLMSG_DONE) code = message->data.result;
  {
    // Withdrawn under the lock before the cleanup below, so Cancel() can't wake a freed handle.
    std::lock_guard<std::mutex> lock(fetch->multiLock);
    fetch->multi = nullptr;
  }
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  if (fetch->cancel) return "cancelled";
  if (running) return "the transfer stopped";
  return code == CURLE_OK ? std::string() : curl_easy_strerror(code);
}

void FetchHttps(RemoteConfig::FetchState* fetch, const std::string& url) {
  CURL* easy = curl_easy_init();
  if (!easy) {
    fetch->result.error = "libcurl could not start";
    return;
  }
  Download download;
  SetOptions(easy, url, download);
  std::string error = Transfer(fetch, easy);
  curl_easy_cleanup(easy);
  if (download.tooLarge) error = "larger than " + std::to_string(RemoteConfig::kMaxDocumentBytes) + " bytes";
  if (!error.empty()) {
    fetch->result.error = error;
    return;
  }
  fetch->document = std::move(download.bytes);
}

void FetchFile(RemoteConfig::FetchState* fetch, const std::string& path) {
  fs::FileError error;
  if (!fs::ReadTextFile(path, fetch->document, error, RemoteConfig::kMaxDocumentBytes))
    fetch->result.error = path + ": " + error.message;
}

}  // namespace

RemoteConfig::RemoteConfig(std::string source, std::string cachePath, std::function<void()> wake)
    : source_(std::move(source)), cachePath_(std::move(cachePath)), wake_(std::move(wake)) {
  kind_ = KindOf(source_);
  if (kind_ == SourceKind::Refused)
    Log::Warning("RemoteConfig: refusing " + source_ + ": only https:// URLs and local files are fetched");
  if (kind_ == SourceKind::Https) InitialiseCurlOnce();
  // Runs for every kind of source, so cached values are activated even when the source is empty or
  // refused.
  LoadCache();
}

RemoteConfig::~RemoteConfig() {
  if (fetch_) fetch_->Cancel();
  Join();
}

// Emptying worker_ is what turns fetching() false. The join comes first, because destroying a
// joinable std::thread terminates the program.
void RemoteConfig::Join() {
  if (worker_ && worker_->joinable()) worker_->join();
  worker_.reset();
}

void RemoteConfig::LoadCache() {
  if (cachePath_.empty() || !fs::IsFile(cachePath_)) return;
  std::string text;
  fs::FileError error;
  std::string reason;
  if (!fs::ReadTextFile(cachePath_, text, error, kMaxDocumentBytes))
    Log::Warning("RemoteConfig: cannot read the cached settings " + cachePath_ + ": " + error.message);
  else if (!Parse(text, activated_, reason))
    Log::Warning("RemoteConfig: the cached settings " + cachePath_ + " are damaged: " + reason);
}

bool RemoteConfig::Fetch() {
  // fetching() stays true after the worker ends until Poll() collects it, so a finished but
  // unpolled fetch still blocks a new one.
  if (!ready() || fetching()) return false;
  fetch_ = std::make_shared<FetchState>();
  Log::Info("RemoteConfig: fetching " + source_);
  worker_.emplace([fetch = fetch_, source = source_, kind = kind_, wake = wake_] {
    if (kind == SourceKind::Https) FetchHttps(fetch.get(), source);
    else FetchFile(fetch.get(), PathOf(source));
    if (fetch->result.error.empty()) {
      std::string reason;
      if (Parse(fetch->document, fetch->result.values, reason)) fetch->result.ok = true;
      else fetch->result.error = "the document is damaged: " + reason;
    }
    // Set after the last write to the result and before wake(), so a Poll() prompted by the wake
    // finds the result complete.
    fetch->ended = true;
    if (wake && !fetch->cancel) wake();
  });
  return true;
}

std::optional<RemoteConfig::Result> RemoteConfig::Poll() {
  if (!fetch_ || !fetch_->ended) return std::nullopt;
  Join();
  std::shared_ptr<FetchState> fetch = std::move(fetch_);
  if (fetch->result.ok) {
    activated_ = fetch->result.values;
    if (!cachePath_.empty()) {
      // The bytes are cached as fetched, so LoadCache() parses the same document at the next
      // start. A failed fetch skips this block and leaves the earlier values and cache in place.
      fs::WriteResult written = fs::WriteAtomically(cachePath_, fetch->document);
      if (!written.ok())
        Log::Warning("RemoteConfig: cannot cache the settings in " + cachePath_ + ": " + written.error.message);
    }
  }
  return std::move(fetch->result);
}

}  // namespace eng
