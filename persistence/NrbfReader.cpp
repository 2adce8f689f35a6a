/*
 * Parses a serialized object stream in one forward pass, from the header through the records to
 * the end mark. Parser keeps a read position, the class layouts seen so far and the finished
 * objects; the record readers call each other recursively when an object stands inside another's
 * members or elements. Each reader returns false on failure after Fail has noted the reason, and
 * the callers only pass the false on. An object enters the result once its content has been read,
 * so nested objects are stored before the one that holds them.
 */
#include "persistence/NrbfReader.h"

#include <limits>

namespace {

enum RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

// The declared kind of a member or array element. Only Primitive values stand as bare bytes
// without a record type; all the others are read as records. PrimitiveArray must stay the highest
// code, since the range checks compare against it.
enum BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// Nested objects written in place are rare; the bound keeps hostile nesting off the stack.
constexpr int kMaxDepth = 64;
// The format's arrays have at most 32 dimensions.
constexpr int32_t kMaxRank = 32;

// The shape of a class, kept by the id of the object that first described it, so that later
// ClassWithId records can reuse it. Without types, both type lists stay empty and each member
// value is read as a record.
struct ClassLayout {
  std::string name;
  std::vector<std::string> memberNames;
  bool hasTypes = false;
  std::vector<uint8_t> binaryTypes;
  std::vector<uint8_t> primitiveTypes;  // for Primitive and PrimitiveArray members
};

// Fixed sizes of primitive values; 0 for Char and Decimal, whose size depends on the bytes.
int FixedSize(uint8_t type) {
  switch (static_cast<NrbfPrimitive>(type)) {
    case NrbfPrimitive::Boolean:
    case NrbfPrimitive::Byte:
    case NrbfPrimitive::SByte: return 1;
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16: return 2;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single: return 4;
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::UInt64:
    case NrbfPrimitive::Double:
    case NrbfPrimitive::TimeSpan:
    case NrbfPrimitive::DateTime: return 8;
    default: return 0;
  }
}

// A primitive type that may carry a value (Null and String have their own records).
bool IsValuePrimitive(uint8_t type) { return type >= 1 && type <= 16 && type != 4; }

// Holds a view of the bytes, not a copy, so they must outlive the parser. `pos_` never passes the
// end of the data, which keeps the subtraction in Left() from wrapping.
class Parser {
 public:
  explicit Parser(std::span<const uint8_t> bytes) : data_(bytes) {}

  std::optional<NrbfStream> Parse(std::string& reason) {
    NrbfStream stream;
    if (!ReadHeader(stream.rootId) || !ReadRecords()) {
      reason = reason_;
      return std::nullopt;
    }
    // The map is moved out, so a parser serves for a single Parse.
    stream.objects = std::move(objects_);
    return stream;
  }

 private:
  bool Fail(const std::string& what) {
    // The first reason is kept, as it lies closest to the cause. The offset is where reading stood
    // when the problem was noticed, which may be just past the offending value.
    if (reason_.empty()) reason_ = what + " at byte " + std::to_string(pos_);
    return false;
  }
  size_t Left() const { return data_.size() - pos_; }

