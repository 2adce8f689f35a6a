#include "persistence/SaveLoadCommit.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "persistence/RawFileWriter.h"
#include "persistence/SaveLoad.h"
#include "platform/Log.h"

namespace fs = eng::fs;

namespace {

constexpr const char* kShareSuffix = "_share";
constexpr std::array<const char*, 3> kShareEndings = {"_share.raw", "_share.jpg", "_share.png"};

void Warn(const std::string& line) { eng::Log::Warning("SaveLoad: " + line); }

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool IsShare(const std::string& suffix) { return suffix.starts_with(kShareSuffix); }

// What stood at a final name before the commit: a second name for it, or no file at all.
struct PreviousFile {
  std::string final;
  std::string kept;  // empty when there was no file there, or no second name could be made
  bool existed = false;
};

// A second name (a hard link) for each file the commit is about to replace, so that renames cut off
// midway, by a failure now or by a kill before the next start, can put the replaced files back and
// the drawing stays its previous save as a whole.
std::vector<PreviousFile> KeepPrevious(const std::vector<std::string>& finals) {
  std::vector<PreviousFile> previous;
  for (const std::string& final : finals) {
    PreviousFile file{final, {}, fs::KindOf(final, false) != fs::Kind::Missing};
    std::string kept = final + SaveCommit::PREVIOUS_SUFFIX;
    fs::FileError error;
    if (file.existed && fs::Remove(kept, error) && fs::Link(final, kept, error)) file.kept = kept;
    previous.push_back(std::move(file));
  }
  return previous;
}

// The first `replaced` files as they were: the kept name renamed back, or a file that was not
// there before removed.
void PutBack(const std::vector<PreviousFile>& previous, size_t replaced) {
  for (size_t i = 0; i < replaced; ++i) {
    const PreviousFile& file = previous[i];
    fs::FileError error;
    bool back = file.kept.empty() ? !file.existed && fs::Remove(file.final, error)
                                  : fs::Rename(file.kept, file.final, true, error);
    if (!back) Warn("Could not put back the previous " + file.final + " (" + error.message + ")");
  }
}

// Last file first: the "_share" picture's second name goes first, and once it is gone the start
// treats the commit as done.
void DropPrevious(const std::vector<PreviousFile>& previous) {
  for (auto file = previous.rbegin(); file != previous.rend(); ++file) {
    fs::FileError error;
    if (!file->kept.empty() && !fs::Remove(file->kept, error))
      Warn("Deleting file failed: " + file->kept + " (" + error.message + ")");
  }
}

// The saved drawing a file name belongs to (the name without its longest drawing-file ending, so
// "_text.xml" wins over ".xml"), or empty.
std::string DrawingOf(const std::string& name) {
  size_t ending = 0;
  for (const std::string& suffix : SaveLoad::FilesOfSavedDrawing())
    if (name.ends_with(suffix) && suffix.size() > ending) ending = suffix.size();
  return ending ? name.substr(0, name.size() - ending) : std::string();
}

// A commit cut off by a kill left the previous files under their second names. While its drawing's
// "_share" picture still has one, the renames had not all been made: every file goes back, so the
// drawing is its previous save as a whole rather than half of each. Returns how many went back.
int PutBackCutCommits(const std::string& folder) {
  const std::string& suffix = SaveCommit::PREVIOUS_SUFFIX;
  std::vector<std::string> names = QuorvelIO::GetFileList(folder, "*" + suffix).value_or(std::vector<std::string>());
  std::set<std::string> kept(names.begin(), names.end());
  int putBack = 0;
  for (const std::string& name : names) {
    std::string final = name.substr(0, name.size() - suffix.size());
    std::string drawing = DrawingOf(final);
    bool cut = !drawing.empty() && std::any_of(kShareEndings.begin(), kShareEndings.end(), [&](const char* share) {
      return kept.contains(drawing + share + suffix);
    });
    std::string from, to;
    fs::FileError error;
    std::string prefix = folder.empty() ? "" : folder + "/";
    if (cut && QuorvelIO::ResolvePath(prefix + name, from) && QuorvelIO::ResolvePath(prefix + final, to) &&
        fs::Rename(from, to, true, error))
      ++putBack;
  }
  return putBack;
}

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
  std::vector<std::string> finals;
  for (const StagedFile& file : files_) finals.push_back(file.final);
  std::vector<PreviousFile> previous = KeepPrevious(finals);
  for (size_t i = 0; i < files_.size(); ++i) {
    fs::FileError error;
    if (fs::Rename(files_[i].staged, files_[i].final, true, error)) continue;
    Warn("Renaming Failed: " + files_[i].staged + " to " + files_[i].final + " (" + error.message + ")");
    for (size_t j = i; j < files_.size(); ++j) fs::Remove(files_[j].staged, error);
    PutBack(previous, i);
    DropPrevious(previous);
    return false;
  }
  DropPrevious(previous);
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
  int removed = 0, putBack = 0;
  for (const std::string& folder : folders) {
    putBack += PutBackCutCommits(folder);
    std::optional<std::vector<std::string>> names = QuorvelIO::GetFileList(folder, "*_tmp");
    if (!names) continue;
    for (const std::string& name : *names)
      removed += QuorvelIO::Delete(folder.empty() ? name : folder + "/" + name) ? 1 : 0;
  }
  if (putBack > 0)
    eng::Log::Info("SaveLoad: put back " + std::to_string(putBack) + " file(s) of a save that was cut off");
  if (removed > 0) eng::Log::Info("SaveLoad: removed " + std::to_string(removed) + " unfinished file(s) of an earlier run");
  return removed;
}
