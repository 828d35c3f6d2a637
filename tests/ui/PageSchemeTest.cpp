// SPDX-License-Identifier: MIT
// The program's pages show the program's images, but neither they nor web pages get at
// anything else on the disk through the page scheme.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <functional>
#include <memory>

#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "ui/browser/PageScheme.h"
#include "ui/qt/QtText.h"

namespace ui {
namespace {

// The smallest GIF there is: one transparent pixel.
constexpr unsigned char kPixel[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                    0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                                    0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                    0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

// Each request tried from the page: "ok" when it was answered, "failed" otherwise.
constexpr char kProbe[] =
    "<html><body><img name=flag src='plover://page/system/flag_u.gif'><img name=outside "
    "src='plover://page/system/../secret.txt'><script>"
    "function probe(address){var x=new XMLHttpRequest();try{x.open('GET',address,false);x.send();"
    "return x.status==200?'ok':'failed';}catch(e){return 'failed';}}"
    "</script></body></html>";

// Runs the script and pumps events for up to 10 seconds, waiting for the callback. If it times
// out, the result is an invalid QVariant, which toInt() reads as 0 and toString() as an empty
// string.
QVariant RunScript(QWebEnginePage& page, const QString& script) {
  QVariant result;
  bool done = false;
  page.runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  QElapsedTimer waited;
  waited.start();
  while (!done && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return result;
}

// Connects to loadFinished before setUrl, so a load that finishes quickly is still seen. Waits up
// to 15 seconds and returns the load's success, or false if no finish arrived in time.
bool Load(QWebEnginePage& page, const QUrl& address) {
  bool finished = false;
  bool ok = false;
  QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool success) {
    finished = true;
    ok = success;
  });
  page.setUrl(address);
  QElapsedTimer waited;
  waited.start();
  while (!finished && waited.elapsed() < 15000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return ok;
}

// The gif lies inside the handler's root, dir/system, and secret.txt lies one level above it. The
// handler serves kProbe as the /summary page.
class PageSchemeTest : public testing::Test {
 protected:
  PageSchemeTest() {
    // The byte array is passed with its full size, so its zero bytes are kept.
    testsupport::WriteFile(dir / "system/flag_u.gif",
                           std::string(reinterpret_cast<const char*>(kPixel), sizeof kPixel));
    testsupport::WriteFile(dir / "secret.txt", "secret");
    // The profile is the handler's Qt parent, so the profile deletes it. The raw pointer is used
    // only while the profile lives.
    handler = new PageSchemeHandler(dir.Path() + "system", &profile);
    handler->SetPage(QStringLiteral("/summary"), kProbe);
    profile.installUrlSchemeHandler(kPageScheme, handler);
  }

  // Members are destroyed in reverse order, so the profile, and with it the handler, goes before
  // the folder it reads.
  testsupport::TempDir dir;
  QWebEngineProfile profile;
  PageSchemeHandler* handler = nullptr;
};

TEST_F(PageSchemeTest, TheSummaryShowsSystemImagesButReadsNothingElse) {
  QWebEnginePage page(&profile);
  ASSERT_TRUE(Load(page, QUrl(QStringLiteral("plover://page/summary"))));
  // The image inside system shows its 1-pixel width. The one reached through "../" shows 0 because
  // it was not served.
  EXPECT_EQ(RunScript(page, QStringLiteral("document.images['flag'].naturalWidth")).toInt(), 1);
  EXPECT_EQ(RunScript(page, QStringLiteral("document.images['outside'].naturalWidth")).toInt(), 0);
  // A request from the program's own page to a system image is answered with status 200.
  EXPECT_EQ(RunScript(page, QStringLiteral("probe('plover://page/system/flag_u.gif')")).toString(), "ok");
  // Each of these must fail: a file URL, dot segments percent-encoded in lower and upper case (the
  // second with an encoded slash too), and a host other than "page".
  for (const char* address : {"file:///etc/hostname", "plover://page/system/%2e%2e/secret.txt",
                              "plover://page/system/%2E%2E%2Fsecret.txt", "plover://other/system/flag_u.gif"}) {
    EXPECT_EQ(RunScript(page, QStringLiteral("probe('%1')").arg(QLatin1String(address))).toString(), "failed")
        << address;
  }
}

// Nothing has been given to SetPage, so /summary still loads, but with an empty body.
TEST(PageSchemeStartTest, TheSummaryIsAnEmptyPageUntilTheFirstIsMade) {
  testsupport::TempDir dir;
  QWebEngineProfile profile;
  profile.installUrlSchemeHandler(kPageScheme, new PageSchemeHandler(dir.Path() + "system", &profile));
  QWebEnginePage page(&profile);
  ASSERT_TRUE(Load(page, QUrl(QStringLiteral("plover://page/summary"))));
  EXPECT_EQ(RunScript(page, QStringLiteral("document.body.innerHTML")).toString(), QString());
}

// A page served over HTTP embeds the program's image. It must not load, so its width stays 0.
TEST_F(PageSchemeTest, AWebPageCannotShowOrReadTheProgramsPages) {
  testsupport::LoopbackServer server;
  server.Routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html><body><img name=flag src='plover://page/system/flag_u.gif'></body></html>",
                         "text/html");
  });
  server.Start();
  QWebEnginePage page(&profile);
  ASSERT_TRUE(Load(page, QUrl(QString::fromStdString(server.Url("/")))));
  EXPECT_EQ(RunScript(page, QStringLiteral("document.images['flag'].naturalWidth")).toInt(), 0);
}

}  // namespace
}  // namespace ui
