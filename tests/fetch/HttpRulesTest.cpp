// SPDX-License-Identifier: MIT
// The request rules that need no network: header block, Base64, Last-Modified capture,
// proxy address and settings.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fetch/HttpSettings.h"
#include "fetch/ProxySettings.h"
#include "fetch/private/HttpExchange.h"
#include "fetch/private/HttpRules.h"
#include "settings/Settings.h"
#include "text/Literal.h"

namespace fetch {
namespace {

using text::J;

TEST(HttpRulesTest, EncodeBase64) {
  std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"user:pass", "dXNlcjpwYXNz"},
      {std::string("\xff\xfe\x00", 3), "//4A"},  // bytes above 0x7F and NUL are data like any other
      {J("太郎:ﾊﾟｽ"), "kb6YWTrK370="},           // code page 932 bytes, as they are stored
  };
  // No line breaks, however long the text.
  std::string longEncoded;
  for (int i = 0; i < 33; ++i) longEncoded += "YWFh";
  cases.emplace_back(std::string(100, 'a'), longEncoded + "YQ==");
  for (const auto& [plain, encoded] : cases) EXPECT_EQ(EncodeBase64(plain), encoded) << plain;
}

TEST(HttpRulesTest, BuildRequestHeaders) {
  constexpr char kDate[] = "Sat, 01 Jan 2000 00:00:00 GMT";
  // Nothing of ours at all without a date and credentials.
  EXPECT_EQ(BuildRequestHeaders("", ""), "");
  EXPECT_EQ(BuildRequestHeaders(kDate, ""), "Accept:*/*\r\nIf-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT\r\n");
  // The authorization line has no line break after it.
  EXPECT_EQ(BuildRequestHeaders("", "user:pass"), "Accept:*/*\r\nAuthorization: Basic dXNlcjpwYXNz");
  EXPECT_EQ(BuildRequestHeaders(kDate, "user:pass"),
            "Accept:*/*\r\nIf-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT\r\nAuthorization: Basic dXNlcjpwYXNz");
}

TEST(HttpRulesTest, BuildRequestHeadersWithAnEntityTag) {
  constexpr char kDate[] = "Sat, 01 Jan 2000 00:00:00 GMT";
  // The tag goes back exactly as it came, a weak one included, after the date.
  EXPECT_EQ(BuildRequestHeaders("", "", "\"v1\""), "Accept:*/*\r\nIf-None-Match: \"v1\"\r\n");
  EXPECT_EQ(BuildRequestHeaders(kDate, "user:pass", "W/\"v1\""),
            "Accept:*/*\r\nIf-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT\r\nIf-None-Match: W/\"v1\"\r\n"
            "Authorization: Basic dXNlcjpwYXNz");
  // Without a tag the block is what it always was.
  EXPECT_EQ(BuildRequestHeaders(kDate, "user:pass", ""), BuildRequestHeaders(kDate, "user:pass"));
}

TEST(HttpRulesTest, StoredValuesNeverMakeHeaderLinesOfTheirOwn) {
  // A line break pair inside a damaged stored value would otherwise start a new line.
  EXPECT_EQ(HeaderLines(BuildRequestHeaders("D\r\nX-Evil: 1", "", "\"a\"\r\nX-Evil: 2\r\n")),
            (std::vector<std::string>{"Accept:*/*", "If-Modified-Since: DX-Evil: 1", "If-None-Match: \"a\"X-Evil: 2"}));
  EXPECT_EQ(BuildRequestHeaders("", "", "\r\n\n"), "Accept:*/*\r\nIf-None-Match: \r\n");
}

