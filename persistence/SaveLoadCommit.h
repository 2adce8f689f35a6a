// One save, one commit: every file of a save (the two record files and the two pictures) is first
// written under a staged name (the final name + STAGED_SUFFIX) and flushed; only when every one of
// them was written are they renamed over the drawing's files, "_share" last, so the gallery never
// lists a drawing whose other files are missing, and then the files of the other picture form are
// deleted. A failed save removes its own staged files and nothing else, so a reopened drawing keeps
// its previous files byte for byte; a rename failing midway puts back the files it had replaced,
// and so does the next start after a kill in the middle of the renames. Staged names end in
// "_tmp", which listings skip and the start of the app sweeps away.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/QuorvelIO.h"
#include "platform/FileSystem.h"

class SaveCommit {
 public:
  static inline const std::string STAGED_SUFFIX = "_saving_tmp";
  // A drawing's file as it was before a commit replaced it, until the commit has ended.
  static inline const std::string PREVIOUS_SUFFIX = "_previous_tmp";

  // `savePath` is P: the folder prefix of the drawing's kind and its base name.
  explicit SaveCommit(std::string savePath);
  SaveCommit(const SaveCommit&) = delete;
  SaveCommit& operator=(const SaveCommit&) = delete;
  ~SaveCommit();

  const std::string& savePath() const { return savePath_; }

  // Writes P + suffix's staged file now and flushes it; false after a log line.
  bool StageBytes(const std::string& suffix, std::span<const uint8_t> bytes);
  bool StageText(const std::string& suffix, std::string_view text);
  // Hands the picture to the background writer under P + suffix's staged name.
  bool StageRawPicture(const std::string& suffix, QuorvelIO::RawTexture raw);

  // Whether every background write has ended.
  bool WritesDone() const;
  void WaitForWrites() const;

  // After the writes have ended: true when every staged file was written (a background write
  // replaced before it ran counts as failed) and renamed into place; the files P + each of
  // `otherFormSuffixes` are then deleted. False leaves the drawing's files as they were, except
  // when a rename itself fails midway (logged).
  bool Commit(const std::vector<std::string>& otherFormSuffixes);
  // Removes this save's staged files, once their writes have ended.
  void Discard();

  // At start, when no write runs: puts back the previous files a cut-off commit kept, then deletes
  // every file ending in "_tmp" in the root and the saving folders, each left over from a save or
  // write that was cut off. Returns how many were deleted.
  static int RemoveStaleTemporaries(const std::vector<std::string>& folders);

 private:
  struct StagedFile {
    std::string suffix;
    std::string staged;  // absolute paths
    std::string final;
    eng::fs::PendingWrite pending;  // for background writes; empty for files written at once
    bool written = false;
  };

  StagedFile* Add(const std::string& suffix);
  bool WriteNow(StagedFile& file, std::span<const uint8_t> bytes);
  static bool Succeeded(const StagedFile& file);

  std::string savePath_;
  std::vector<StagedFile> files_;
  bool refused_ = false;  // the save path would leave the data folder
  bool settled_ = false;  // committed or discarded
};
