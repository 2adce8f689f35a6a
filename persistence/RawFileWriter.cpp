/*
 * Encodes a picture and hands the bytes to the engine's file functions, on a background thread or
 * on the caller's. The background path builds one callback that encodes and one that logs how the
 * job ended, starts the job and records its handle. That record is what a later query by path
 * prefix reads, under the same mutex. The direct path runs the same steps in line and leaves no
 * record.
 */
#include "persistence/RawFileWriter.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "persistence/RawContainer.h"
#include "platform/Log.h"

namespace {

constexpr const char* kTemporarySuffix = "_tmp";
constexpr const char* kCompressionFailed = "compression failed";

struct Unfinished {
  std::string path;
  eng::fs::PendingWrite pending;
};

// Writes may be asked for from more than one thread.
std::mutex unfinishedMutex;
std::vector<Unfinished>& UnfinishedWrites() {
  static std::vector<Unfinished> writes;
  return writes;
}

// Finished entries are dropped at each call, so the list does not grow with the number of saves.
// An older entry for the same path stays until it is done, so a path can be listed twice.
void Remember(const std::string& path, const eng::fs::PendingWrite& pending) {
  std::lock_guard lock(unfinishedMutex);
  std::vector<Unfinished>& writes = UnfinishedWrites();
  std::erase_if(writes, [](const Unfinished& w) { return w.pending.done(); });
  writes.push_back({path, pending});
}

void LogFailure(const std::string& path, const std::string& reason) {
  eng::Log::Warning("QuorvelIO: Writing RAW file failed: " + path + " (" + reason + ")");
}

}  // namespace

eng::fs::PendingWrite RawFileWriter::Write(const std::string& absolutePath, QuorvelIO::RawTexture raw) {
  // Shared so the job stays cheap to copy inside the writer's queue.
  auto pixels = std::make_shared<QuorvelIO::RawTexture>(std::move(raw));
  auto produce = [pixels](std::string& reason) {
    // Copies of the job share one texture and this gives its pixels away, so the job may run only
    // once.
    std::vector<uint8_t> bytes = EncodeRawFile(std::move(*pixels));
    if (bytes.empty()) reason = kCompressionFailed;
    return bytes;
  };
  auto ended = [absolutePath](const eng::fs::BackgroundResult& result) {
    // A missing thread is not a failure, since the write still runs, so this is logged apart from
    // the outcome below.
    if (!result.noThreadReason.empty())
      eng::Log::Warning("QuorvelIO: No thread for writing, writing now: " + result.noThreadReason);
    if (!result.produceError.empty()) LogFailure(absolutePath, result.produceError);
    else if (!result.write.ok()) LogFailure(absolutePath, result.write.error.message);
  };
  eng::fs::PendingWrite pending =
      eng::fs::WriteInBackground(absolutePath, std::move(produce), kTemporarySuffix, std::move(ended));
  Remember(absolutePath, pending);
  return pending;
}

void RawFileWriter::WaitForPendingWrites() { eng::fs::WaitForBackgroundWrites(); }

bool RawFileWriter::WriteNow(const std::string& absolutePath, QuorvelIO::RawTexture raw) {
  std::vector<uint8_t> bytes = EncodeRawFile(std::move(raw));
  // No bytes means the encoding failed; returning here keeps an empty file from replacing the old
  // one.
  if (bytes.empty()) {
    LogFailure(absolutePath, kCompressionFailed);
    return false;
  }
  eng::fs::WriteResult written = eng::fs::WriteAtomically(absolutePath, bytes, kTemporarySuffix);
  if (written.ok()) return true;
  LogFailure(absolutePath, written.error.message);
  return false;
}

bool RawFileWriter::HasPendingWriteUnder(std::string_view absolutePrefix) {
  std::lock_guard lock(unfinishedMutex);
  std::vector<Unfinished>& writes = UnfinishedWrites();
  std::erase_if(writes, [](const Unfinished& w) { return w.pending.done(); });
  // The match is on plain text: "/s/cat" finds "/s/cat_clean.raw" and also "/s/cat2_clean.raw".
  return std::any_of(writes.begin(), writes.end(),
                     [&](const Unfinished& w) { return w.path.starts_with(absolutePrefix); });
}

