/*
 * Independent helpers without shared state. The longest path is the escape conversion: it walks
 * the text from the front, asks a parser whether an escape starts there, and either encodes the
 * code point as UTF-8 or copies the input through.
 */
#include "chrome/PindleTools.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"

namespace {

constexpr size_t kEscapeLength = 10;  // backslash, u, eight digits
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// Answers whether `s` starts with a well-formed escape, not whether the code is a character;
// IsCharacter decides that. Eight digits of four bits fill the 32-bit value exactly, so the shifts
// lose nothing.
std::optional<uint32_t> EscapedCodePoint(std::string_view s) {
  if (s.size() < kEscapeLength || s[0] != '\\' || (s[1] != 'u' && s[1] != 'U')) return std::nullopt;
  uint32_t code = 0;
  for (char c : s.substr(2, 8)) {
    // Lower-case digits count as no digit, so "\U0001f600" is not an escape and passes through
    // unchanged.
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    code = code << 4 | static_cast<uint32_t>(digit);
  }
  return code;
}

bool IsCharacter(uint32_t code) { return code <= kMaxCodePoint && !(code >= 0xD800 && code <= 0xDFFF); }

// Expects a code that IsCharacter accepts. 1F600 takes the last branch and gives the bytes F0 9F
// 98 80.
void AppendUtf8(std::string& out, uint32_t code) {
  auto byte = [&](uint32_t b) { out.push_back(static_cast<char>(b)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | code >> 6);
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | code >> 12);
    byte(0x80 | (code >> 6 & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | code >> 18);
    byte(0x80 | (code >> 12 & 0x3F));
    byte(0x80 | (code >> 6 & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool PindleTools::IsAlmostEqual(int baseInt, int toBeChecked, int difference) {
  // Wide arithmetic: the bounds of a large base and difference must not overflow.
  int64_t base = baseInt, d = difference, v = toBeChecked;
  return base - d <= v && v <= base + d;
}

void PindleTools::DeleteSpriteFromSceneObject(eng::SpriteRenderer* sprite) {
  if (!sprite || !sprite->sprite()) return;
  // Must come before SetSprite(nullptr), as the texture is reached through the renderer's sprite.
  if (const auto& texture = sprite->sprite()->texture()) texture->ReleaseSurface();
  sprite->SetSprite(nullptr);
}

std::string PindleTools::ConvertUTFCodesInString(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::string_view rest = text;
  while (!rest.empty()) {
    std::optional<uint32_t> code = EscapedCodePoint(rest);
    if (code && IsCharacter(*code)) {
      AppendUtf8(out, *code);
      rest.remove_prefix(kEscapeLength);
    } else if (code) {
      // A well-formed escape for a non-character, such as \U0000D800, is copied as a whole.
      out.append(rest.substr(0, kEscapeLength));
      rest.remove_prefix(kEscapeLength);
    } else {
      // Copies one byte, which also carries multi-byte UTF-8 through intact.
      out.push_back(rest.front());
      rest.remove_prefix(1);
    }
  }
  return out;
}

void PindleTools::SetActivationStateOfSceneObjects(const std::vector<eng::GameObject*>& objects,
                                                   bool activationState) {
  for (eng::GameObject* object : objects) {
    if (!object) continue;
    object->SetActive(activationState);
    eng::Log::Info(object->name() + " active: " + (activationState ? "true" : "false"));
  }
}