TEST(HttpRulesTest, HeaderLinesSplitTheBlockAndNeverMakeExtraLines) {
  EXPECT_EQ(HeaderLines(""), std::vector<std::string>{});
  EXPECT_EQ(HeaderLines(BuildRequestHeaders("D", "u:p")),
            (std::vector<std::string>{"Accept:*/*", "If-Modified-Since: D", "Authorization: Basic dTpw"}));
  // A damaged stored date cannot smuggle in a header line of its own.
  EXPECT_EQ(HeaderLines(BuildRequestHeaders("D\nX-Evil: 1\r", "")),
            (std::vector<std::string>{"Accept:*/*", "If-Modified-Since: DX-Evil: 1"}));
}

TEST(HttpRulesTest, ExtractLastModified) {
  const std::string date = "Sat, 01 Jan 2000 00:00:00 GMT";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"HTTP/1.1 200 OK\r\nLast-Modified: " + date + "\r\n\r\n", date},
      {"HTTP/1.1 200 OK\r\nlast-modified: " + date + "\r\n\r\n", date},  // any case
      {"HTTP/2 200\nLAST-MODIFIED:" + date + "\n\n", date},              // bare line feeds, no blank
      {"HTTP/1.1 200 OK\r\nLast-Modified:\r\n\r\n", ""},                 // the name and nothing after it
      {"HTTP/1.1 200 OK\r\nLast-Modified: \t" + J("\u3000") + date + " " + J("\u3000") + "\r\n", date},
      {"HTTP/1.1 200 OK\r\nLast-Modified: first\r\nLast-Modified: second\r\n", "first"},
      {"HTTP/1.1 200 OK\r\nX-Last-Modified: no\r\nLast-Modified : no\r\n\r\n", ""},
      {"HTTP/1.1 200 OK\r\nDate: " + date + "\r\n\r\n", ""},
      {"", ""},
      // A block far past 1 KB is searched to its end.
      {"HTTP/1.1 200 OK\r\nX-Padding: " + std::string(4000, 'p') + "\r\nLast-Modified: " + date + "\r\n\r\n", date},
  };
  for (const auto& [headers, expected] : cases) EXPECT_EQ(ExtractLastModified(headers), expected) << headers;
}

ProxySettings Named(bool addUrl, std::string user = "user", std::string password = "pw") {
  ProxySettings proxy;
  proxy.ProxyMode = 2;
  proxy.ProxyServer = "proxy.example.jp";
  proxy.ProxyPort = 3128;
  proxy.ProxyUser = std::move(user);
  proxy.ProxyPassword = std::move(password);
  proxy.ProxyAddUrl = addUrl;
  return proxy;
}

TEST(HttpRulesTest, ProxyRequestUrl) {
  const std::string url = "http://feeds.example.jp/rss?a=1";
  EXPECT_EQ(ProxyRequestUrl(url, Named(true)), "http://user:pw@feeds.example.jp/rss?a=1");
  EXPECT_EQ(ProxyRequestUrl("https://h/", Named(true, "user", "")), "https://user:@h/");
  EXPECT_EQ(ProxyRequestUrl("feeds/rss.xml", Named(true)), "feeds/rss.xml");  // no "://"
  EXPECT_EQ(ProxyRequestUrl(url, Named(false)), url);
  EXPECT_EQ(ProxyRequestUrl(url, Named(true, "", "pw")), url);
  // Characters that would end the user part early are escaped.
  EXPECT_EQ(ProxyRequestUrl(url, Named(true, "me@corp", "a:b/c%")),
            "http://me%40corp:a%3Ab%2Fc%25@feeds.example.jp/rss?a=1");
  // Any mode other than 0 and 1 is the named proxy; those two never touch the address.
  ProxySettings other = Named(true);
  other.ProxyMode = 7;
  EXPECT_EQ(ProxyRequestUrl(url, other), "http://user:pw@feeds.example.jp/rss?a=1");
  for (const int mode : {0, 1}) {
    other.ProxyMode = mode;
    EXPECT_EQ(ProxyRequestUrl(url, other), url) << mode;
  }
}

