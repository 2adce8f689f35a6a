// The RAW picture container: one QuorvelIO::RawTexture as a binary object stream (MS-NRBF) with
// the class "QuorvelIO+RawTexture" and its five members, and the texture-format codes it stores.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "persistence/QuorvelIO.h"
#include "platform/Texture.h"

// Codes stored in RawTextureFormat: 1 alpha only, 3 RGB, 4 RGBA, 5 ARGB.
int32_t TextureFormatCode(eng::TextureFormat format);
std::optional<eng::TextureFormat> TextureFormatFromCode(int32_t code);

std::vector<uint8_t> EncodeRawContainer(const QuorvelIO::RawTexture& raw);
// Any well-formed stream whose root object is of the class, with its members in any order and
// written in any form the format allows. TextureRaw is returned as stored.
std::optional<QuorvelIO::RawTexture> DecodeRawContainer(std::span<const uint8_t> bytes, std::string& reason);

// A copy of the texture's pixels, uncompressed, with `compressed` saying whether to compress them
// when written.
QuorvelIO::RawTexture CopyRawTexture(const eng::Texture2D& texture, bool compression);
// The bytes of a RAW file for a picture with uncompressed pixels: compressed first when
// raw.compressed is set. Empty when compression fails.
std::vector<uint8_t> EncodeRawFile(QuorvelIO::RawTexture raw);
// The byte count of Width x Height pixels of the stored format; false with a reason when the
// format is unknown or the size refused.
bool CheckRawTextureSize(const QuorvelIO::RawTexture& raw, size_t& pixelBytes, std::string& reason);
// Checks size and format and expands compressed pixels, so TextureRaw holds exactly
// Width x Height pixels; `compressed` keeps telling how they were stored.
bool UnpackRawTexture(QuorvelIO::RawTexture& raw, std::string& reason);
// A texture of the picture, its pixels expanded straight into the texture when `pixelsCompressed`
// (as stored in a file); null with a reason when they do not fit.
std::shared_ptr<eng::Texture2D> TextureFromRawPixels(const QuorvelIO::RawTexture& raw, bool pixelsCompressed,
                                                     std::string& reason);
