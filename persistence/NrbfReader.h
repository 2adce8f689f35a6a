// A reader of binary object streams in the .NET Remoting Binary Format (MS-NRBF): it checks every
// record against the public format description and the bytes left, and gives the objects by id.
// Only what a RAW picture needs is kept (classes, primitive values, byte arrays, strings); other
// arrays are checked and skipped.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Primitive type codes of the format.
enum class NrbfPrimitive : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

struct NrbfValue {
  enum class Kind { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  NrbfPrimitive primitiveType = NrbfPrimitive::Null;
  int64_t integer = 0;    // integral and Boolean primitives (UInt64 bit pattern as is)
  int32_t reference = 0;  // object id, for a member reference or an object written in place
};

struct NrbfObject {
  enum class Kind { Class, ByteArray, OtherArray, String };
  Kind kind = Kind::Class;
  std::string className;
  std::vector<std::string> memberNames;
  std::vector<NrbfValue> memberValues;
  std::vector<uint8_t> bytes;  // a byte array's contents, or a string's UTF-8 text
};

struct NrbfStream {
  int32_t rootId = 0;
  std::map<int32_t, NrbfObject> objects;
};

// Empty, with a reason naming the byte offset, when the bytes are not one well-formed stream
// (trailing bytes after the message end included).
std::optional<NrbfStream> ReadNrbfStream(std::span<const uint8_t> bytes, std::string& reason);
