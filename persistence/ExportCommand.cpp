#include "persistence/ExportCommand.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "persistence/FileWriting.h"
#include "persistence/QuorvelIO.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"

namespace {

constexpr int kJpegQuality = 100;
constexpr const char* kUsage = "usage: mandala export IN OUT  (IN: a .raw, .png or .jpg picture; OUT: .png or .jpg)";

enum class OutputKind { Unknown, Png, Jpeg };

std::string LowerExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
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
  std::optional<QuorvelIO::RawTexture> raw = QuorvelIO::DecodeRawTexture(bytes, reason);
  if (!raw) {
    reason = "not a readable RAW, PNG or JPEG picture (" + reason + ")";
    return nullptr;
  }
  return QuorvelIO::TextureFromRawTexture(*raw, reason);
}

int Export(const std::string& in, const std::string& out, OutputKind kind) {
  std::ifstream file(in, std::ios::binary);
  if (!file) return Fail(1, "cannot open " + in);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return Fail(1, "cannot read " + in);
  std::string reason;
  std::shared_ptr<eng::Texture2D> texture = DecodePicture(bytes, reason);
  if (!texture) return Fail(1, in + ": " + reason);
  std::vector<uint8_t> encoded = kind == OutputKind::Png ? eng::ImageCodec::EncodePng(*texture)
                                                         : eng::ImageCodec::EncodeJpeg(*texture, kJpegQuality);
  if (encoded.empty()) return Fail(1, "cannot encode the picture for " + out);
  std::string error;
  if (WriteFileAtomically(out, out + "_tmp", encoded, error) != WriteStep::Done)
    return Fail(1, "cannot write " + out + ": " + error);
  std::printf("wrote %s (%d x %d)\n", out.c_str(), texture->width(), texture->height());
  return 0;
}

}  // namespace

int RunExportCommand(int argc, char** argv) {
  if (argc != 4) return Fail(2, kUsage);
  std::string in = argv[2], out = argv[3];
  OutputKind kind = OutputKindOf(out);
  if (kind == OutputKind::Unknown) return Fail(2, std::string("OUT must end in .png or .jpg; ") + kUsage);
  // The reason line is the whole report; the engine's own log lines would only repeat it, and the
  // process ends after the command.
  eng::Log::SetStderr(false);
  return Export(in, out, kind);
}
