/*
 * Parses an SVG with pugixml and refuses it at the first thing that would reach outside the
 * document or that is not a known element. ParseSvg and LoadSvg both end in CheckDocument, which
 * looks at the parse result, the nodes beside the root and the root itself before CheckNode walks
 * down the elements. A refused picture may still have filled the document, so callers must go by
 * the returned value.
 */
#include "SvgSource.h"

#include <array>

namespace outlineart {

namespace {

constexpr std::array<std::string_view, 7> kShapes = {"path",    "circle",   "ellipse", "line",
                                                     "polygon", "polyline", "rect"};
// These are let through without being shapes. An element in neither list, such as <use>, <style>
// or <text>, makes the whole picture fail.
constexpr std::array<std::string_view, 5> kContainers = {"svg", "g", "title", "desc", "metadata"};

bool Known(std::string_view element) {
  for (std::string_view c : kContainers) {
    if (element == c) return true;
  }
  return IsShape(element);
}

// The first url(...) target in `value` that is not a fragment of this document, or empty.
std::string OutsideUrl(std::string_view value) {
  // Goes on past fragments: in "url(#a) url(b.svg)" the first is skipped and "b.svg" is returned.
  for (size_t at = value.find("url("); at != std::string_view::npos; at = value.find("url(", at + 4)) {
    size_t start = value.find_first_not_of(" \t'\"", at + 4);
    size_t end = value.find(')', at);
    // Without a closing parenthesis no target can be cut out, so the rest of the value is returned
    // and counts as outside.
    if (start == std::string_view::npos || end == std::string_view::npos || start > end)
      return std::string(value.substr(at));
    std::string_view target = value.substr(start, end - start);
    while (!target.empty() && (target.back() == '"' || target.back() == '\'' || target.back() == ' '))
      target.remove_suffix(1);
    if (target.empty() || target[0] != '#') return std::string(target);
  }
  return {};
}

bool CheckNode(const pugi::xml_node& node, const std::string& name, std::string& error) {
  std::string_view element = node.name();
  // Tested before the general checks so that the message can name the picture it pulls in; <image>
  // is refused whatever its href holds, even a fragment.
  if (element == "image") {
    error = name + ": an <image> pulls in " +
            node.attribute("href").as_string(node.attribute("xlink:href").as_string("another file"));
    return false;
  }
  for (const pugi::xml_attribute& attribute : node.attributes()) {
    std::string_view key = attribute.name();
    std::string_view value = attribute.value();
    // Matches href under any namespace prefix, such as xlink:href.
    bool href = key == "href" || (key.size() > 5 && key.substr(key.size() - 5) == ":href");
    if (href && (value.empty() || value[0] != '#')) {
      error = name + ": <" + std::string(element) + "> refers to the outside file " + std::string(value);
      return false;
    }
    // Runs on every attribute, since fill, style, clip-path and others can all hold a url().
    std::string url = OutsideUrl(value);
    if (!url.empty()) {
      error = name + ": <" + std::string(element) + "> refers to the outside file " + url;
      return false;
    }
  }
  if (!Known(element)) {
    error = name + ": the converter cannot restyle <" + std::string(element) + ">";
    return false;
  }
  for (const pugi::xml_node& child : node.children()) {
    // Text inside an element has no element type and is passed over.
    if (child.type() == pugi::node_element && !CheckNode(child, name, error)) return false;
    if (child.type() == pugi::node_pi) {
      error = name + ": a processing instruction <?" + std::string(child.name()) + "?> may pull in another file";
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsShape(std::string_view element) {
  for (std::string_view s : kShapes) {
    if (element == s) return true;
  }
  return false;
}

namespace {

// pugixml's default options drop document types and processing instructions, so without these two
// flags the checks for them would find nothing.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_pi;

bool CheckDocument(const pugi::xml_parse_result& parsed, const std::string& name, pugi::xml_document& document,
                   std::string& error) {
  if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error) {
    error = name + ": cannot be read";
    return false;
  }
  if (!parsed) {
    error = name + ": not readable XML at byte " + std::to_string(parsed.offset) + ": " + parsed.description();
    return false;
  }
  // Nodes beside the root are not reached by CheckNode, so they are checked here. An <?xml ...?>
  // declaration is no processing instruction to pugixml and does not stop the picture.
  for (const pugi::xml_node& child : document.children()) {
    if (child.type() == pugi::node_pi) {
      error = name + ": a processing instruction <?" + std::string(child.name()) + "?> may pull in another file";
      return false;
    }
    if (child.type() != pugi::node_doctype) continue;
    std::string_view declaration = child.value();
    // A bare <!DOCTYPE svg> passes, while one with a public or system identifier is refused, even
    // the usual SVG 1.1 one.
    if (declaration.find("SYSTEM") != std::string_view::npos || declaration.find("PUBLIC") != std::string_view::npos ||
        declaration.find("ENTITY") != std::string_view::npos) {
      error = name + ": its document type declares entities that may pull in other files";
      return false;
    }
  }
  pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "svg") {
    error = name + ": the document is not an <svg>";
    return false;
  }
  // A missing attribute reads as empty text, so this catches both a missing and an empty viewBox.
  if (std::string_view(root.attribute("viewBox").as_string()).empty()) {
    error = name + ": the <svg> has no viewBox";
    return false;
  }
  return CheckNode(root, name, error);
}

}  // namespace

bool ParseSvg(std::string_view text, const std::string& name, pugi::xml_document& document, std::string& error) {
  // load_buffer parses its own copy, so the text need not outlive the call.
  return CheckDocument(document.load_buffer(text.data(), text.size(), kParseOptions), name, document, error);
}

bool LoadSvg(const std::string& path, pugi::xml_document& document, std::string& error) {
  return CheckDocument(document.load_file(path.c_str(), kParseOptions), path, document, error);
}

}  // namespace outlineart
