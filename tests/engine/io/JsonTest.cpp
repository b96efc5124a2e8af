// The one JSON reader: nesting limits (brackets inside texts do not count), repeated keys,
// member order, and the error line it gives.
#include "engine/io/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace vex {
namespace {

// Checks Json::Parse at its depth limit, on malformed text and on repeated keys, and Json::Dump
// for member order. Nested and NestedObjects build texts of an exact depth, so the cases can sit
// right at the limit and one level beyond it. Refused texts must also give an error of a single
// line.
std::string Nested(std::size_t depth, char open = '[', char close = ']', std::string inner = "") {
    return std::string(depth, open) + inner + std::string(depth, close);
}

// Objects nested depth deep: {"a":{"a":...{}...}}.
std::string NestedObjects(std::size_t depth) {
    std::string text;
    // Opens depth - 1 objects, as the innermost "{}" is the last level: depth 2 gives {"a":{}}.
    // The depth must be at least 1, since the subtraction is unsigned.
    for (std::size_t i = 1; i < depth; ++i) text += "{\"a\":";
    text += "{}";
    text += std::string(depth - 1, '}');
    return text;
}

TEST(Json, NestingBeyondTheLimitIsRefusedWithOneLine) {
    // The mixed case has 40 arrays around 30 objects, 70 levels in all, so both kinds must share
    // one count. The last case puts an escaped quote between its brackets: a scanner that took it
    // for the end of the text would count the 1000 braces after it.
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    } cases[] = {
        {"arrays at the limit", Nested(Json::kMaxDepth), true},
        {"arrays one beyond", Nested(Json::kMaxDepth + 1), false},
        {"objects at the limit", NestedObjects(Json::kMaxDepth), true},
        {"objects one beyond", NestedObjects(Json::kMaxDepth + 1), false},
        {"a record of 100000 brackets", Nested(100000), false},
        {"an unclosed flood", std::string(200000, '['), false},
        {"mixed, beyond", Nested(40, '[', ']', NestedObjects(30)), false},
        {"brackets inside a text do not nest", "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        std::optional<nlohmann::ordered_json> parsed = Json::Parse(c.text, &error);
        EXPECT_EQ(parsed.has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        }
    }
    std::string error;
    ASSERT_FALSE(Json::Parse(Nested(Json::kMaxDepth + 1), &error));
    // The message spells out 64, so changing kMaxDepth means changing this text as well.
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
}

TEST(Json, MembersKeepTheirOrderAndARepeatedKeyKeepsItsFirstPlaceWithTheLastValue) {
    auto parsed = Json::Parse(R"({"b":1,"a":{"z":[1,{"y":2}],"x":null},"b":3,"c":"t"})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Json::Dump(*parsed), R"({"b":3,"a":{"z":[1,{"y":2}],"x":null},"c":"t"})");
    EXPECT_EQ(parsed->size(), 3u);
    EXPECT_EQ((*parsed)["a"]["z"][1]["y"], 2);
}

TEST(Json, ValuesOfEveryKindComeBackAsTheStandardParserReadsThem) {
    // 18446744073709551615 is the largest unsigned 64-bit value; read as a signed integer or a
    // double it would not survive exactly.
    const char* text = R"([true,false,null,-5,18446744073709551615,2.5e-3,"\u00e9\n",{},[],{"k":[{}]}])";
    auto parsed = Json::Parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, nlohmann::ordered_json::parse(text));
}

TEST(Json, TextThatIsNotJsonGivesTheParsersReason) {
    for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "nul", "[1] x"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Json::Parse(text, &error));
        EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    }
}

TEST(Json, AppendMemberAddsWithoutSearching) {
    // Starts out as null, so the first append has to turn it into an object.
    nlohmann::ordered_json object;
    Json::AppendMember(object, "b", 1);
    Json::AppendMember(object, "a", "x");
    EXPECT_EQ(Json::Dump(object), R"({"b":1,"a":"x"})");
}

}  // namespace
}  // namespace vex
