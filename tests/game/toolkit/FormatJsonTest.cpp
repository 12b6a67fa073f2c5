/*
 * Pins the text JsonTool writes and reads: line breaks and four-space indents outside strings
 * only, key order kept, and no value for malformed input.
 */
#include <gtest/gtest.h>

#include "game/toolkit/JsonTool.h"

using Brix::Common::JsonTool;

TEST(FormatJson, IndentsObjectsAndArraysOutsideStrings) {
    // The numbers sit two levels deep, in the array within the object, hence eight spaces.
    EXPECT_EQ(JsonTool::FormatJson(R"({"a":[1,2]})"), "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"k":"a,b:{c}"})", "{\n    \"k\": \"a,b:{c}\"\n}"},
        {R"({"k":"q\"x,y"})", "{\n    \"k\": \"q\\\"x,y\"\n}"},                 // an escaped quote stays inside
        {R"({"k":"e\\","n":1})", "{\n    \"k\": \"e\\\\\",\n    \"n\": 1\n}"},  // an escaped backslash ends it
        {"]]}", "\n]\n]\n}"},                                                   // closers never go below zero
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonTool::FormatJson(c.in), c.out) << c.in;
}

TEST(FormatJson, SerializedRecordsKeepTheirKeyOrderAndReadBack) {
    // ordered_json keeps the order of insertion; plain json sorts its keys and would put alpha
    // first.
    nlohmann::ordered_json j;
    j["zeta"] = 1;
    j["alpha"] = "x";
    std::string text = JsonTool::SerializeObject(j);
    EXPECT_LT(text.find("zeta"), text.find("alpha"));
    auto back = JsonTool::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["alpha"], "x");
    // Bad input gives an empty result and does not throw.
    EXPECT_FALSE(JsonTool::Parse("{not json"));
}
