// Whole-file writes on POSIX: plain, or atomic (a temporary file beside the target, flushed to
// disk, then renamed over the old file, so a crash leaves the old or the new file, never neither).
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum class WriteStep { Done, Write, Rename };

// False with the system's message when the file cannot be written in full.
bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, bool flushToDisk, std::string& error);

// Writes `temporaryPath` and renames it to `path`; on failure the temporary file is removed and
// the old file is untouched. The step that failed, with the system's message.
WriteStep WriteFileAtomically(const std::string& path, const std::string& temporaryPath, std::span<const uint8_t> bytes,
                              std::string& error);
