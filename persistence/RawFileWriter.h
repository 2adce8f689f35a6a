// Background writing of RAW files through the engine's background writer: one writer per file at a
// time, and a write asked for while that file's writer is busy replaces any write still waiting for
// it, so writes to one file never interleave and the last one wins. Compression and encoding run on
// the writer's thread. Each write goes to path + "_tmp" and is renamed over the old file; a failure
// is logged and leaves the old file in place. The writer remembers its unfinished writes by path,
// so deleting a drawing can wait until none of its files is still being written.
#pragma once

#include <string>
#include <string_view>

#include "persistence/QuorvelIO.h"
#include "platform/FileSystem.h"

class RawFileWriter {
 public:
  // `raw` holds uncompressed pixels; they are compressed on the writer's thread when
  // raw.compressed is set. The result can be waited for and checked.
  static eng::fs::PendingWrite Write(const std::string& absolutePath, QuorvelIO::RawTexture raw);
  // Blocks until no write is running or waiting.
  static void WaitForPendingWrites();
  // Compresses (when asked), encodes and writes on the calling thread; false after logging.
  static bool WriteNow(const std::string& absolutePath, QuorvelIO::RawTexture raw);
  // Whether a write asked for here to a path starting with `absolutePrefix` has not yet ended.
  static bool HasPendingWriteUnder(std::string_view absolutePrefix);
};