TEST(HttpRulesTest, TransportProxyHandsCredentialsOnlyToANamedProxyWithoutAddUrl) {
  const platform::HttpProxy options = TransportProxy(Named(false));
  EXPECT_EQ(options.kind, platform::ProxyKind::kNamed);
  EXPECT_EQ(options.server, "proxy.example.jp");
  EXPECT_EQ(options.port, 3128);
  EXPECT_EQ(options.user, "user");
  EXPECT_EQ(options.password, "pw");
  EXPECT_EQ(TransportProxy(Named(true)).user, "");  // they travel in the address instead
  ProxySettings other = Named(false);
  other.ProxyMode = 0;
  EXPECT_EQ(TransportProxy(other).kind, platform::ProxyKind::kDirect);
  EXPECT_EQ(TransportProxy(other).user, "");
  other.ProxyMode = 1;
  EXPECT_EQ(TransportProxy(other).kind, platform::ProxyKind::kSystem);
  EXPECT_EQ(TransportProxy(other).user, "");
}

TEST(HttpRulesTest, SettingsGiveAgentProxyAndTimeOuts) {
  EXPECT_EQ(UserAgentText(AgentKind::kMain), "Plover [w] (https://plover.example.org/)");
  EXPECT_EQ(UserAgentText(AgentKind::kWorker), "Plover [t] (https://plover.example.org/)");
  EXPECT_EQ(HttpTimeoutMs(20), 20000);
  EXPECT_EQ(HttpTimeoutMs(0), 60000);
  EXPECT_EQ(HttpTimeoutMs(-3), 60000);

  settings::Settings stored;
  stored.InternetPreConfig = 2;
  stored.ProxyServer = "proxy.example.jp";
  stored.ProxyPort = 3128;
  stored.ProxySetting = {"user", "pw"};
  stored.ProxyAddUrl = true;
  stored.HTTPTimeout = 0;
  const HttpSettings http = HttpSettings::FromSettings(stored, AgentKind::kWorker);
  EXPECT_EQ(http.UserAgent, UserAgentText(AgentKind::kWorker));
  EXPECT_EQ(http.ConnectTimeoutMs, 60000);
  EXPECT_EQ(http.ReceiveTimeoutMs, 60000);
  EXPECT_EQ(http.TotalTimeoutMs, 300000);
  EXPECT_EQ(http.MaxBodyBytes, 64u * 1024 * 1024);
  EXPECT_EQ(http.Proxy.ProxyMode, 2);
  EXPECT_EQ(http.Proxy.ProxyServer, "proxy.example.jp");
  EXPECT_EQ(http.Proxy.ProxyPort, 3128);
  EXPECT_EQ(http.Proxy.ProxyUser, "user");
  EXPECT_EQ(http.Proxy.ProxyPassword, "pw");
  EXPECT_TRUE(http.Proxy.ProxyAddUrl);
}

// The whole fetch has a limit of its own; no setting makes it endless.
TEST(HttpRulesTest, TheTotalTimeLimitComesFromItsSetting) {
  EXPECT_EQ(HttpTotalTimeoutMs(120), 120000);
  EXPECT_EQ(HttpTotalTimeoutMs(1), 1000);
  EXPECT_EQ(HttpTotalTimeoutMs(0), 300000);
  EXPECT_EQ(HttpTotalTimeoutMs(-1), 300000);
  settings::Settings stored;
  EXPECT_EQ(stored.HTTPTotalTimeout, 300);
  stored.HTTPTotalTimeout = 45;
  EXPECT_EQ(HttpSettings::FromSettings(stored, AgentKind::kMain).TotalTimeoutMs, 45000);
  EXPECT_EQ(
      MakeHttpRequest(HttpSettings::FromSettings(stored, AgentKind::kMain), "http://example.jp/", "").totalTimeoutMs,
      45000);
}

// What a report says under its message, from the answer and the limits of the request.
struct CauseCase {
  const char* name;
  platform::HttpOutcome outcome;
  int status;
  platform::HttpLimit limit;
  std::string error;  // the library's words
  std::string cause;
};

