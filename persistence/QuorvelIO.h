// The file layer: every file below the app's data folder is reached through these static
// operations, built on the engine's file functions (FileSystem.h). Paths are relative to the data
// folder; a failure is logged ("QuorvelIO: ...") and answered with a plain result, never an
// exception. Pictures are read and written as PNG, JPEG or the app's RAW container (a binary
// object stream holding one RawTexture).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

class QuorvelIO {
 public:
  enum class ImageEncoding : int32_t { Any = 0, PNG = 1, JPG = 2, RAW = 3, Unknown = 4 };
  enum class SearchOption { TopDirectoryOnly, AllDirectories };

  // The in-memory form of a RAW file; field order and names are those of the stored class.
  struct RawTexture {
    std::vector<uint8_t> TextureRaw;  // compressed when `compressed` is true
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t RawTextureFormat = 0;  // texture-format code, see TextureFormatCode
    bool compressed = false;
  };

  static inline const std::string FILE_EXTENSION_PNG = ".png";
  static inline const std::string FILE_EXTENSION_JPG = ".jpg";
  static inline const std::string FILE_EXTENSION_RAW = ".raw";

  using Clock = std::chrono::system_clock;

  // The engine's persistent data folder.
  static const std::string& AppRootDevicePath();

  // Path helpers; no file access.
  static std::string StripAndTrimDirectory(std::string_view path);
  // Null parts are absent; an empty later part still adds a separator.
  static std::string GetCombinedPath(std::optional<std::string_view> fileOrFoldername1,
                                     std::optional<std::string_view> fileOrFoldername2 = std::nullopt,
                                     std::optional<std::string_view> fileOrFoldername3 = std::nullopt,
                                     std::optional<std::string_view> fileOrFoldername4 = std::nullopt,
                                     std::optional<std::string_view> fileOrFoldername5 = std::nullopt);
  static std::string RemoveExtensionFromFilePath(std::string_view filePath, bool force = false);
  static std::string RemovePathFromFilePath(std::string_view filePath);
  // The absolute path of a path relative to the data folder; false (and a log line) for a path
  // that would leave it (a ".." part or a drive letter).
  static bool ResolvePath(std::string_view path, std::string& absolute);

  // Files and folders.
  static bool DirectoryExists(std::string_view path);
  static bool CreateDirectory(std::string_view path);
  static std::optional<std::vector<std::string>> GetFileList(std::string_view folderPath,
                                                             std::string_view searchPattern = {});
  // Absolute paths, sorted; empty (and a log line) when the folder cannot be listed.
  static std::vector<std::string> GetFilesList(std::string_view folderPath, std::string_view searchPattern,
                                               SearchOption searchOption);
  static bool Exists(std::string_view filePath);
  // The smallest time point when the time cannot be read.
  static Clock::time_point GetLastWriteTime(std::string_view path);
  static bool Delete(std::string_view path);
  static void DeleteFiles(std::string_view path, std::string_view selection);
  static bool CreateEmptyFile(std::string_view path);
  static bool Rename(std::string_view pathFrom, std::string_view pathTo);
  static bool WriteBytes(std::string_view path, std::span<const uint8_t> content);
  static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path);
  static bool WriteText(std::string_view path, std::string_view content);
  static std::optional<std::string> ReadText(std::string_view path);
  // Writes path + "_tmp", flushes it to disk and renames it over the old file, so a crash leaves
  // either the old or the new file under the name.
  static bool SecureWriteBytes(std::string_view fullPath, std::span<const uint8_t> content);
  static bool SecureWriteText(std::string_view fullPath, std::string_view content);
  // Unpacks the archive into the folder; entries that would land outside it are skipped.
  static bool UnzipFile(std::string_view zipArchive, std::string_view toPath);

  // Pictures.
  // Copies the pixels and writes them in the background (one writer per file, temporary name
  // then rename); a failed write is logged and leaves the previous file in place. The result can
  // be waited for; it reads as failed when the path is refused.
  static eng::fs::PendingWrite SaveTextureBinary(const eng::Texture2D& texture, std::string_view filePath,
                                                 bool compression);
  // Blocks until every background RAW write has ended; the app calls it before quitting.
  static void WaitForPendingWrites();
  // The stored picture with its pixels uncompressed and checked against its size and format.
  static std::optional<RawTexture> GetBinaryTexture(std::string_view filePath);
  static std::optional<std::vector<uint8_t>> ReadTextureBinary(std::string_view filePath);
  static bool SavBitArray(const std::vector<bool>& bits, std::string_view filePath);
  static bool ExportTextureToImageFormat(const eng::Texture2D& texture, std::string_view filePath,
                                         ImageEncoding imageEncoding, int quality);
  static std::shared_ptr<eng::Texture2D> ImportImageToTexture(std::string_view filePath, ImageEncoding imageEncoding,
                                                              eng::TextureFormat textureFormat,
                                                              eng::FilterMode filterMode);
  static bool ExistsImage(std::string_view filePath, ImageEncoding imageEncoding);
  static std::optional<std::string> GetValidatedExistingImageFileName(std::string_view filePath,
                                                                      ImageEncoding imageEncoding);
  // `imageHolder` receives the picture as a sprite (bottom-left pivot, one pixel per unit).
  static bool ConvertRawToImageFormat(std::string_view filePathRaw, std::string_view filePathExport,
                                      ImageEncoding imageEncoding,
                                      const std::function<void(std::shared_ptr<eng::Sprite>)>& imageHolder = {});

  // Picture bytes of a file of the given encoding (RAW, JPG or PNG) as a texture; null and a
  // log line when they cannot be read.
  static std::shared_ptr<eng::Texture2D> TextureFromImageBytes(std::span<const uint8_t> bytes,
                                                               ImageEncoding imageEncoding, eng::FilterMode filterMode);
  // RAW bytes to a picture with checked, uncompressed pixels; empty with a reason on failure.
  static std::optional<RawTexture> DecodeRawTexture(std::span<const uint8_t> bytes, std::string& reason);
  // A RAW picture with uncompressed pixels as a texture; null with a reason on failure.
  static std::shared_ptr<eng::Texture2D> TextureFromRawTexture(const RawTexture& raw, std::string& reason);
};
