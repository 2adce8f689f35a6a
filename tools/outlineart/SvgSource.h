// Reads an outline picture's SVG into a document the converter restyles. The picture is taken only
// if it stands alone: a reference to any other file (an href not starting with "#", a url() of a
// file, an <image>, an external entity) stops it, naming the file, as does any element the
// converter does not know how to restyle.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace outlineart {

// False, with the reason in `error`, when the text is not a standalone SVG picture of known elements.
bool ParseSvg(std::string_view text, const std::string& name, pugi::xml_document& document, std::string& error);
bool LoadSvg(const std::string& path, pugi::xml_document& document, std::string& error);

// The element names the converter draws as shapes.
bool IsShape(std::string_view element);

}  // namespace outlineart