void PrintTo(const CauseCase& test, std::ostream* out) {
  *out << test.name;
}

class FailureCauses : public testing::TestWithParam<CauseCase> {};

TEST_P(FailureCauses, SayWhatHappened) {
  const CauseCase& test = GetParam();
  HttpSettings settings;
  settings.ReceiveTimeoutMs = 20000;
  settings.TotalTimeoutMs = 300000;
  platform::HttpResponse response;
  response.outcome = test.outcome;
  response.status = test.status;
  response.limit = test.limit;
  response.error = test.error;
  EXPECT_EQ(FailureCause(response, settings), test.cause);
  EXPECT_EQ(InterpretResponse(response, formats::FetchRequest{}, settings).cause, test.cause);
}

using platform::HttpLimit;
using platform::HttpOutcome;

INSTANTIATE_TEST_SUITE_P(
    Answers, FailureCauses,
    testing::Values(
        CauseCase{"NotFound", HttpOutcome::kCompleted, 404, HttpLimit::kNone, "", "404 Not Found"},
        CauseCase{"Gone", HttpOutcome::kCompleted, 410, HttpLimit::kNone, "", "410 Gone"},
        CauseCase{"ServerError", HttpOutcome::kCompleted, 500, HttpLimit::kNone, "", "500 Internal Server Error"},
        CauseCase{"Unauthorized", HttpOutcome::kCompleted, 401, HttpLimit::kNone, "", "401 Unauthorized"},
        CauseCase{"SeeOther", HttpOutcome::kCompleted, 303, HttpLimit::kNone, "", "303 See Other"},
        CauseCase{"UnknownStatus", HttpOutcome::kCompleted, 599, HttpLimit::kNone, "", "HTTP 599"},
        CauseCase{"BodyOverTheCeiling", HttpOutcome::kTooLarge, 200, HttpLimit::kSize, "",
                  "size limit 64 MiB exceeded"},
        CauseCase{"RedirectWithoutEnd", HttpOutcome::kFailed, 0, HttpLimit::kRedirects, "too many redirects",
                  "too many redirects"},
        CauseCase{"SilentServer", HttpOutcome::kTimedOut, 0, HttpLimit::kReceiveTimeout, "", "no data for 20 s"},
        CauseCase{"TricklingServer", HttpOutcome::kTimedOut, 200, HttpLimit::kTotalTimeout, "",
                  "time limit 300 s exceeded"},
        CauseCase{"NoConnection", HttpOutcome::kFailed, 0, HttpLimit::kNone, "Couldn't connect to server",
                  "Couldn't connect to server"},
        CauseCase{"BrokenOffBody", HttpOutcome::kFailed, 200, HttpLimit::kNone, "transfer closed", "transfer closed"},
        CauseCase{"Aborted", HttpOutcome::kAborted, 0, HttpLimit::kNone, "aborted", ""},
        CauseCase{"Document", HttpOutcome::kCompleted, 200, HttpLimit::kNone, "", ""},
        CauseCase{"NotModified", HttpOutcome::kCompleted, 304, HttpLimit::kNone, "", ""}),
    [](const testing::TestParamInfo<CauseCase>& info) { return info.param.name; });

TEST(HttpRulesTest, StatusCausesNameTheStatusAndItsMeaning) {
  EXPECT_EQ(StatusCause(404), "404 Not Found");
  EXPECT_EQ(StatusCause(502), "502 Bad Gateway");
  EXPECT_EQ(StatusCause(429), "429 Too Many Requests");
  EXPECT_EQ(StatusCause(0), "HTTP 0");
  EXPECT_EQ(TooManyRedirectsCause(), "too many redirects");
  EXPECT_EQ(SilenceCause(1500), "no data for 1500 ms");
  EXPECT_EQ(DeadlineCause(1000), "time limit 1 s exceeded");
  EXPECT_EQ(GivenUpCause(60000), "no answer within 60 s");
}

}  // namespace
}  // namespace fetch
