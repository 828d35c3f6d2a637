// SPDX-License-Identifier: MIT
// What an answer's header block says about the next request: entity tags, HTTP dates,
// Cache-Control freshness and Retry-After.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fetch/ResponseHeaders.h"

namespace fetch {
namespace {

// 1994-11-06 08:49:37 UTC, a date every HTTP date form can write.
constexpr int64_t kExampleDate = 784111777;

// Builds a whole header block around the given fields: the status line first, then the fields as
// passed, each already ending in its own CRLF, then the empty line that closes the block.
std::string Block(const std::string& fields) {
  return "HTTP/1.1 200 OK\r\n" + fields + "\r\n";
}

// One ETag case: `name` becomes the test's name, `headers` is the whole block handed to
// ExtractETag, and `expected` is the exact text wanted back, where an empty string means no tag is
// kept.
struct TextCase {
  const char* name;
  std::string headers;
  std::string expected;
};

class ETagForms : public testing::TestWithParam<TextCase> {};

TEST_P(ETagForms, AreKeptExactlyOrNotAtAll) {
  EXPECT_EQ(ExtractETag(GetParam().headers), GetParam().expected);
}

// The cases keep the tag byte for byte, weak prefix and quotes included, and reject it whole
// rather than trim it. A name spelt otherwise ("X-ETag", "ETag :" with a blank before the colon)
// or a tag in the status line does not count. 1024 bytes of tag are kept and 1025 give nothing, so
// the limit lies exactly at 1024.
INSTANTIATE_TEST_SUITE_P(
    ResponseHeaders, ETagForms,
    testing::Values(TextCase{"Strong", Block("ETag: \"abc123\"\r\n"), "\"abc123\""},
                    TextCase{"Weak", Block("ETag: W/\"5f3a-17c\"\r\n"), "W/\"5f3a-17c\""},
                    TextCase{"AnyCaseOfTheName", Block("etag:\t\"x\"  \r\n"), "\"x\""},
                    TextCase{"BareLineFeeds", "HTTP/2 200\netag: \"y\"\n\n", "\"y\""},
                    // Servers that leave out the quotes get their own text back.
                    TextCase{"Unquoted", Block("ETag: 12ab-34cd\r\n"), "12ab-34cd"},
                    TextCase{"InnerBlankKept", Block("ETag: \"a b\"\r\n"), "\"a b\""},
                    TextCase{"FirstOfTwo", Block("ETag: \"one\"\r\nETag: \"two\"\r\n"), "\"one\""},
                    TextCase{"None", Block("Last-Modified: x\r\n"), ""}, TextCase{"Empty", Block("ETag:\r\n"), ""},
                    TextCase{"OtherNames", Block("X-ETag: \"a\"\r\nETag : \"b\"\r\nETags: \"c\"\r\n"), ""},
                    TextCase{"NotInTheStatusLine", "HTTP/1.1 200 ETag: \"a\"\r\n\r\n", ""},
                    // Bytes that are no printable ASCII could not be sent back as they came.
                    TextCase{"HighBytes", Block("ETag: \"\xe3\x81\x82\"\r\n"), ""},
                    TextCase{"ControlByte", Block(std::string("ETag: \"a\x01\"\r\n")), ""},
                    TextCase{"LongestKept", Block("ETag: " + std::string(1024, 'e') + "\r\n"), std::string(1024, 'e')},
                    TextCase{"TooLong", Block("ETag: " + std::string(1025, 'e') + "\r\n"), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// `expected` holds seconds since 1970 in UTC, or nullopt where the text must be refused.
struct DateCase {
  const char* name;
  std::string text;
  std::optional<int64_t> expected;
};

class HttpDates : public testing::TestWithParam<DateCase> {};

// The text is streamed with the failure so a broken case shows its input and not only its name.
TEST_P(HttpDates, ReadTheThreeFormsAndNothingElse) {
  EXPECT_EQ(ParseHttpDate(GetParam().text), GetParam().expected) << GetParam().text;
}

// All three forms of the same instant give kExampleDate. The two-digit year of the RFC 850 form
// "24" is read as 2024, giving 1709251200 for 2024-03-01. Second 60 of 2016-12-31 23:59 gives
// 1483228800, the following midnight. A 29 February of a year that is not a leap year, any zone
// but GMT, a missing day name, a three-digit day and anything after the zone are refused.
INSTANTIATE_TEST_SUITE_P(ResponseHeaders, HttpDates,
                         testing::Values(DateCase{"ImfFixdate", "Sun, 06 Nov 1994 08:49:37 GMT", kExampleDate},
                                         DateCase{"Rfc850", "Sunday, 06-Nov-94 08:49:37 GMT", kExampleDate},
                                         DateCase{"Asctime", "Sun Nov  6 08:49:37 1994", kExampleDate},
                                         DateCase{"AnyCase", "sun, 06 nov 1994 08:49:37 gmt", kExampleDate},
                                         DateCase{"BlanksAround", "  Sun, 06 Nov 1994 08:49:37 GMT ", kExampleDate},
                                         DateCase{"Epoch", "Thu, 01 Jan 1970 00:00:00 GMT", 0},
                                         DateCase{"LeapDay", "Thu, 29 Feb 2024 12:00:00 GMT", 1709208000},
                                         DateCase{"Rfc850This century", "Friday, 01-Mar-24 00:00:00 GMT", 1709251200},
                                         DateCase{"LeapSecond", "Sat, 31 Dec 2016 23:59:60 GMT", 1483228800},
                                         DateCase{"NoLeapDay", "Tue, 29 Feb 2023 12:00:00 GMT", std::nullopt},
                                         DateCase{"OtherZone", "Sun, 06 Nov 1994 08:49:37 +0900", std::nullopt},
                                         DateCase{"NoZone", "Sun, 06 Nov 1994 08:49:37", std::nullopt},
                                         DateCase{"NoDayName", "06 Nov 1994 08:49:37 GMT", std::nullopt},
                                         DateCase{"UnknownDayName", "Funday, 06 Nov 1994 08:49:37 GMT", std::nullopt},
                                         DateCase{"UnknownMonth", "Sun, 06 Nox 1994 08:49:37 GMT", std::nullopt},
                                         DateCase{"HourOutOfRange", "Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
                                         DateCase{"ShortTime", "Sun, 06 Nov 1994 08:49 GMT", std::nullopt},
                                         DateCase{"ThreeDigitDay", "Sun, 006 Nov 1994 08:49:37 GMT", std::nullopt},
                                         DateCase{"TrailingJunk", "Sun, 06 Nov 1994 08:49:37 GMT x", std::nullopt},
                                         DateCase{"Number", "120", std::nullopt}, DateCase{"Empty", "", std::nullopt}),
                         [](const auto& info) {
                           // Test names may hold no blanks, so they are taken out here.
                           // "Rfc850This century" runs as "Rfc850Thiscentury"; without this line
                           // the suite would not register.
                           std::string name = info.param.name;
                           std::erase(name, ' ');
                           return name;
                         });

// `expected` is the freshness in seconds; 0 stands both for "no max-age" and for "not fresh".
struct SecondsCase {
  const char* name;
  std::string fields;
  int64_t expected;
};

class CacheControlForms : public testing::TestWithParam<SecondsCase> {};

TEST_P(CacheControlForms, GiveTheFreshTime) {
  EXPECT_EQ(FreshSeconds(Block(GetParam().fields)), GetParam().expected);
}

// The first max-age wins even when it is unreadable, so "x, max-age=60" gives 0. A comma inside
// quotes splits nothing. Age is subtracted and the result floored at 0: 600 − 100 = 500, and 600 −
// 900 gives 0. An unreadable Age is ignored. Values too large, even past 64 bits, are cut to
// kMaxFreshSeconds. A no-cache or no-store on any line, and s-maxage alone, give 0.
INSTANTIATE_TEST_SUITE_P(
    ResponseHeaders, CacheControlForms,
    testing::Values(SecondsCase{"MaxAge", "Cache-Control: max-age=3600\r\n", 3600},
                    SecondsCase{"AmongOthers", "Cache-Control: public, max-age=600, must-revalidate\r\n", 600},
                    SecondsCase{"AnyCase", "cache-control: MAX-AGE=60\r\n", 60},
                    SecondsCase{"Quoted", "Cache-Control: max-age=\"120\"\r\n", 120},
                    SecondsCase{"OverTwoLines", "Cache-Control: public\r\nCache-Control: max-age=90\r\n", 90},
                    SecondsCase{"FirstOccurrence", "Cache-Control: max-age=30, max-age=9000\r\n", 30},
                    SecondsCase{"QuotedComma", "Cache-Control: private=\"a, max-age=5\", max-age=70\r\n", 70},
                    SecondsCase{"LessAge", "Cache-Control: max-age=600\r\nAge: 100\r\n", 500},
                    SecondsCase{"OlderThanMaxAge", "Cache-Control: max-age=600\r\nAge: 900\r\n", 0},
                    SecondsCase{"CappedAtADay", "Cache-Control: max-age=31536000\r\n", kMaxFreshSeconds},
                    SecondsCase{"HugeNumber", "Cache-Control: max-age=99999999999999999999999\r\n", kMaxFreshSeconds},
                    SecondsCase{"Zero", "Cache-Control: max-age=0\r\n", 0},
                    SecondsCase{"NoCache", "Cache-Control: no-cache, max-age=600\r\n", 0},
                    SecondsCase{"NoCacheOnAnotherLine", "Cache-Control: max-age=600\r\nCache-Control: no-cache\r\n", 0},
                    SecondsCase{"NoStore", "Cache-Control: no-store, max-age=600\r\n", 0},
                    SecondsCase{"SharedCachesOnly", "Cache-Control: s-maxage=600\r\n", 0},
                    SecondsCase{"Signed", "Cache-Control: max-age=-5\r\n", 0},
                    SecondsCase{"Fraction", "Cache-Control: max-age=1.5\r\n", 0},
                    SecondsCase{"Junk", "Cache-Control: max-age=soon\r\n", 0},
                    SecondsCase{"JunkFirstWins", "Cache-Control: max-age=x, max-age=60\r\n", 0},
                    SecondsCase{"NoValue", "Cache-Control: max-age\r\n", 0},
                    SecondsCase{"BadAgeIgnored", "Cache-Control: max-age=60\r\nAge: old\r\n", 60},
                    SecondsCase{"None", "Expires: Sun, 06 Nov 1994 08:49:37 GMT\r\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// `expected` is nullopt for a value that cannot be used and 0 for a date already past; the two are
// kept apart.
struct RetryCase {
  const char* name;
  std::string fields;
  std::optional<int64_t> expected;
};

class RetryAfterForms : public testing::TestWithParam<RetryCase> {};

// The clock of the client stands at the example date.
TEST_P(RetryAfterForms, GiveTheWait) {
  // The second argument is the client's clock, here kExampleDate, against which a date with no
  // server Date header is measured.
  EXPECT_EQ(RetryAfterSeconds(Block(GetParam().fields), kExampleDate), GetParam().expected);
}

// A date is measured against the client's clock: 09:49:37 − 08:49:37 = 3600, and the asctime form
// 08:59:37 gives 600. When the server sends a readable Date, its own clock counts instead:
// 10:05:00 − 10:00:00 = 300. An unreadable Date falls back to the client's clock: 08:50:37 −
// 08:49:37 = 60. A passed date gives 0. Waits past kMaxRetryAfterSeconds are cut to it. Signs,
// fractions, trailing words, lists and an impossible date such as 31 November give nullopt, and
// the first of two fields is taken.
INSTANTIATE_TEST_SUITE_P(
    ResponseHeaders, RetryAfterForms,
    testing::Values(
        RetryCase{"Seconds", "Retry-After: 120\r\n", 120}, RetryCase{"AnyCase", "retry-after:   7 \r\n", 7},
        RetryCase{"Zero", "Retry-After: 0\r\n", 0},
        RetryCase{"CappedAtAWeek", "Retry-After: 86400000\r\n", kMaxRetryAfterSeconds},
        RetryCase{"HugeNumber", "Retry-After: 123456789012345678901234567890\r\n", kMaxRetryAfterSeconds},
        RetryCase{"DateFromNow", "Retry-After: Sun, 06 Nov 1994 09:49:37 GMT\r\n", 3600},
        RetryCase{"AsctimeDate", "Retry-After: Sun Nov  6 08:59:37 1994\r\n", 600},
        // The server's own clock says how far ahead its date lies.
        RetryCase{"DateFromTheServersDate",
                  "Date: Sun, 06 Nov 1994 10:00:00 GMT\r\nRetry-After: Sun, 06 Nov 1994 10:05:00 GMT\r\n", 300},
        RetryCase{"UnreadableServerDate", "Date: yesterday\r\nRetry-After: Sun, 06 Nov 1994 08:50:37 GMT\r\n", 60},
        RetryCase{"DatePassed", "Retry-After: Sat, 05 Nov 1994 08:49:37 GMT\r\n", 0},
        RetryCase{"DateFarAhead", "Retry-After: Fri, 31 Dec 9999 23:59:59 GMT\r\n", kMaxRetryAfterSeconds},
        RetryCase{"FirstOfTwo", "Retry-After: 30\r\nRetry-After: 90\r\n", 30},
        RetryCase{"Signed", "Retry-After: -30\r\n", std::nullopt},
        RetryCase{"Plus", "Retry-After: +30\r\n", std::nullopt},
        RetryCase{"Fraction", "Retry-After: 1.5\r\n", std::nullopt},
        RetryCase{"TrailingJunk", "Retry-After: 120 seconds\r\n", std::nullopt},
        RetryCase{"List", "Retry-After: 120, 60\r\n", std::nullopt},
        RetryCase{"BadDate", "Retry-After: Sun, 31 Nov 1994 08:49:37 GMT\r\n", std::nullopt},
        RetryCase{"Empty", "Retry-After:\r\n", std::nullopt}, RetryCase{"None", "Date: x\r\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Every line whose name matches in any case is returned in block order with the blanks and tabs
// around its value trimmed. A longer name ("X-Vary") or a blank before the colon does not match.
// An absent name, and an empty block, give an empty list.
TEST(ResponseHeaders, FieldValuesOfEveryLineOfTheName) {
  const std::string block = "HTTP/1.1 200 OK\r\nVary: a\r\nVARY:\tb \r\nX-Vary: c\r\nVary :d\r\n\r\n";
  EXPECT_EQ(HeaderFieldValues(block, "Vary"), (std::vector<std::string_view>{"a", "b"}));
  EXPECT_TRUE(HeaderFieldValues(block, "Age").empty());
  EXPECT_TRUE(HeaderFieldValues("", "Vary").empty());
}

}  // namespace
}  // namespace fetch
