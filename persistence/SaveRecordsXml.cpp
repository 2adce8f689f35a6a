/*
 * Turns lists of stamp and text records into XML and back. Both directions run through the
 * record's own VisitFields: WriteRecords hands it a FieldWriter that appends one element per
 * field, and ReadRecords hands it a FieldReader for each element found. The type of a field picks
 * the overload and so its written form. Reading is all or nothing: one bad value rejects the whole
 * document with a reason, while a field that is absent keeps the record's default.
 */
#include "persistence/SaveRecordsXml.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <sstream>

namespace {

constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// Strips just the four characters XML counts as white space.
std::string_view Trimmed(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Takes the XML Schema spellings of the special values by hand and leaves the rest to from_chars.
// On failure `value` may already be changed, which does no harm here because the reader then drops
// the document.
bool ParseFloat(std::string_view text, float& value) {
  text = Trimmed(text);
  if (text == "INF" || text == "+INF") {
    value = std::numeric_limits<float>::infinity();
    return true;
  }
  if (text == "-INF") {
    value = -std::numeric_limits<float>::infinity();
    return true;
  }
  if (text == "NaN") {
    value = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  if (text.starts_with('+')) text.remove_prefix(1);
  // from_chars would also take spellings such as "inf" and "nan", which end in a letter; asking
  // for a digit or point at the end refuses them. The empty test comes first because back() needs
  // a character.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.back())) || text.back() == '.')) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // The whole text must be used up, so "1.5 2" fails, and so does a number beyond the range of a
  // float, such as "1e99".
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Refuses trailing characters and overflow: "12.0" stops at the point, and "3000000000" does not
// fit in 32 bits.
bool ParseInt(std::string_view text, int32_t& value) {
  text = Trimmed(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseBool(std::string_view text, bool& value) {
  text = Trimmed(text);
  if (text == "true" || text == "1")
    value = true;
  else if (text == "false" || text == "0")
    value = false;
  else
    return false;
  return true;
}

// The text of an element: all its character data, CDATA sections included.
std::string ElementText(const pugi::xml_node& node) {
  // Pieces are joined in document order, so "a" followed by a CDATA section "b" reads "ab". Text
  // inside nested elements is not included.
  std::string text;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  return text;
}

// Whether the element carries nil="true" in the schema-instance namespace, under whatever prefix
// the document binds to it.
bool IsNil(const pugi::xml_node& node) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    std::string_view name = attribute.name();
    size_t colon = name.find(':');
    // An attribute without a prefix belongs to no namespace, so a bare "nil" does not count.
    if (colon == std::string_view::npos || name.substr(colon + 1) != "nil") continue;
    std::string declaration = "xmlns:" + std::string(name.substr(0, colon));
    // Climbs from the element towards the root for the prefix's declaration, usually found on the
    // root. The nearest one decides, so the search stops there even if it names another namespace.
    for (pugi::xml_node scope = node; scope; scope = scope.parent()) {
      pugi::xml_attribute binding = scope.attribute(declaration.c_str());
      if (!binding) continue;
      if (std::string_view(binding.value()) == kXsiNamespace) {
        bool nil = false;
        return ParseBool(attribute.value(), nil) && nil;
      }
      break;
    }
  }
  return false;
}

// Character data escaped by hand: a carriage return must be written as a reference, or reading
// turns a "\r\n" typed in a text into "\n".
std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // The document is saved with pugixml's escaping off, so this is the only escaping the text
      // gets. Doing it in both places would turn "&" into "&amp;amp;".
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        // Bytes of UTF-8 characters are 0x80 and above; without the unsigned cast they could be
        // negative and be taken for control characters. Line feeds and tabs survive reading as
        // they are.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
          static const char* hex = "0123456789ABCDEF";
          out += "&#x";
          // Leaves out a leading zero: a carriage return, 13, becomes "&#xD;", and 0x1F becomes
          // "&#x1F;".
          if (c >= 0x10) out += hex[c >> 4];
          out += hex[c & 0xF];
          out += ';';
        } else {
          out += c;
        }
    }
  }
  return out;
}

// Appends one child per call, so the order of the calls in VisitFields is the order in the file.
// An empty optional still gets its element, marked as nil. Only strings need EscapedText, since
// the other values contain no special characters.
struct FieldWriter {
  pugi::xml_node record;
  void operator()(const char* name, float value) { record.append_child(name).text().set(XmlFloatText(value).c_str()); }
  void operator()(const char* name, const std::optional<float>& value) {
    pugi::xml_node element = record.append_child(name);
    if (value)
      element.text().set(XmlFloatText(*value).c_str());
    else
      element.append_attribute("xsi:nil").set_value("true");
  }
  void operator()(const char* name, const std::string& value) {
    record.append_child(name).text().set(EscapedText(value).c_str());
  }
  void operator()(const char* name, bool value) { record.append_child(name).text().set(value ? "true" : "false"); }
  void operator()(const char* name, int32_t value) {
    record.append_child(name).text().set(std::to_string(value).c_str());
  }
};

