/*
 * Checks the XML form of the stamp and text records, first as strings and then as files. The exact
 * output is fixed for one stamp, and the other tests write records, read them back and compare the
 * fields. Documents in another layout or from another writer must be readable as well, while
 * damaged ones are refused with a reason. At file level such a refusal becomes an empty list and a
 * log line, so a caller gets no records instead of an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PersistenceTest.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveRecordsXml.h"

namespace {

TEST(SaveRecordsXml, StampRecordsHaveTheSerializerFormInFieldOrder) {
  // The constructor takes no posX or posY, yet both are written, as 0. The order of the elements
  // is part of the expected text.
  StampSaveObject stamp(0.25f, 0.1f, 0.5f, 1e-05f, 270, -1, 1, "flower_03", 2);
  // An optional field without a value is still written, as an element marked nil, so that it reads
  // back as having no value and not as 0.
  stamp.flipY.reset();
  EXPECT_EQ(WriteStampRecords({stamp}),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<ArrayOfStampSaveObject xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <StampSaveObject>\n"
            "    <posX>0</posX>\n"
            "    <posY>0</posY>\n"
            "    <relPosX>0.25</relPosX>\n"
            "    <relPosY>0.1</relPosY>\n"
            "    <width>0.5</width>\n"
            "    <height>1e-05</height>\n"
            "    <rotZ>270</rotZ>\n"
            "    <flipX>-1</flipX>\n"
            "    <flipY xsi:nil=\"true\" />\n"
            "    <spriteName>flower_03</spriteName>\n"
            "    <sortingOrder>2</sortingOrder>\n"
            "  </StampSaveObject>\n"
            "</ArrayOfStampSaveObject>\n");
}

TEST(SaveRecordsXml, TextRecordsWriteTheColourInTheInvariantForm) {
  TextSaveObject text(0.5f, 0.5f, 0.3f, 0.1f, 15, eng::Color(0.5f, 0.25f, 1.0f / 3, 1), "Lobster", "Bold", "Hi & <bye>",
                      true, 1);
  std::string xml = WriteTextRecords({text});
  // The colour is a single string with its four parts split by slashes; a third is written with
  // seven digits.
  EXPECT_NE(xml.find("<color>0.5/0.25/0.3333333/1</color>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<text>Hi &amp; &lt;bye&gt;</text>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<isNonLatin>true</isNonLatin>\n    <sortingOrder>1</sortingOrder>"), std::string::npos) << xml;
  EXPECT_EQ(TextSaveObject::ColorToText(eng::Color(1, 0, 0, 1)), "1/0/0/1");
}

TEST(SaveRecordsXml, AnEmptyListIsAnEmptyRootAndReadsBackEmpty) {
  std::string xml = WriteStampRecords({});
  EXPECT_NE(xml.find("<ArrayOfStampSaveObject xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" />"),
            std::string::npos)
      << xml;
  std::string reason;
  auto read = ReadStampRecords(xml, reason);
  // An empty list and a refused document are different results: the first holds a list of size 0,
  // the second holds nothing and gives a reason.
  ASSERT_TRUE(read) << reason;
  EXPECT_TRUE(read->empty());
}

TEST(SaveRecordsXml, FloatsReadBackAsTheSameValue) {
  // Covers the edges of the type: the largest float, the smallest normal one, negative zero and
  // both infinities, besides fractions that have no exact decimal form.
  const float values[] = {0.1f,
                          1.0f / 3,
                          1e-05f,
                          3.4028235e38f,
                          -0.0f,
                          123456.79f,
                          1.17549435e-38f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float v : values) {
    StampSaveObject stamp(v, 0, 0, 0, 0, 0, 0, "s", 0);
    std::string reason;
    auto read = ReadStampRecords(WriteStampRecords({stamp}), reason);
    ASSERT_TRUE(read && read->size() == 1) << reason;
    EXPECT_EQ((*read)[0].relPosX, v) << XmlFloatText(v);
    // Negative zero compares equal to zero, so the sign has to be checked on its own.
    EXPECT_EQ(std::signbit((*read)[0].relPosX), std::signbit(v));
  }
  // NaN is unequal even to itself, so it cannot go through the comparison in the loop.
  StampSaveObject nan(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, 0, 0, "s", 0);
  std::string reason;
  EXPECT_TRUE(std::isnan((*ReadStampRecords(WriteStampRecords({nan}), reason))[0].relPosX));
}

TEST(SaveRecordsXml, TextRecordsRoundTripEveryField) {
  // The text has spaces at both ends, a tab and two kinds of line break, which XML handling easily
  // trims or changes.
  TextSaveObject text(0.1f, 0.2f, 0.3f, 0.4f, 359.5f, eng::Color(0, 0.5f, 1, 0.75f), "Comic Neue", "5",
                      "  two\nlines\r\n\tand spaces  ", false, 7);
  std::string reason;
  auto read = ReadTextRecords(WriteTextRecords({text, TextSaveObject()}), reason);
  ASSERT_TRUE(read) << reason;
  ASSERT_EQ(read->size(), 2u);
  const TextSaveObject& t = (*read)[0];
  EXPECT_EQ(t.relPosX, 0.1f);
  EXPECT_EQ(t.height, 0.4f);
  EXPECT_EQ(t.rotZ, 359.5f);
  EXPECT_EQ(t.color, "0/0.5/1/0.75");
  EXPECT_EQ(t.font, "Comic Neue");
  EXPECT_EQ(t.fontStyle, "5");
  // An XML parser turns a raw carriage return and line feed into one line feed, so the pair
  // survives only if the carriage return is written as a character reference or the reader keeps
  // it.
  EXPECT_EQ(t.text, "  two\nlines\r\n\tand spaces  ");
  EXPECT_FALSE(t.isNonLatin);
  EXPECT_EQ(t.sortingOrder, 7);
  // A default record written after a full one must come back with its own empty text and not with
  // that of its neighbour.
  EXPECT_EQ((*read)[1].text, "");
}

TEST(SaveRecordsXml, ColoursReadWithEitherDecimalSeparator) {
  eng::Color c;
  ASSERT_TRUE(TextSaveObject::ParseColor("0,5/0,25/0/1", c));
  EXPECT_EQ(c, eng::Color(0.5f, 0.25f, 0, 1));
  ASSERT_TRUE(TextSaveObject::ParseColor("0.5/1E-05/1/1", c));
  EXPECT_EQ(c, eng::Color(0.5f, 1e-05f, 1, 1));
  // There must be exactly four parts and each must be a number; three, five, a letter or an empty
  // part between two slashes are refused.
  for (std::string bad : {"1/0/0", "1/0/0/1/1", "a/0/0/1", "", "1//0/1"})
    EXPECT_FALSE(TextSaveObject::ParseColor(bad, c)) << bad;
}

TEST(SaveRecordsXml, DocumentsOfAnotherWriterReadBack) {
  std::vector<uint8_t> stampsFile = Fixture("persistence/stamps_other_writer.xml");
  std::vector<uint8_t> textsFile = Fixture("persistence/texts_other_writer.xml");
  std::string reason;
  auto stamps = ReadStampRecords(std::string(stampsFile.begin(), stampsFile.end()), reason);
  ASSERT_TRUE(stamps && stamps->size() == 1) << reason;
  const StampSaveObject& s = (*stamps)[0];
  // The nine digits identify the float nearest to one third, so exact comparison is right here.
  EXPECT_EQ(s.relPosX, 0.333333343f);
  EXPECT_EQ(s.height, 1e-05f);
  EXPECT_EQ(s.rotZ, 270.0f);
  EXPECT_EQ(s.flipX, -1.0f);
  EXPECT_FALSE(s.flipY.has_value());
  EXPECT_EQ(s.spriteName, "flower_03");
  EXPECT_EQ(s.sortingOrder, 2);
  auto texts = ReadTextRecords(std::string(textsFile.begin(), textsFile.end()), reason);
  ASSERT_TRUE(texts && texts->size() == 1) << reason;
  EXPECT_EQ((*texts)[0].text, "Fijne dag & tot morgen");
  eng::Color colour;
  // The record keeps its colour as text, so it is parsed separately before it can be compared.
  ASSERT_TRUE(TextSaveObject::ParseColor((*texts)[0].color, colour));
  EXPECT_EQ(colour, eng::Color(0.5f, 0.25f, 0, 1));
}

TEST(SaveRecordsXml, ANilNeedsTheSchemaInstanceNamespaceWhateverItsPrefix) {
  const std::string other =
      "<ArrayOfStampSaveObject xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
      "<StampSaveObject><rotZ i:nil=\"true\"/><flipX>2</flipX></StampSaveObject></ArrayOfStampSaveObject>";
  std::string reason;
  // Most fields are absent from this record, which is accepted; only what is present is read.
  auto read = ReadStampRecords(other, reason);
  ASSERT_TRUE(read) << reason;
  EXPECT_FALSE((*read)[0].rotZ.has_value());
  EXPECT_EQ((*read)[0].flipX, 2.0f);
  const std::string unbound =
      "<ArrayOfStampSaveObject><StampSaveObject><rotZ q:nil=\"true\"/></StampSaveObject></ArrayOfStampSaveObject>";
  // The prefix is not bound to any namespace, so the whole document is refused rather than the
  // mark being taken as nil or skipped.
  EXPECT_FALSE(ReadStampRecords(unbound, reason));
}

TEST(SaveRecordsXml, DocumentsThatAreNotSuchAListAreRefusedWithAReason) {
  // Each document fails for one cause. 99999999999 is beyond a 32-bit integer, whose largest value
  // is 2147483647, and XML Schema spells infinity INF, so "inf" is no number here.
  const std::pair<const char*, std::string> documents[] = {
      {"another root", "<ArrayOfTextSaveObject/>"},
      {"a bad float",
       "<ArrayOfStampSaveObject><StampSaveObject><width>wide</width></StampSaveObject></ArrayOfStampSaveObject>"},
      {"a bad integer",
       "<ArrayOfStampSaveObject><StampSaveObject><sortingOrder>99999999999</sortingOrder></StampSaveObject></"
       "ArrayOfStampSaveObject>"},
      {"lower-case infinity",
       "<ArrayOfStampSaveObject><StampSaveObject><width>inf</width></StampSaveObject></ArrayOfStampSaveObject>"},
      {"not XML", "ArrayOfStampSaveObject"},
  };
  for (const auto& [name, xml] : documents) {
    // Declared inside the loop, so that a reason left by one document cannot pass for the next.
    std::string reason;
    EXPECT_FALSE(ReadStampRecords(xml, reason)) << name;
    EXPECT_FALSE(reason.empty()) << name;
  }
}

class RecordFiles : public PersistenceTest {};

TEST_F(RecordFiles, BothRecordFilesAreWrittenAndReadBack) {
  // The record path lies in a subfolder, which has to exist before the files are written.
  ASSERT_TRUE(SaveLoad::CreateSavingFolders());
  const std::string p = "clear/coloring_19_05_12_10_11_12";
  ASSERT_TRUE(SaveLoad::WriteStampRecordsFile(p, {StampSaveObject(0.5f, 0.5f, 0.1f, 0.1f, 90, 1, 1, "star", 0)}));
  // An empty list still produces a file, as the check for "_text.xml" below shows. The path is
  // given without an ending; each function adds its own.
  ASSERT_TRUE(SaveLoad::WriteTextRecordsFile(p, {}));
  EXPECT_EQ(SaveLoad::ReadStampRecordsFile(p).at(0).spriteName, "star");
  EXPECT_TRUE(SaveLoad::ReadTextRecordsFile(p).empty());
  EXPECT_TRUE(Has(p + "_text.xml"));
  EXPECT_TRUE(log.Contains("relPosX : 0.5"));
}

TEST_F(RecordFiles, MissingOrDamagedFilesReadAsNoRecordsWithALogLine) {
  // Both files share the base name "broken", because the stamp reader adds ".xml" and the text
  // reader "_text.xml".
  PutFile("broken.xml", Fixture("bad/xml_stamps_truncated.xml"));
  PutFile("broken_text.xml", Fixture("bad/xml_texts_bad_value.xml"));
  EXPECT_TRUE(SaveLoad::ReadStampRecordsFile("broken").empty());
  EXPECT_TRUE(log.Contains("SaveLoad: The stamp records file is damaged, so none are loaded: broken.xml"));
  EXPECT_TRUE(SaveLoad::ReadTextRecordsFile("broken").empty());
  // The reason given by the XML reader ends up in the log and names the field at fault.
  EXPECT_TRUE(log.Contains("sortingOrder cannot be read"));
  EXPECT_TRUE(SaveLoad::ReadStampRecordsFile("missing").empty());
  // A missing file gives the same empty list as a damaged one; only the log line tells them apart.
  EXPECT_TRUE(log.Contains("SaveLoad: No stamp records file, so none are loaded: missing.xml"));
}

}  // namespace
