// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/JsonDocument.h"

namespace platform {
namespace {

// A compact picture of a value: null, true, false, numbers as written with "#" before
// them, texts in quotes, [elements] and {name:value}, separated by commas.
std::string Picture(const JsonValue& value) {
  // Only the array and object cases use out; starting empty means the first child gets no comma,
  // so [1,[2]] pictures as "[#1,[#2]]".
  std::string out;
  switch (value.Kind()) {
    case JsonKind::kNull:
      return "null";
    case JsonKind::kBoolean:
      return value.Boolean() ? "true" : "false";
    case JsonKind::kNumber:
      // A number is pictured from Text(), its source spelling, so 1.50 stays "#1.50" and 2e3 stays
      // "#2e3" rather than a converted double.
      return "#" + value.Text();
    case JsonKind::kString:
      return "\"" + value.Text() + "\"";
    case JsonKind::kArray:
      // Each element is pictured recursively, and a comma goes in only once out already holds
      // something, so an empty array gives "[]".
      for (const JsonValue& element : value.Elements()) out += (out.empty() ? "" : ",") + Picture(element);
      return "[" + out + "]";
    case JsonKind::kObject:
      for (const JsonMember& member : value.Members()) {
        // Member names go in bare, without quotes, and in the order Members() gives them, so a
        // repeated name shows up twice.
        out += (out.empty() ? "" : ",") + member.name + ":" + Picture(member.value);
      }
      return "{" + out + "}";
  }
  // Reached only when Kind() returns a value that none of the cases above list.
  return "?";
}

// Every load failure becomes the single word "failed", so a table case compares one string; line,
// column and reason are checked by the separate tests further down.
std::string Loaded(std::string_view bytes, const JsonLimits& limits = {}) {
  const JsonLoadResult result = ParseJson(bytes, limits);
  if (!result.document) return "failed";
  return Picture(*result.document);
}

// Nested(3) gives "[[[]]]", one array per level; its picture is the same string, so a case can use
// Nested(n) as both input and expected picture.
std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// The name becomes the gtest parameter name through the lambda of each instantiation, so it must
// be unique and made only of letters, digits and underscores.
struct LoadCase {
  const char* name;
  std::string bytes;
  std::string picture;  // "failed" for a document that does not load
};

class JsonLoads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(JsonLoads, GivesTheTreeAsWritten) {
  EXPECT_EQ(Loaded(GetParam().bytes), GetParam().picture);
}

// The cases fix how strict the reader is. Number text, member order and repeated names are kept as
// written. Escapes become UTF-8, including a surrogate pair and an embedded NUL. A leading UTF-8
// byte order mark is skipped, but a mark with nothing after it fails. Depth 64 loads and 65 fails.
// A number that overflows a double fails, while one that underflows loads. Comments, trailing
// commas, single quotes, NaN, leading zeros, raw control bytes, lone surrogates, invalid UTF-8 and
// UTF-16 input all fail.
INSTANTIATE_TEST_SUITE_P(
    Documents, JsonLoads,
    ::testing::Values(
        LoadCase{"Scalars", "[null, true, false, 0, -12, 1.50, 2e3, \"\"]",
                 "[null,true,false,#0,#-12,#1.50,#2e3,\"\"]"},
        LoadCase{"ObjectMembersInOrder", " {\"b\": 1, \"a\": {\"c\": []}} \r\n", "{b:#1,a:{c:[]}}"},
        LoadCase{"RepeatedNamesKept", "{\"a\":1,\"a\":2}", "{a:#1,a:#2}"},
        LoadCase{"EscapesRead", R"(["a\"b\\c\/d\n\t", "\u3042\u00e9", "\ud83d\ude00", "x\u0000y"])",
                 std::string("[\"a\"b\\c/d\n\t\",\"\xE3\x81\x82\xC3\xA9\",\"\xF0\x9F\x98\x80\",\"x") + '\0' + "y\"]"},
        LoadCase{"Utf8TextAsIs", "{\"t\":\"日本語 ①髙\"}", "{t:\"日本語 ①髙\"}"},
        LoadCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF{}", "{}"},
        LoadCase{"IntegersBeyondSixtyFourBitsAsWritten", "[18446744073709551615, 123456789012345678901234567890]",
                 "[#18446744073709551615,#123456789012345678901234567890]"},
        LoadCase{"NumberBeyondDouble", "[1e400]", "failed"}, LoadCase{"NumberBelowDouble", "[1e-400]", "[#1e-400]"},
        LoadCase{"SixtyFourLevels", Nested(64), Nested(64)}, LoadCase{"SixtyFiveLevels", Nested(65), "failed"},
        LoadCase{"Empty", "", "failed"}, LoadCase{"OnlyByteOrderMark", "\xEF\xBB\xBF", "failed"},
        LoadCase{"TrailingText", "{} x", "failed"}, LoadCase{"TwoValues", "{}{}", "failed"},
        LoadCase{"Comment", "{/* c */}", "failed"}, LoadCase{"TrailingComma", "[1,]", "failed"},
        LoadCase{"SingleQuotes", "{'a':1}", "failed"}, LoadCase{"NotANumberLiteral", "[NaN]", "failed"},
        LoadCase{"LeadingZero", "[01]", "failed"}, LoadCase{"Unterminated", "{\"a\":\"b", "failed"},
        LoadCase{"RawControlInText", "[\"a\x01\"]", "failed"}, LoadCase{"LoneSurrogate", R"(["\ud800"])", "failed"},
        LoadCase{"InvalidUtf8", "[\"\x82\xA0\"]", "failed"},
        LoadCase{"Utf16", std::string("\xFF\xFE{\0}\0", 6), "failed"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(JsonDocument, NumbersHaveTheirValues) {
  const JsonLoadResult result = ParseJson("[1.5, -7, 123456789012345678901234567890, \"7\"]");
  ASSERT_TRUE(result.document);
  const auto& elements = result.document->Elements();
  // The size is asserted first so that indexing into elements cannot run past the array.
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_EQ(elements[0].Number(), 1.5);
  EXPECT_EQ(elements[1].Number(), -7.0);
  // Number() converts the kept text, so a 30-digit integer comes back rounded to the nearest
  // double, 1.2345678901234568e29.
  EXPECT_EQ(elements[2].Number(), 1.2345678901234568e29);
  // A string element gives nullopt even when its text would parse as a number.
  EXPECT_EQ(elements[3].Number(), std::nullopt);
}

// A number beyond the range of a double fails the document, and the report names it.
TEST(JsonDocument, ReportsANumberBeyondADouble) {
  // 2e308 lies above the largest finite double, about 1.8e308, so the whole document fails instead
  // of holding an infinity.
  const JsonLoadResult result = ParseJson("{\"size\": 2e308}");
  ASSERT_FALSE(result.document);
  EXPECT_EQ(result.error.line, 1);
  // The reason must quote the number as it was written; streaming the reason shows the actual
  // message when the check fails.
  EXPECT_NE(result.error.reason.find("2e308"), std::string::npos) << result.error.reason;
}

TEST(JsonDocument, MembersAreFoundByName) {
  // "a" appears three times: twice at the top level, once inside "o". Lookup gives the last
  // top-level one, "last", which shows that nested members are not searched.
  const JsonLoadResult result = ParseJson(R"({"a":"first","n":1,"a":"last","o":{"a":"inner"}})");
  ASSERT_TRUE(result.document);
  const JsonValue& root = *result.document;
  EXPECT_EQ(root.MemberString("a"), "last");
  // MemberString gives "" both for a member that is not a string ("n" is 1) and for a missing
  // name, so "" alone cannot tell these apart.
  EXPECT_EQ(root.MemberString("n"), "");
  EXPECT_EQ(root.MemberString("missing"), "");
  // This is asserted before the next line dereferences the result.
  ASSERT_NE(root.Member("o"), nullptr);
  EXPECT_EQ(root.Member("o")->MemberString("a"), "inner");
  // Names are matched case by case, so "A" does not find "a".
  EXPECT_EQ(root.Member("A"), nullptr);
  // An array or a text has no members.
  EXPECT_EQ(ParseJson(R"([{"a":1}])").document->Member("a"), nullptr);
  // A document whose root is a string gives "" here, the same as an object without the member.
  EXPECT_EQ(ParseJson(R"("a")").document->MemberString("a"), "");
}

// A report names the line and the column where the reader stopped and shows that line.
TEST(JsonDocument, ReportsWhereTheDocumentBroke) {
  // The literal on the third line, tru, is cut short, and the next thing the reader meets is a
  // line break.
  const JsonLoadResult result = ParseJson("{\n  \"a\": 1,\n  \"b\": tru\n}");
  ASSERT_FALSE(result.document);
  // Only a lower bound is required; the exact number of a syntax failure is left open, while the
  // limit tests expect kJsonLimitError.
  EXPECT_GT(result.error.code, 100);
  EXPECT_EQ(result.error.line, 3);
  // The reader stops at the line break after "tru".
  EXPECT_EQ(result.error.column, 11);
  // srcText holds the whole failing line without its line break.
  EXPECT_EQ(result.error.srcText, "  \"b\": tru");
  EXPECT_NE(result.error.reason.find("invalid literal"), std::string::npos) << result.error.reason;
  // The reason must not carry the text "json.exception", only the reader's own wording.
  EXPECT_EQ(result.error.reason.find("json.exception"), std::string::npos) << result.error.reason;
}

TEST(JsonDocument, ReportsTheBracketThatNestsTooDeep) {
  const std::string bytes = "{\"a\": \"[[[[\",\n \"b\": " + Nested(70) + "}";
  const JsonLoadResult result = ParseJson(bytes);
  ASSERT_FALSE(result.document);
  // Too deep nesting is reported with the limit code, not a syntax code.
  EXPECT_EQ(result.error.code, kJsonLimitError);
  EXPECT_EQ(result.error.line, 2);
  // The object is the first level, so the 64th bracket opens the 65th.
  EXPECT_EQ(result.error.column, 7 + 63);
  // The reason must quote the depth limit.
  EXPECT_NE(result.error.reason.find("64"), std::string::npos) << result.error.reason;
}

TEST(JsonDocument, RefusesMoreValuesThanTheLimit) {
  JsonLimits limits;
  // Every value counts, containers included; member names do not.
  limits.maxValues = 5;
  // Outer array, 1, inner array, 2 and 3 make exactly 5 values, so this loads; the next line adds
  // a sixth value.
  EXPECT_EQ(Loaded("[1,[2],3]", limits), "[#1,[#2],#3]");
  EXPECT_EQ(Loaded("[1,[2],3,4]", limits), "failed");
  // Outer object, inner object, 1, 2 and null make 5 values. The four names add nothing, and "e":0
  // on the next line makes 6.
  EXPECT_EQ(Loaded(R"({"a":{"b":1},"c":2,"d":null})", limits), "{a:{b:#1},c:#2,d:null}");
  EXPECT_EQ(Loaded(R"({"a":{"b":1},"c":2,"d":null,"e":0})", limits), "failed");
  const JsonLoadResult result = ParseJson("[1,2,3,4,5]", limits);
  // [1,2,3,4,5] is six values counting the array, and exceeding the count gives the same code as
  // exceeding the depth.
  EXPECT_EQ(result.error.code, kJsonLimitError);
}

struct SniffCase {
  const char* name;
  std::string bytes;
  // The result StartsLikeJsonObject is expected to give.
  bool object;
};

class JsonSniff : public ::testing::TestWithParam<SniffCase> {};

TEST_P(JsonSniff, TellsAJsonObjectByItsFirstByte) {
  // The cases require that only a complete UTF-8 byte order mark and space, CR, LF and tab are
  // skipped before looking for "{". A form feed or half a mark stops the search, and empty or
  // all-whitespace input gives false.
  EXPECT_EQ(StartsLikeJsonObject(GetParam().bytes), GetParam().object);
}

INSTANTIATE_TEST_SUITE_P(Documents, JsonSniff,
                         ::testing::Values(SniffCase{"Object", "{\"version\":1}", true},
                                           SniffCase{"AfterWhitespace", " \r\n\t{", true},
                                           SniffCase{"AfterByteOrderMark", "\xEF\xBB\xBF\n{", true},
                                           SniffCase{"Array", "[{}]", false}, SniffCase{"Xml", "<?xml?><rss/>", false},
                                           SniffCase{"XmlAfterByteOrderMark", "\xEF\xBB\xBF<rss/>", false},
                                           SniffCase{"Empty", "", false}, SniffCase{"OnlyWhitespace", "  \n", false},
                                           SniffCase{"OtherWhitespace", "\f{", false},
                                           SniffCase{"HalfAByteOrderMark", "\xEF\xBB{", false}),
                         [](const ::testing::TestParamInfo<SniffCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
