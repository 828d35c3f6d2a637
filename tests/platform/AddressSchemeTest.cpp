// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/AddressScheme.h"

namespace platform {
namespace {

// One address and what the three readers should make of it; the data cases show that only pictures
// other than SVG escape the script flag, and that a leading "/" or "\\" counts as local without a
// scheme.
struct SchemeCase {
  const char* name;
  std::string address;
  // Expected scheme, always lower case ("JaVaScRiPt:" gives "javascript"), or empty where the text
  // before the colon is not a scheme.
  const char* scheme;
  bool script;
  bool local;
};

class AddressSchemeCases : public ::testing::TestWithParam<SchemeCase> {};

// All three readers see the same address, so a case like ScriptWithTabsAndBreaks pins that tabs
// and line breaks inside the scheme are skipped both when naming it and when flagging it as
// script.
TEST_P(AddressSchemeCases, ReadsTheSchemeAsABrowserDoes) {
  const SchemeCase& c = GetParam();
  EXPECT_EQ(AddressScheme(c.address), c.scheme);
  EXPECT_EQ(IsScriptAddress(c.address), c.script);
  EXPECT_EQ(IsLocalFileReference(c.address), c.local);
}

// The lambda turns each case's name into its test name, so gtest needs every name to be unique and
// made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressSchemeCases,
    ::testing::Values(SchemeCase{"Web", "https://example.com/a", "https", false, false},
                      SchemeCase{"Script", "javascript:alert(1)", "javascript", true, false},
                      SchemeCase{"ScriptInCapitals", "JaVaScRiPt:alert(1)", "javascript", true, false},
                      SchemeCase{"ScriptBehindBlanks", " \x01\x1f javascript:x", "javascript", true, false},
                      SchemeCase{"ScriptWithTabsAndBreaks", "java\tscr\r\nipt:x", "javascript", true, false},
                      SchemeCase{"VbScript", "vbscript:msgbox", "vbscript", true, false},
                      SchemeCase{"DataPage", "data:text/html,<script>x</script>", "data", true, false},
                      SchemeCase{"DataWithoutType", "data:,hello", "data", true, false},
                      SchemeCase{"DataPicture", "data:image/png;base64,AAAA", "data", false, false},
                      SchemeCase{"DataPictureInCapitals", "DATA: IMAGE/GIF;base64,AAAA", "data", false, false},
                      SchemeCase{"DataSvg", "data:image/svg+xml,<svg onload=x>", "data", true, false},
                      SchemeCase{"File", "file:///etc/passwd", "file", false, true},
                      SchemeCase{"FileInCapitalsWithTab", "\tFI\tLE:///etc", "file", false, true},
                      SchemeCase{"AbsolutePath", "/etc/passwd", "", false, true},
                      SchemeCase{"BackslashPath", "\\\\server\\share", "", false, true},
                      SchemeCase{"Relative", "page.html", "", false, false},
                      SchemeCase{"ColonAfterPath", "a/b:c", "", false, false},
                      // "ポ" ends in "|", "表" in "\": Japanese text is no scheme and no path.
                      SchemeCase{"Japanese", "\x83\x7c\x95\x5c:x", "", false, false},
                      SchemeCase{"Empty", "", "", false, false}),
    [](const ::testing::TestParamInfo<SchemeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