// Sets the field named like `element`; a value that cannot be read marks the document damaged.
struct FieldReader {
  const pugi::xml_node& element;
  std::string& error;
  bool Matches(const char* name) const { return std::string_view(element.name()) == name; }
  // Keeps the first error, so the reason names the field that went wrong first.
  void Bad(const char* name) {
    if (error.empty()) error = std::string("the value of ") + name + " cannot be read";
  }
  // VisitFields offers every field for each element, and those with another name do nothing. An
  // element that matches no field is thereby skipped, and of two with the same name the later one
  // wins.
  void operator()(const char* name, float& value) {
    if (Matches(name) && !ParseFloat(ElementText(element), value)) Bad(name);
  }
  void operator()(const char* name, std::optional<float>& value) {
    if (!Matches(name)) return;
    if (IsNil(element)) {
      value.reset();
      return;
    }
    float v = 0;
    if (ParseFloat(ElementText(element), v))
      value = v;
    else
      Bad(name);
  }
  void operator()(const char* name, std::string& value) {
    if (Matches(name)) value = ElementText(element);
  }
  void operator()(const char* name, bool& value) {
    if (Matches(name) && !ParseBool(ElementText(element), value)) Bad(name);
  }
  void operator()(const char* name, int32_t& value) {
    if (Matches(name) && !ParseInt(ElementText(element), value)) Bad(name);
  }
};

template <class Record>
std::string WriteRecords(const std::vector<Record>& records, const char* recordName) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("utf-8");
  pugi::xml_node root = document.append_child(("ArrayOf" + std::string(recordName)).c_str());
  root.append_attribute("xmlns:xsi").set_value(kXsiNamespace);
  root.append_attribute("xmlns:xsd").set_value(kXsdNamespace);
  // Works on a copy because VisitFields is not const and the list is. An empty list still writes
  // the root, which reads back as an empty list and not as an error.
  for (Record record : records) record.VisitFields(FieldWriter{root.append_child(recordName)});
  std::ostringstream out;
  // Values are escaped already (EscapedText); the attribute values need none.
  document.save(out, "  ", pugi::format_indent | pugi::format_no_escapes, pugi::encoding_utf8);
  return out.str();
}

// Nullopt means the document is damaged, while an empty vector means it holds no records; callers
// need to keep the two apart.
template <class Record>
std::optional<std::vector<Record>> ReadRecords(std::string_view xml, const char* recordName, std::string& reason) {
  pugi::xml_document document;
  // By default pugixml drops text made only of white space. This option keeps it where it is an
  // element's sole content, so a text of a few spaces survives.
  unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_auto);
  if (!parsed) {
    reason =
        std::string("not well-formed XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) + ")";
    return std::nullopt;
  }
  pugi::xml_node root = document.document_element();
  std::string rootName = "ArrayOf" + std::string(recordName);
  // Guards against reading one kind of record as the other: a text file given to ReadStampRecords
  // fails here instead of yielding no stamps.
  if (rootName != root.name()) {
    reason = "the root element is <" + std::string(root.name()) + ">, not <" + rootName + ">";
    return std::nullopt;
  }
  std::vector<Record> records;
  for (pugi::xml_node element : root.children(recordName)) {
    Record record;
    std::string error;
    for (pugi::xml_node field : element.children())
      if (field.type() == pugi::node_element) record.VisitFields(FieldReader{field, error});
    if (!error.empty()) {
      // The failing record has not been added yet, so size() + 1 is its number counted from 1.
      reason = "record " + std::to_string(records.size() + 1) + ": " + error;
      return std::nullopt;
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

// The special values are handled first because to_chars would write "nan" and "inf", which
// ParseFloat refuses. Without a precision, to_chars gives the shortest digits that read back as
// the same float, so 0.1f is "0.1".
std::string XmlFloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The name given here becomes both the record element and, after "ArrayOf", the root. It must
// match the one in ReadStampRecords, or saved files no longer load.
std::string WriteStampRecords(const std::vector<StampSaveObject>& records) {
  return WriteRecords(records, "StampSaveObject");
}

std::string WriteTextRecords(const std::vector<TextSaveObject>& records) {
  return WriteRecords(records, "TextSaveObject");
}

std::optional<std::vector<StampSaveObject>> ReadStampRecords(std::string_view xml, std::string& reason) {
  return ReadRecords<StampSaveObject>(xml, "StampSaveObject", reason);
}

std::optional<std::vector<TextSaveObject>> ReadTextRecords(std::string_view xml, std::string& reason) {
  return ReadRecords<TextSaveObject>(xml, "TextSaveObject", reason);
}
