// The stamp and text record files: XML documents of the standard object serializer's form, a root
// "ArrayOf" + record class name declaring the xsi and xsd namespaces, one element per record and
// one child per field in field order. Floats in the XML Schema form (shortest text that reads back
// the same value; INF, -INF, NaN), booleans "true"/"false", xsi:nil for an absent optional float.
// Built on pugixml.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/StampSaveObject.h"
#include "persistence/TextSaveObject.h"

std::string XmlFloatText(float value);

std::string WriteStampRecords(const std::vector<StampSaveObject>& records);
std::string WriteTextRecords(const std::vector<TextSaveObject>& records);

// Any well-formed document of that form (declaration line, indentation, line ends and the xsi
// prefix may differ; unknown elements are skipped). Empty, with a reason, when the document or a
// value in it cannot be read.
std::optional<std::vector<StampSaveObject>> ReadStampRecords(std::string_view xml, std::string& reason);
std::optional<std::vector<TextSaveObject>> ReadTextRecords(std::string_view xml, std::string& reason);

// The records of the stamps and texts shown on the canvas, numbered in their one stacking order
// across both lists. The editing of a stamp or text ends first, so no tool frame is saved. Made
// with the canvas capture (SaveLoadCapture.cpp), which reaches the stamp and text containers.
struct StampAndTextRecords {
  std::vector<StampSaveObject> stamps;
  std::vector<TextSaveObject> texts;
};
StampAndTextRecords StampAndTextRecordsForSaving();
