/*
 * Exercises the version check at two levels: direct calls of the parser and the comparison, and
 * whole runs against a TLS server started on localhost by the test. The runs work through static
 * state: the host and options of VersionCheck go in, and the fields of OutdatedSubState, the trace
 * and the state requested through fw::G come out. The server must therefore exist before the host
 * is set, since its port is part of the host name, and both must be in place before run().
 */
#include "menus/VersionCheck.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/Version.h"
#include "menus/MenuHarness.h"
#include "support/TestTlsServer.h"
#include "support/TraceCapture.h"

namespace {

// The one instance is built at first use and kept until the process ends, so the certificates and
// the root that signed them match across tests.
testsupport::TestPki& pki() {
  static testsupport::TestPki instance;
  return instance;
}

std::string httpOk(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(VersionCheckParse, VersionBeforeTheSemicolonChangesFromTheDash) {
  struct Case {
    const char* body;
    const char* version;
    const char* changes;
  };
  // The semicolon and the dash are looked up independently, so the two results may overlap:
  // "a-b;c" gives "a-b" and "-b;c". Without a semicolon the version is empty, and without a dash
  // the whole body counts as changes.
  for (const Case& c : {Case{"1.6;- faster charts", "1.6", "- faster charts"}, Case{"1.6 \n;x-y", "1.6 \n", "-y"},
                        Case{"no separators", "", "no separators"}, Case{"", "", ""}, Case{"a-b;c", "a-b", "-b;c"}}) {
    const auto parsed = VersionCheck::parse(c.body);
    EXPECT_EQ(parsed.version, c.version) << c.body;
    EXPECT_EQ(parsed.changes, c.changes) << c.body;
  }
}

TEST(VersionCheckParse, OutdatedIsASubstringTestAgainstTheEngineVersion) {
  testsupport::resetMenuStatics();
  struct Case {
    const char* version;
    bool outdated;
  };
  // The engine is at 1.5.2 here. "5.2" is part of that text and so not outdated, the empty string
  // is part of any text, and outer whitespace is ignored.
  for (const Case& c : {Case{"1.5.2", false}, Case{"1.5", false}, Case{"5.2", false}, Case{"", false},
                        Case{" 1.5.2 \n", false}, Case{"1.5.3", true}, Case{"2.0", true}})
    EXPECT_EQ(VersionCheck::isOutdated(c.version), c.outdated) << c.version;

  Version::nightly = "-nightly";
  EXPECT_FALSE(VersionCheck::isOutdated("1.5.3"));
  Version::nightly = "";
  OutdatedSubState::leftState = true;
  EXPECT_FALSE(VersionCheck::isOutdated("1.5.3"));
  testsupport::resetMenuStatics();
}

class VersionCheckJourney : public testsupport::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // A skip in the base class only returns from that function, so this override has to stop by
    // itself.
    if (IsSkipped()) return;
    start<MainMenuState>();
    VersionCheck::options.trustedRootsPem = pki().caPem;
  }
};

TEST_F(VersionCheckJourney, OutdatedVersionIsRememberedForTheNotice) {
  testsupport::TestTlsServer server(pki().localhostPem, pki().serverKey.pem(), httpOk("1.6 ;- faster charts"));
  VersionCheck::host = "localhost:" + std::to_string(server.port());
  testsupport::TraceCapture trace;
  VersionCheck::run();
  EXPECT_NE(server.lastRequest().find("GET /BrevDev/Brev-Engine/master/version.downloadMe"), std::string::npos);
  // The space before the semicolon is kept, hence the two spaces in the trace text below.
  EXPECT_EQ(OutdatedSubState::needVer, "1.6 ");
  EXPECT_EQ(OutdatedSubState::currChanges, "- faster charts");
  EXPECT_TRUE(trace.contains("outdated lmao! 1.6  != 1.5.2"));
  ASSERT_TRUE(fw::G::requestedState);
  EXPECT_TRUE(std::dynamic_pointer_cast<MainMenuState>(fw::G::requestedState));
}

TEST_F(VersionCheckJourney, UpToDateVersionLeavesTheNoticeAlone) {
  testsupport::TestTlsServer server(pki().localhostPem, pki().serverKey.pem(), httpOk("1.5;- nothing"));
  VersionCheck::host = "localhost:" + std::to_string(server.port());
  VersionCheck::run();
  EXPECT_EQ(OutdatedSubState::needVer, "IDFK LOL");
  EXPECT_TRUE(std::dynamic_pointer_cast<MainMenuState>(fw::G::requestedState));
}

TEST_F(VersionCheckJourney, SelfSignedServerGoesToTheErrorHandler) {
  // Version 9.9 would count as outdated if the body were used, so an untouched needVer shows that
  // it was not.
  testsupport::TestTlsServer server(pki().selfSignedPem, pki().serverKey.pem(), httpOk("9.9;- evil"));
  VersionCheck::host = "localhost:" + std::to_string(server.port());
  testsupport::TraceCapture trace;
  VersionCheck::run();
  EXPECT_EQ(OutdatedSubState::needVer, "IDFK LOL");
  EXPECT_TRUE(trace.contains("error: "));
  EXPECT_TRUE(std::dynamic_pointer_cast<MainMenuState>(fw::G::requestedState));
}

TEST_F(VersionCheckJourney, SilentServerTimesOutIntoTheMainMenu) {
  testsupport::TestTlsServer server(pki().localhostPem, pki().serverKey.pem(), "", /*silent=*/true);
  VersionCheck::host = "localhost:" + std::to_string(server.port());
  VersionCheck::options.timeout = std::chrono::milliseconds(300);
  const auto began = std::chrono::steady_clock::now();
  VersionCheck::run();
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3));
  EXPECT_TRUE(std::dynamic_pointer_cast<MainMenuState>(fw::G::requestedState));
}

TEST_F(VersionCheckJourney, OversizedBodyIsRefused) {
  // The body is 4 + 71680 = 71684 bytes, past the default limit of 65536.
  testsupport::TestTlsServer server(pki().localhostPem, pki().serverKey.pem(),
                                    httpOk("2.0;" + std::string(70 * 1024, '-')));
  VersionCheck::host = "localhost:" + std::to_string(server.port());
  VersionCheck::run();
  EXPECT_EQ(OutdatedSubState::needVer, "IDFK LOL");
}

TEST(VersionCheckDefaults, FiveSecondsAndSixtyFourKibibytes) {
  EXPECT_EQ(platform::https::Options{}.timeout, std::chrono::milliseconds(5000));
  EXPECT_EQ(platform::https::Options{}.maxBodyBytes, 64u * 1024);
}

}  // namespace
