/*
 * Checks settings fetched from a local file or an https address, from parsing the document to
 * keeping it for the next start. A RemoteConfig reads its cache when it is built and offers those
 * values as activated(); Fetch then starts a worker, and Poll hands over the result once it is
 * there. A good document replaces the cache, while a damaged one leaves it untouched. The fixture
 * gives each test its own folder and collects the warnings, and a silent local server stands in
 * for a network that hangs.
 */
#include "platform/RemoteConfig.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "tests/support/Files.h"

namespace {

using eng::RemoteConfig;
using Kind = RemoteConfig::Value::Kind;

class RemoteConfigTest : public ::testing::Test {
 protected:
  // Only the path of the cache is set here, not the file, so a test starts without a cache unless
  // it writes one. The listener must be in place before a RemoteConfig is built, since a refused
  // source or a damaged cache is logged at that point.
  void SetUp() override {
    char name[] = "/tmp/remote-config-XXXXXX";
    folder = mkdtemp(name);
    cache = (folder / RemoteConfig::kCacheFileName).string();
    listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      if (level != eng::LogLevel::Info) warnings.emplace_back(line);
    });
  }
  void TearDown() override {
    eng::Log::RemoveListener(listener);
    std::filesystem::remove_all(folder);
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Waits for the worker; the file source ends at once.
  static RemoteConfig::Result Finish(RemoteConfig& config) {
    // 1000 tries of 5 ms give the worker about five seconds. After that the test fails with a
    // default result instead of hanging the whole run.
    for (int i = 0; i < 1000; ++i) {
      if (std::optional<RemoteConfig::Result> result = config.Poll()) return *result;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the fetch did not end";
    return {};
  }

  std::filesystem::path folder;
  std::string cache;
  std::vector<std::string> warnings;
  int listener = 0;
};

TEST(RemoteConfigParse, AcceptsFlatObjectsOfScalarsOnly) {
  // Some cases sit at an edge: 18446744073709551615 is the largest unsigned 64-bit number and is
  // taken, 1e400 is beyond the range of a double and is refused. The byte 0xff can't occur in
  // UTF-8, and a second object after the first makes the document invalid.
  struct Case {
    const char* document;
    bool ok;
  } cases[] = {
      {R"({})", true},
      {R"({"a": "x", "b": 12, "c": -3.5e2, "d": true, "e": 18446744073709551615})", true},
      {R"( {"a": 1} )", true},
      {R"({"a": null})", false},
      {R"({"a": 1e400})", false},
      {R"({"a": [1]})", false},
      {R"({"a": {"b": 1}})", false},
      {R"([1, 2])", false},
      {R"("text")", false},
      {R"(12)", false},
      {R"({"a": 1} {"b": 2})", false},
      {R"({"a": 1)", false},
      {"{\"a\": \"\xff\"}", false},
      {"", false},
  };
  for (const Case& c : cases) {
    RemoteConfig::Values values;
    std::string reason;
    EXPECT_EQ(RemoteConfig::Parse(c.document, values, reason), c.ok) << c.document;
    // A refusal has to leave no half-read values behind and has to say why, for the empty document
    // too.
    if (!c.ok) {
      EXPECT_TRUE(values.empty()) << c.document;
      EXPECT_FALSE(reason.empty()) << c.document;
    }
  }
}

TEST(RemoteConfigParse, KeepsEachValuesKindAndText) {
  RemoteConfig::Values values;
  std::string reason;
  // The kind follows the JSON type and not what the text looks like: "12abc" starts with digits
  // but is quoted, so it is Text. The text keeps the document's spelling, as with 0.25.
  ASSERT_TRUE(RemoteConfig::Parse(R"({"s": "12abc", "i": 12, "r": 0.25, "b": false})", values, reason)) << reason;
  EXPECT_EQ(values["s"].kind, Kind::Text);
  EXPECT_EQ(values["s"].text, "12abc");
  EXPECT_EQ(values["i"].kind, Kind::Integer);
  EXPECT_EQ(values["i"].text, "12");
  EXPECT_EQ(values["r"].kind, Kind::Real);
  EXPECT_EQ(values["r"].text, "0.25");
  EXPECT_EQ(values["b"].kind, Kind::Boolean);
  EXPECT_EQ(values["b"].text, "false");
}

// A deep document is refused at its first nesting, without recursing into it.
TEST(RemoteConfigParse, RefusesDeepNestingCheaply) {
  // The brackets are balanced, so the document is valid JSON and only its nesting can be the
  // reason for the refusal.
  std::string deep = "{\"a\":" + std::string(60000, '[') + std::string(60000, ']') + "}";
  RemoteConfig::Values values;
  std::string reason;
  EXPECT_FALSE(RemoteConfig::Parse(deep, values, reason));
}

TEST(RemoteConfigSource, OnlyHttpsAndLocalFiles) {
  struct Case {
    const char* source;
    RemoteConfig::SourceKind kind;
  } cases[] = {
      {"", RemoteConfig::SourceKind::None},
      {"https://example.org/settings.json", RemoteConfig::SourceKind::Https},
      {"HTTPS://example.org/settings.json", RemoteConfig::SourceKind::Https},
      {"http://example.org/settings.json", RemoteConfig::SourceKind::Refused},
      {"ftp://example.org/settings.json", RemoteConfig::SourceKind::Refused},
      {"file:///tmp/settings.json", RemoteConfig::SourceKind::File},
      {"/tmp/settings.json", RemoteConfig::SourceKind::File},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoteConfig::KindOf(c.source), c.kind) << c.source;
  EXPECT_EQ(RemoteConfig::PathOf("file:///tmp/a.json"), "/tmp/a.json");
}

TEST_F(RemoteConfigTest, HttpIsRefusedAtStartAndNeverFetched) {
  RemoteConfig config("http://example.org/settings.json", cache);
  EXPECT_FALSE(config.ready());
  EXPECT_FALSE(config.Fetch());
  // One warning in all: the constructor logs the refusal, and the failed Fetch adds no second
  // line.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("http://example.org"), std::string::npos);
}

TEST_F(RemoteConfigTest, AGoodDocumentIsCachedAndActivatedAtTheNextStart) {
  std::string source = Write("remote.json", R"({"save_as_raw": false})");
  {
    // The inner block ends this config before the next one is built, so the second start can know
    // the value only from the cache file.
    RemoteConfig config(source, cache);
    EXPECT_TRUE(config.activated().empty());
    ASSERT_TRUE(config.Fetch());
    RemoteConfig::Result result = Finish(config);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.values.at("save_as_raw").text, "false");
  }
  // The source has gone (no network): the cache still delivers.
  std::filesystem::remove(source);
  RemoteConfig next(source, cache);
  ASSERT_EQ(next.activated().count("save_as_raw"), 1u);
  EXPECT_EQ(next.activated().at("save_as_raw").text, "false");
  // A missing file is still a valid kind of source, so Fetch starts and the failure arrives
  // through Poll. The activated values must outlive that failure.
  ASSERT_TRUE(next.Fetch());
  EXPECT_FALSE(Finish(next).ok);
  EXPECT_EQ(next.activated().count("save_as_raw"), 1u);
}

