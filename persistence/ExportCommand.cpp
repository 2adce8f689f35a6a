/*
 * Turns one picture file into a PNG or JPEG file, in the order check arguments, read, decode,
 * encode, write. RunExportCommand settles the output kind from the name before any file is
 * touched, and Export then carries the bytes through DecodePicture and the encoder. Each step that
 * fails ends the command through Fail, whose code becomes the return value, and the output is
 * written only once the whole encoded picture is in memory.
 */
#include "persistence/ExportCommand.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "persistence/QuorvelIO.h"
#include "platform/FileSystem.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"

namespace {

constexpr int kJpegQuality = 100;
constexpr const char* kUsage = "usage: mandala export IN OUT  (IN: a .raw, .png or .jpg picture; OUT: .png or .jpg)";

enum class OutputKind { Unknown, Png, Jpeg };

std::string LowerExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "a.b/c" has no extension, while "a.b/c.PNG"
  // gives ".png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  // The cast to unsigned char matters because std::tolower is undefined for negative values, which
  // bytes above 0x7F would be where char is signed.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

OutputKind OutputKindOf(const std::string& path) {
  std::string ext = LowerExtension(path);
  if (ext == ".png") return OutputKind::Png;
  if (ext == ".jpg" || ext == ".jpeg") return OutputKind::Jpeg;
  return OutputKind::Unknown;
}

int Fail(int code, const std::string& reason) {
  std::fprintf(stderr, "mandala: %s\n", reason.c_str());
  return code;
}

// PNG and JPEG are recognised by their signature; anything else must be a RAW picture.
std::shared_ptr<eng::Texture2D> DecodePicture(const std::vector<uint8_t>& bytes, std::string& reason) {
  if (eng::ImageCodec::Sniff(bytes) != eng::ImageKind::Unknown) {
    std::shared_ptr<eng::Texture2D> texture = eng::ImageCodec::Decode(bytes);
    if (!texture) reason = "the PNG or JPEG picture is damaged";
    return texture;
  }
  // The decoder's own reason is kept and wrapped in the broader message, because at this point the
  // bytes may be no picture at all.
  std::optional<QuorvelIO::RawTexture> raw = QuorvelIO::DecodeRawTexture(bytes, reason);
  if (!raw) {
    reason = "not a readable RAW, PNG or JPEG picture (" + reason + ")";
    return nullptr;
  }
  return QuorvelIO::TextureFromRawTexture(*raw, reason);
}

// Control bytes in a file name must not split the one line of reason.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

int Export(const std::string& in, const std::string& out, OutputKind kind) {
  // Written over itself, a picture would be re-encoded from its own output and lose quality.
  if (in == out || eng::fs::SameFile(in, out)) return Fail(1, "IN and OUT are the same file: " + Printable(in));
  std::vector<uint8_t> bytes;
  eng::fs::FileError error;
  if (!eng::fs::ReadFile(in, bytes, error)) {
    // The file's kind is looked up only after the read has failed, to choose the wording; the
    // system's message follows either way.
    const char* what = eng::fs::KindOf(in) == eng::fs::Kind::Missing ? "cannot open " : "cannot read ";
    return Fail(1, what + Printable(in) + ": " + error.message);
  }
  std::string reason;
  std::shared_ptr<eng::Texture2D> texture = DecodePicture(bytes, reason);
  if (!texture) return Fail(1, Printable(in) + ": " + reason);
  std::vector<uint8_t> encoded = kind == OutputKind::Png ? eng::ImageCodec::EncodePng(*texture)
                                                         : eng::ImageCodec::EncodeJpeg(*texture, kJpegQuality);
  // An empty result is how a failed encoding shows; stopping here keeps an empty file from
  // replacing an existing OUT.
  if (encoded.empty()) return Fail(1, "cannot encode the picture for " + out);
  eng::fs::WriteResult written = eng::fs::WriteAtomically(out, encoded, "_tmp");
  if (!written.ok()) return Fail(1, "cannot write " + Printable(out) + ": " + written.error.message);
  std::printf("wrote %s (%d x %d)\n", out.c_str(), texture->width(), texture->height());
  return 0;
}

}  // namespace

int RunExportCommand(int argc, char** argv) {
  if (argc != 4) return Fail(2, kUsage);
  std::string in = argv[2], out = argv[3];
  OutputKind kind = OutputKindOf(out);
  // Refused before IN is read, so a mistyped extension gives the usage line and code 2 even if IN
  // does not exist.
  if (kind == OutputKind::Unknown) return Fail(2, std::string("OUT must end in .png or .jpg; ") + kUsage);
  // The reason line is the whole report; the engine's own log lines would only repeat it, and the
  // process ends after the command.
  eng::Log::SetStderr(false);
  return Export(in, out, kind);
}
