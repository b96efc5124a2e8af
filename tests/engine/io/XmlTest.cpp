// Level-table reading: numbers with either decimal mark in any locale, rows found in
// documents of any shape, and clear errors for text that is not XML.
#include "engine/io/CommaLocale.h"
#include "engine/io/Xml.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace vex {
namespace {

// Two parts of Xml are checked: ParseNumber against one table of texts, and the reading of rows
// from whole documents or from a single node. The number table is run twice, once in the current
// locale and once under a comma locale, and must give the same results. Rows come back as name and
// text pairs with the text left as written, so turning a cell into a number is a second step
// through Column and ParseNumber. Failures are reported as values: an empty optional for a number,
// an error string with a line for a document.
struct NumberCase {
    const char* text;
    std::optional<double> expected;
};

// Blanks around a number are dropped, but one inside it ("1 000") refuses the text. A single mark
// of either kind is allowed, and digits may be missing on one side of it but not on both. Hex,
// "inf" and "nan" are refused although strtod would take them, and so is "1e999", which is too
// large for a double.
const NumberCase kNumberCases[] = {
    {"112,5", 112.5},   {"112.5", 112.5},  {"0", 0.0},          {"-3,25", -3.25},   {"+2", 2.0},
    {"  7\n", 7.0},     {"\t1,5 ", 1.5},   {",5", 0.5},         {"5,", 5.0},        {"1e2", 100.0},
    {"125", 125.0},     {"0.001", 0.001},  {"", std::nullopt},  {"   ", std::nullopt}, {"abc", std::nullopt},
    {"12a", std::nullopt}, {"1,2,3", std::nullopt}, {"1.2,3", std::nullopt}, {"1 000", std::nullopt},
    {",", std::nullopt}, {"+", std::nullopt}, {"--1", std::nullopt}, {"+-1", std::nullopt},
    {"0x10", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt},
};

void ExpectNumberTable() {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::optional<double> got = Xml::ParseNumber(c.text);
        // Has to be fatal: once both sides agree on having a value, the check below can
        // dereference both. It leaves only this helper, at the first entry that disagrees.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected);
        }
    }
}

TEST(XmlTest, ParseNumberTable) { ExpectNumberTable(); }

// Under a locale whose decimal mark is ",", the C library reads "112.5" as 112; the table
// must read the same as anywhere else.
TEST(XmlTest, ParseNumberIgnoresTheLocale) {
    const test::ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is available";
    // Proves that the locale really changes the C library. Without this the table could pass
    // merely because the switch had no effect.
    EXPECT_EQ(std::strtod("112.5", nullptr), 112.0) << "the comma locale is in force";
    ExpectNumberTable();
}

TEST(XmlTest, RowsAreFoundAnywhereInDocumentOrder) {
    // The declaration follows the opening delimiter directly, because XML allows nothing before
    // it.
    const char* text = R"(<?xml version="1.0"?>
<workbook>
  <sheet name="levels">
    <item><value1>Damage</value1><value2>Cost</value2></item>
    <group>
      <item>
        <value2> 110,5 </value2>
        <value1>125</value1>
        <value1>999</value1>
        <note/>
      </item>
    </group>
  </sheet>
  <items><value1>not a row</value1></items>
  <item><value1><![CDATA[130]]></value1><!-- comment --></item>
</workbook>)";
    XmlTable table = Xml::ReadTable(text);
    ASSERT_FALSE(table.error.has_value()) << *table.error;
    // The item nested in the group counts, while "items" does not, as the element name must match
    // in full.
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0], (XmlRow{{"value1", "Damage"}, {"value2", "Cost"}}));
    // The cell keeps its blanks, the second value1 (999) is dropped and the empty note element
    // still gives a column.
    EXPECT_EQ(table.rows[1], (XmlRow{{"note", ""}, {"value1", "125"}, {"value2", " 110,5 "}})) << "the first of a name wins";
    EXPECT_EQ(table.rows[2], (XmlRow{{"value1", "130"}}));

    EXPECT_EQ(Xml::Column(table.rows[2], "value1"), "130");
    EXPECT_EQ(Xml::Column(table.rows[2], "value4", "0"), "0");
    // The blanks and the comma are dealt with only here: " 110,5 " becomes 110.5.
    EXPECT_EQ(Xml::ParseNumber(Xml::Column(table.rows[1], "value2")), 110.5);

    XmlTable other = Xml::ReadTable(text, "items");
    ASSERT_EQ(other.rows.size(), 1u);
    EXPECT_EQ(Xml::Column(other.rows[0], "value1"), "not a row");
}

TEST(XmlTest, RowsUnderANodeStayBelowIt) {
    pugi::xml_document doc;
    ASSERT_FALSE(Xml::Load(doc, "<r><a><item><v>1</v></item></a><item><v>2</v></item></r>").has_value());
    // The search starts at "a", so the second item, a sibling of "a", is left out even though it
    // is in the same document.
    std::vector<XmlRow> rows = Xml::ReadRows(doc.child("r").child("a"), "item");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Xml::Column(rows[0], "v"), "1");
    EXPECT_TRUE(Xml::ReadTable("<empty/>").rows.empty());
}

TEST(XmlTest, BrokenTextGivesAnErrorWithItsPlace) {
    struct Case {
        const char* text;
        const char* place;
    };
    const Case cases[] = {{"<a>\n  <b></a>", "line 2"}, {"", "line 1"}, {"<a><item>1</item>", "line 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XmlTable table = Xml::ReadTable(c.text);
        ASSERT_TRUE(table.error.has_value());
        EXPECT_NE(table.error->find(c.place), std::string::npos) << *table.error;
        // The last case holds one complete item before the text breaks off, and even that row is
        // not handed out.
        EXPECT_TRUE(table.rows.empty());
    }
}

}  // namespace
}  // namespace vex