TEST_F(RemoteConfigTest, ADamagedDocumentLeavesTheCache) {
  std::string good = R"({"start_delay": 5})";
  Write(RemoteConfig::kCacheFileName, good);
  // The closing brace is missing: the last parenthesis only ends the raw string. The cache must
  // keep its 5 and not take the 7 that could be read before the break.
  std::string source = Write("remote.json", R"({"start_delay": 7)");
  RemoteConfig config(source, cache);
  ASSERT_TRUE(config.Fetch());
  RemoteConfig::Result result = Finish(config);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("damaged"), std::string::npos);
  EXPECT_EQ(test_support::ReadAll(cache), good);
  EXPECT_EQ(config.activated().at("start_delay").text, "5");
}

TEST_F(RemoteConfigTest, ADamagedCacheIsLoggedAndGivesNothing) {
  Write(RemoteConfig::kCacheFileName, "{\"start_delay\": ");
  // No source is needed for this: the cache is read and judged in the constructor, without a
  // Fetch.
  RemoteConfig config("", cache);
  EXPECT_TRUE(config.activated().empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("damaged"), std::string::npos);
}

TEST_F(RemoteConfigTest, ADocumentOverTheLimitIsRefused) {
  // The text alone is as long as the limit, and the 9 characters around it push the document over.
  // It is otherwise well formed, so only its size can get it refused.
  std::string big = "{\"a\": \"" + std::string(RemoteConfig::kMaxDocumentBytes, 'x') + "\"}";
  RemoteConfig config(Write("remote.json", big), cache);
  ASSERT_TRUE(config.Fetch());
  EXPECT_FALSE(Finish(config).ok);
  EXPECT_FALSE(std::filesystem::exists(cache));
}

TEST_F(RemoteConfigTest, OneFetchAtATime) {
  RemoteConfig config(Write("remote.json", "{}"), cache);
  ASSERT_TRUE(config.Fetch());
  // This must fail even if the worker has already finished, since a fetch counts as running until
  // Poll has handed over its result. Once Finish has taken it, the next Fetch may start.
  EXPECT_FALSE(config.Fetch());
  EXPECT_TRUE(Finish(config).ok);
  EXPECT_TRUE(config.Fetch());
  EXPECT_TRUE(Finish(config).ok);
}

// A server that takes the connection and never says a word.
class SilentServer {
 public:
  // Port 0 lets the system pick a free one, which getsockname then reads back, so parallel runs
  // don't collide. accept is never called: the kernel completes the connection from the listen
  // queue, and the client then waits for a TLS answer that doesn't come.
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 4);
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(fd_); }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/settings.json"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST_F(RemoteConfigTest, ASilentServerBlocksNothingAndAQuitCancelsTheFetch) {
  // Declared before the config, so the socket stays open until the config is gone. If it closed
  // earlier, the fetch would end with an error instead of being cancelled.
  SilentServer server;
  bool woken = false;
  {
    RemoteConfig config(server.Url(), cache, [&woken] { woken = true; });
    ASSERT_TRUE(config.Fetch());
    // Gives the worker time to connect and get stuck, so that the checks below look at a fetch in
    // progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(config.fetching());
    EXPECT_FALSE(config.Poll().has_value());
  }
  // Checked after the block, when the destructor has run: a cancelled fetch must neither call the
  // wake callback nor leave a cache behind.
  EXPECT_FALSE(woken);
  EXPECT_FALSE(std::filesystem::exists(cache));
}

}  // namespace
