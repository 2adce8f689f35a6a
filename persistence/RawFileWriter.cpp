#include "persistence/RawFileWriter.h"

#include <memory>
#include <utility>
#include <vector>

#include "persistence/RawContainer.h"
#include "platform/Log.h"

namespace {

constexpr const char* kTemporarySuffix = "_tmp";
constexpr const char* kCompressionFailed = "compression failed";

void LogFailure(const std::string& path, const std::string& reason) {
  eng::Log::Warning("QuorvelIO: Writing RAW file failed: " + path + " (" + reason + ")");
}

}  // namespace

eng::fs::PendingWrite RawFileWriter::Write(const std::string& absolutePath, QuorvelIO::RawTexture raw) {
  // Shared so the job stays cheap to copy inside the writer's queue.
  auto pixels = std::make_shared<QuorvelIO::RawTexture>(std::move(raw));
  auto produce = [pixels](std::string& reason) {
    std::vector<uint8_t> bytes = EncodeRawFile(std::move(*pixels));
    if (bytes.empty()) reason = kCompressionFailed;
    return bytes;
  };
  auto ended = [absolutePath](const eng::fs::BackgroundResult& result) {
    if (!result.noThreadReason.empty())
      eng::Log::Warning("QuorvelIO: No thread for writing, writing now: " + result.noThreadReason);
    if (!result.produceError.empty()) LogFailure(absolutePath, result.produceError);
    else if (!result.write.ok()) LogFailure(absolutePath, result.write.error.message);
  };
  return eng::fs::WriteInBackground(absolutePath, std::move(produce), kTemporarySuffix, std::move(ended));
}

void RawFileWriter::WaitForPendingWrites() { eng::fs::WaitForBackgroundWrites(); }

bool RawFileWriter::WriteNow(const std::string& absolutePath, QuorvelIO::RawTexture raw) {
  std::vector<uint8_t> bytes = EncodeRawFile(std::move(raw));
  if (bytes.empty()) {
    LogFailure(absolutePath, kCompressionFailed);
    return false;
  }
  eng::fs::WriteResult written = eng::fs::WriteAtomically(absolutePath, bytes, kTemporarySuffix);
  if (written.ok()) return true;
  LogFailure(absolutePath, written.error.message);
  return false;
}
