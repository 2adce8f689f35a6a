#include "persistence/SaveLoadCommit.h"

#include <algorithm>
#include <utility>

#include "persistence/RawFileWriter.h"
#include "platform/Log.h"

namespace fs = eng::fs;

namespace {

constexpr const char* kShareSuffix = "_share";

void Warn(const std::string& line) { eng::Log::Warning("SaveLoad: " + line); }

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool IsShare(const std::string& suffix) { return suffix.starts_with(kShareSuffix); }

}  // namespace

SaveCommit::SaveCommit(std::string savePath) : savePath_(std::move(savePath)) {
  std::string absolute;
  refused_ = !QuorvelIO::ResolvePath(savePath_, absolute);
}

SaveCommit::~SaveCommit() {
  if (!settled_) Discard();
}

SaveCommit::StagedFile* SaveCommit::Add(const std::string& suffix) {
  if (refused_) return nullptr;
  std::string final;
  if (!QuorvelIO::ResolvePath(savePath_ + suffix, final)) return nullptr;
  files_.push_back({suffix, final + STAGED_SUFFIX, final, {}, false});
  return &files_.back();
}

bool SaveCommit::WriteNow(StagedFile& file, std::span<const uint8_t> bytes) {
  fs::FileError error;
  file.written = fs::WriteFile(file.staged, bytes, true, error);
  if (!file.written) Warn("Error writing file: " + file.staged + " (" + error.message + ")");
  return file.written;
}

bool SaveCommit::StageBytes(const std::string& suffix, std::span<const uint8_t> bytes) {
  StagedFile* file = Add(suffix);
  return file && WriteNow(*file, bytes);
}

bool SaveCommit::StageText(const std::string& suffix, std::string_view text) { return StageBytes(suffix, AsBytes(text)); }

bool SaveCommit::StageRawPicture(const std::string& suffix, QuorvelIO::RawTexture raw) {
  StagedFile* file = Add(suffix);
  if (!file) return false;
  file->pending = RawFileWriter::Write(file->staged, std::move(raw));
  return file->pending.valid();
}

bool SaveCommit::WritesDone() const {
  return std::all_of(files_.begin(), files_.end(), [](const StagedFile& f) { return f.pending.done(); });
}

void SaveCommit::WaitForWrites() const {
  for (const StagedFile& file : files_) file.pending.Wait();
}

bool SaveCommit::Succeeded(const StagedFile& file) {
  if (!file.pending.valid()) return file.written;
  const fs::BackgroundResult& result = file.pending.Wait();
  return !result.superseded && result.ok();
}

bool SaveCommit::Commit(const std::vector<std::string>& otherFormSuffixes) {
  WaitForWrites();
  bool allWritten = !refused_ && std::all_of(files_.begin(), files_.end(), Succeeded);
  if (!allWritten) {
    Discard();
    return false;
  }
  // The gallery lists a drawing by its "_share" picture, so that one moves in last.
  std::stable_partition(files_.begin(), files_.end(), [](const StagedFile& f) { return !IsShare(f.suffix); });
  settled_ = true;
  for (size_t i = 0; i < files_.size(); ++i) {
    fs::FileError error;
    if (fs::Rename(files_[i].staged, files_[i].final, true, error)) continue;
    Warn("Renaming Failed: " + files_[i].staged + " to " + files_[i].final + " (" + error.message + ")");
    for (size_t j = i; j < files_.size(); ++j) fs::Remove(files_[j].staged, error);
    return false;
  }
  for (const std::string& suffix : otherFormSuffixes) {
    bool staged = std::any_of(files_.begin(), files_.end(), [&](const StagedFile& f) { return f.suffix == suffix; });
    if (!staged) QuorvelIO::Delete(savePath_ + suffix);
  }
  return true;
}

void SaveCommit::Discard() {
  WaitForWrites();
  settled_ = true;
  for (const StagedFile& file : files_) {
    fs::FileError error;
    if (!fs::Remove(file.staged, error)) Warn("Deleting file failed: " + file.staged + " (" + error.message + ")");
  }
}

int SaveCommit::RemoveStaleTemporaries(const std::vector<std::string>& folders) {
  int removed = 0;
  for (const std::string& folder : folders) {
    std::optional<std::vector<std::string>> names = QuorvelIO::GetFileList(folder, "*_tmp");
    if (!names) continue;
    for (const std::string& name : *names)
      removed += QuorvelIO::Delete(folder.empty() ? name : folder + "/" + name) ? 1 : 0;
  }
  if (removed > 0) eng::Log::Info("SaveLoad: removed " + std::to_string(removed) + " unfinished file(s) of an earlier run");
  return removed;
}