  bool ReadU8(uint8_t& v) {
    if (Left() < 1) return Fail("unexpected end");
    v = data_[pos_++];
    return true;
  }
  bool ReadI32(int32_t& v) {
    if (Left() < 4) return Fail("unexpected end");
    uint32_t u = 0;
    // Built byte by byte, lowest first, so the result does not depend on the machine's byte order:
    // 2C 01 00 00 gives 300.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool ReadCount(int32_t& v, const char* what) {
    if (!ReadI32(v)) return false;
    if (v < 0) return Fail(std::string("negative ") + what);
    return true;
  }
  bool Skip(uint64_t n) {
    // Compared with the bytes left rather than added to `pos_` first, so a huge length cannot
    // overflow the position.
    if (n > Left()) return Fail("length beyond the end");
    pos_ += static_cast<size_t>(n);
    return true;
  }
  // Length as 7 bits a byte, lowest group first, at most 5 bytes, then UTF-8 bytes.
  bool ReadString(std::string& s) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t b = 0;
      if (!ReadU8(b)) return false;
      // Four bytes have already given 28 bits, so the fifth may add only three and must not
      // announce a sixth; the length thus stays below 2^31.
      if (i == 4 && (b & 0xF8)) return Fail("string length out of range");
      // For the bytes AC 02, the first gives 44 and the second 2 << 7 = 256, a length of 300.
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > Left()) return Fail("string length beyond the end");
    s.assign(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  // Reads one bare value of the given type. Char and Decimal are only stepped over and leave
  // `integer` as it was; for Single and Double it receives the raw bit pattern, not a converted
  // number.
  bool ReadPrimitive(uint8_t type, NrbfValue& value) {
    if (!IsValuePrimitive(type)) return Fail("bad primitive type " + std::to_string(type));
    value.kind = NrbfValue::Kind::Primitive;
    value.primitiveType = static_cast<NrbfPrimitive>(type);
    if (type == static_cast<uint8_t>(NrbfPrimitive::Char)) return SkipUtf8Char();
    if (type == static_cast<uint8_t>(NrbfPrimitive::Decimal)) {
      std::string text;
      return ReadString(text);
    }
    int size = FixedSize(type);
    if (Left() < static_cast<size_t>(size)) return Fail("unexpected end");
    uint64_t u = 0;
    for (int i = 0; i < size; ++i) u |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += size;
    bool isSigned = type == 7 || type == 8 || type == 9 || type == 10;
    // Extends the sign of the shorter signed types (Int16, Int32 and SByte). An Int16 stored as FE
    // FF reads as 0xFFFE; its bit 15 is set, so the upper 48 bits are filled and the value is -2.
    // Int64 already fills all 64 bits, and a shift by 64 would be undefined.
    if (isSigned && size < 8 && (u >> (8 * size - 1)) & 1) u |= ~uint64_t{0} << (8 * size);
    value.integer = static_cast<int64_t>(u);
    return true;
  }
  bool SkipUtf8Char() {
    uint8_t lead = 0;
    if (!ReadU8(lead)) return false;
    // The lead byte tells how many bytes follow: 0xE2 >> 4 is 14, so two more. A byte that cannot
    // start a character, such as 0x80, matches no case and fails.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0) return Fail("bad character");
    return Skip(extra);
  }
  bool SkipPrimitives(uint8_t type, uint64_t count) {
    if (!IsValuePrimitive(type)) return Fail("bad primitive type " + std::to_string(type));
    // The callers' counts fit in 31 bits and sizes are at most 8, so the product cannot overflow
    // 64 bits. Types without a fixed size have to be walked one by one.
    if (int size = FixedSize(type)) return Skip(count * size);
    NrbfValue ignored;
    for (uint64_t i = 0; i < count; ++i)
      if (!ReadPrimitive(type, ignored)) return false;
    return true;
  }

  bool ReadHeader(int32_t& rootId) {
    uint8_t type = 0;
    int32_t headerId = 0, major = 0, minor = 0;
    if (!ReadU8(type)) return false;
    if (type != SerializedStreamHeader) return Fail("no stream header");
    if (!ReadI32(rootId) || !ReadI32(headerId) || !ReadI32(major) || !ReadI32(minor)) return false;
    if (major != 1 || minor != 0) return Fail("unknown format version");
    // Id 0 is taken as no root. Whether the root id names an object that was read is not checked
    // here, so the caller has to look it up.
    if (rootId == 0) return Fail("no root object");
    return true;
  }

  bool ReadRecords() {
    for (;;) {
      uint8_t type = 0;
      if (!ReadU8(type)) return false;
      // The end mark is the only successful way out of the loop, and it must be the last byte;
      // data that stops without it fails in ReadU8.
      if (type == MessageEnd) return Left() == 0 || Fail("bytes after the message end");
      if (type == BinaryLibrary) {
        if (!ReadLibrary()) return false;
        continue;
      }
      int32_t id = 0;
      if (!ReadObjectRecord(type, 0, id)) return false;
    }
  }

  bool ReadLibrary() {
    int32_t id = 0;
    std::string name;
    return ReadI32(id) && ReadString(name);
  }

  bool AddObject(int32_t id, NrbfObject object) {
    // emplace keeps the earlier object when an id repeats, and the stream is then refused instead
    // of one object hiding the other.
    if (!objects_.emplace(id, std::move(object)).second) return Fail("object id " + std::to_string(id) + " twice");
    return true;
  }

  // A record that makes an object: a class, a string or an array.
  bool ReadObjectRecord(uint8_t type, int depth, int32_t& id) {
    // Top-level records have depth 0 and each object written in place adds one, so depth 64 still
    // passes and 65 fails.
    if (depth > kMaxDepth) return Fail("objects nested too deeply");
    switch (type) {
      case ClassWithId: return ReadClassWithId(depth, id);
      case SystemClassWithMembers: return ReadClass(false, false, depth, id);
      case ClassWithMembers: return ReadClass(false, true, depth, id);
      case SystemClassWithMembersAndTypes: return ReadClass(true, false, depth, id);
      case ClassWithMembersAndTypes: return ReadClass(true, true, depth, id);
      case BinaryObjectString: {
        std::string text;
        if (!ReadI32(id) || !ReadString(text)) return false;
        NrbfObject object;
        object.kind = NrbfObject::Kind::String;
        object.bytes.assign(text.begin(), text.end());
        return AddObject(id, std::move(object));
      }
      case BinaryArray: return ReadBinaryArray(depth, id);
      case ArraySinglePrimitive: return ReadArraySinglePrimitive(id);
      case ArraySingleObject:
      case ArraySingleString: {
        int32_t length = 0;
        if (!ReadI32(id) || !ReadCount(length, "array length")) return false;
        // The elements are read for their checks and for any objects written in place, which are
        // stored under their own ids; the array itself keeps only its kind.
        if (!ReadElementRecords(static_cast<uint64_t>(length), depth)) return false;
        NrbfObject object;
        object.kind = NrbfObject::Kind::OtherArray;
        return AddObject(id, std::move(object));
      }
      default: return Fail("unexpected record type " + std::to_string(type));
    }
  }

  bool ReadClass(bool withTypes, bool withLibrary, int depth, int32_t& id) {
    ClassLayout layout;
    layout.hasTypes = withTypes;
    int32_t count = 0;
    if (!ReadI32(id) || !ReadString(layout.name) || !ReadCount(count, "member count")) return false;
    // Each member name takes at least one byte, so a larger count cannot be true; checking first
    // bounds the resize below.
    if (static_cast<uint64_t>(count) > Left()) return Fail("member count beyond the end");
    layout.memberNames.resize(count);
    for (auto& name : layout.memberNames)
      if (!ReadString(name)) return false;
    if (withTypes && !ReadMemberTypes(layout, count)) return false;
    int32_t libraryId = 0;
    if (withLibrary && !ReadI32(libraryId)) return false;
    // The layout is registered before the members are read, because an object nested in them may
    // already refer to this class by id. Nested classes may add layouts meanwhile, but map
    // insertions leave the reference passed to ReadMembers valid.
    if (!layouts_.emplace(id, layout).second) return Fail("class id " + std::to_string(id) + " twice");
    return ReadMembers(layouts_.at(id), id, depth);
  }

  bool ReadMemberTypes(ClassLayout& layout, int32_t count) {
    layout.binaryTypes.resize(count);
    layout.primitiveTypes.assign(count, 0);
    for (auto& t : layout.binaryTypes) {
      if (!ReadU8(t)) return false;
      if (t > PrimitiveArray) return Fail("bad member type " + std::to_string(t));
    }
    // All the type codes come first, then the extra details in the same member order, hence two
    // loops. Type names and library ids are read only to move past them.
    for (int32_t i = 0; i < count; ++i) {
      std::string typeName;
      int32_t libraryId = 0;
      switch (layout.binaryTypes[i]) {
        case Primitive:
        case PrimitiveArray:
          if (!ReadU8(layout.primitiveTypes[i])) return false;
          if (!IsValuePrimitive(layout.primitiveTypes[i])) return Fail("bad primitive member type");
          break;
        case SystemClass:
          if (!ReadString(typeName)) return false;
          break;
        case Class:
          if (!ReadString(typeName) || !ReadI32(libraryId)) return false;
          break;
        default: break;
      }
    }
    return true;
  }

  bool ReadClassWithId(int depth, int32_t& id) {
    int32_t metadataId = 0;
    if (!ReadI32(id) || !ReadI32(metadataId)) return false;
    auto it = layouts_.find(metadataId);
    // A layout must come before its use, since without it the number and types of the members are
    // unknown.
    if (it == layouts_.end()) return Fail("class id refers to no earlier class");
    return ReadMembers(it->second, id, depth);
  }

  // Reads the values in the order of the layout's names, so memberNames[i] and memberValues[i]
  // belong together. One null record may cover several members, and `nullsLeft` carries the rest
  // of its run across the loop.
  bool ReadMembers(const ClassLayout& layout, int32_t id, int depth) {
    NrbfObject object;
    object.kind = NrbfObject::Kind::Class;
    object.className = layout.name;
    object.memberNames = layout.memberNames;
    object.memberValues.resize(layout.memberNames.size());
    uint64_t nullsLeft = 0;
    for (size_t i = 0; i < object.memberValues.size(); ++i) {
      NrbfValue& value = object.memberValues[i];
      bool primitive = layout.hasTypes && layout.binaryTypes[i] == Primitive;
      if (nullsLeft > 0) {
        if (primitive) return Fail("a null run over a primitive member");
        --nullsLeft;
        // The value already starts as Null, so a member covered by the run needs no reading.
        continue;
      }
      bool ok = primitive ? ReadPrimitive(layout.primitiveTypes[i], value) : ReadValueRecord(value, nullsLeft, depth);
      if (!ok) return false;
    }
    if (nullsLeft > 0) return Fail("null run longer than the members");
    return AddObject(id, std::move(object));
  }

  // One member or element value; a run of nulls sets `nullsLeft` to the nulls after this one.
  bool ReadValueRecord(NrbfValue& value, uint64_t& nullsLeft, int depth) {
    for (;;) {
      uint8_t type = 0;
      if (!ReadU8(type)) return false;
      switch (type) {
        case BinaryLibrary:
          if (!ReadLibrary()) return false;
          // A library record may stand before the value it serves; it is not a value itself, so
          // the loop goes on to the next record.
          continue;
        case MemberPrimitiveTyped: {
          uint8_t primitive = 0;
          return ReadU8(primitive) && ReadPrimitive(primitive, value);
        }
        // The id is kept without a lookup, because the object it names may come later in the
        // stream.
        case MemberReference: value.kind = NrbfValue::Kind::Reference; return ReadI32(value.reference);
        case ObjectNull: value.kind = NrbfValue::Kind::Null; return true;
        case ObjectNullMultiple256:
        case ObjectNullMultiple: {
          uint64_t count = 0;
          if (type == ObjectNullMultiple256) {
            uint8_t n = 0;
            if (!ReadU8(n)) return false;
            count = n;
          } else {
            int32_t n = 0;
            if (!ReadCount(n, "null count")) return false;
            count = static_cast<uint64_t>(n);
          }
          // A run of zero would stand for no value at all, and count - 1 would wrap to a huge
          // number.
          if (count == 0) return Fail("empty null run");
          value.kind = NrbfValue::Kind::Null;
          nullsLeft = count - 1;
          return true;
        }
        default: {
          int32_t id = 0;
          // Anything else must be an object written in place. It is stored under its own id and
          // the value becomes a reference to it, so callers see the same form as for a
          // MemberReference.
          if (!ReadObjectRecord(type, depth + 1, id)) return false;
          value.kind = NrbfValue::Kind::Reference;
          value.reference = id;
          return true;
        }
      }
    }
  }

  bool ReadElementRecords(uint64_t count, int depth) {
    while (count > 0) {
      NrbfValue ignored;
      uint64_t nullsLeft = 0;
      if (!ReadValueRecord(ignored, nullsLeft, depth)) return false;
      // The value just read takes one place itself, so at most count - 1 nulls may follow. With 5
      // elements to go, a run of 3 leaves `nullsLeft` at 2 and the count drops to 2.
      if (nullsLeft >= count) return Fail("null run longer than the array");
      count -= 1 + nullsLeft;
    }
    return true;
  }

  bool ReadArraySinglePrimitive(int32_t& id) {
    int32_t length = 0;
    uint8_t type = 0;
    if (!ReadI32(id) || !ReadCount(length, "array length") || !ReadU8(type)) return false;
    return ReadPrimitiveArray(id, type, static_cast<uint64_t>(length), true);
  }

  // Keeps the contents only for a byte array with `single` set; other primitive arrays are stepped
  // over and stored as OtherArray without data.
  bool ReadPrimitiveArray(int32_t id, uint8_t type, uint64_t length, bool single) {
    NrbfObject object;
    if (single && type == static_cast<uint8_t>(NrbfPrimitive::Byte)) {
      // Checked before the allocation, so a hostile length costs nothing.
      if (length > Left()) return Fail("array length beyond the end");
      object.kind = NrbfObject::Kind::ByteArray;
      object.bytes.assign(data_.begin() + pos_, data_.begin() + pos_ + length);
      pos_ += length;
    } else {
      object.kind = NrbfObject::Kind::OtherArray;
      if (!SkipPrimitives(type, length)) return false;
    }
    return AddObject(id, std::move(object));
  }

  bool ReadBinaryArray(int depth, int32_t& id) {
    uint8_t arrayType = 0;
    int32_t rank = 0;
    if (!ReadI32(id) || !ReadU8(arrayType) || !ReadI32(rank)) return false;
    if (arrayType > 5) return Fail("bad array kind");
    if (rank < 1 || rank > kMaxRank) return Fail("bad array rank");
    uint64_t total = 1;
    for (int32_t i = 0; i < rank; ++i) {
      int32_t length = 0;
      if (!ReadCount(length, "array length")) return false;
      total *= static_cast<uint64_t>(length);
      // Checked after each dimension: both factors are then below 2^31, so the product fits in 64
      // bits. Lengths 3 and 4 give 12 elements; a zero length makes the array empty.
      if (total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return Fail("array too large");
    }
    // Kinds 3 to 5 are the variants with a lower bound for each dimension; the bounds are read
    // only to move past them.
    bool withOffsets = arrayType >= 3;
    for (int32_t i = 0; withOffsets && i < rank; ++i) {
      int32_t lowerBound = 0;
      if (!ReadI32(lowerBound)) return false;
    }
    uint8_t elementType = 0, primitive = 0;
    std::string typeName;
    int32_t libraryId = 0;
    if (!ReadU8(elementType)) return false;
    switch (elementType) {
      case Primitive:
      case PrimitiveArray:
        if (!ReadU8(primitive)) return false;
        break;
      case SystemClass:
        if (!ReadString(typeName)) return false;
        break;
      case Class:
        if (!ReadString(typeName) || !ReadI32(libraryId)) return false;
        break;
      default:
        if (elementType > PrimitiveArray) return Fail("bad array element type");
    }
    bool singleDimension = (arrayType == 0 || arrayType == 3) && rank == 1;
    // Primitive elements follow as bare bytes. Only a one-dimensional array without lower bounds
    // passes true, so a kept byte array is always plain and counted from zero.
    if (elementType == Primitive) return ReadPrimitiveArray(id, primitive, total, singleDimension && arrayType == 0);
    if (elementType == PrimitiveArray && !IsValuePrimitive(primitive)) return Fail("bad primitive element type");
    // Arrays of primitive arrays come here too, since each inner array is a record of its own or a
    // reference to one.
    if (!ReadElementRecords(total, depth)) return false;
    NrbfObject object;
    object.kind = NrbfObject::Kind::OtherArray;
    return AddObject(id, std::move(object));
  }

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  std::string reason_;
  // Layouts and objects are separate maps: a class's first object appears in both under the same
  // id, while ClassWithId objects appear only in `objects_`.
  std::map<int32_t, ClassLayout> layouts_;
  std::map<int32_t, NrbfObject> objects_;
};

}  // namespace

std::optional<NrbfStream> ReadNrbfStream(std::span<const uint8_t> bytes, std::string& reason) {
  return Parser(bytes).Parse(reason);
}
