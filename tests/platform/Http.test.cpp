/*
 * Runs the HTTPS client against a small TLS server inside the test process, with certificates from
 * a CA made for the tests. A test starts a server with a certificate and a canned reply, fetches
 * its URL and checks ok, status, body and error. Trust comes from the options: trustingTestCa()
 * names the test CA as root, and the one test that leaves it out expects a refusal. URL parsing is
 * tested by itself, without a server. Failures are recognised by a fragment of their message, so
 * rewording an error in the client can break a test here.
 */
#include "platform/Http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestTlsServer.h"

using ::testing::HasSubstr;
using testsupport::TestTlsServer;

namespace {

// Certificates are slow-ish to make; one set serves every test.
testsupport::TestPki& pki() {
  // Built on the first call and kept until the process ends, so a run of only the URL test makes
  // no certificates.
  static testsupport::TestPki instance;
  return instance;
}

platform::https::Options trustingTestCa() {
  platform::https::Options options;
  options.trustedRootsPem = pki().caPem;
  // Caps a stuck exchange at three seconds, so a failure shows as an error rather than a hang.
  options.timeout = std::chrono::milliseconds(3000);
  return options;
}

}  // namespace

TEST(HttpsUrl, AcceptsOnlyPlainHttpsAddresses) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    const char* port;
    const char* path;
  };
  // An accepted URL matches its scheme in any case, keeps the host's case, defaults to port 443
  // and path "/", and loses its fragment. Refused are user info, ports outside 1 to 65535, and
  // spaces or line breaks, which could otherwise add header lines to the request.
  const Case cases[] = {
      {"https://example.org", true, "example.org", "443", "/"},
      {"HTTPS://Example.ORG:8443/a/b.txt?x=1#frag", true, "example.org", "8443", "/a/b.txt?x=1"},
      {"https://example.org?x", true, "example.org", "443", "/?x"},
      {"http://example.org/", false, "", "", ""},
      {"https://", false, "", "", ""},
      {"https://user:pw@example.org/", false, "", "", ""},
      {"https://example.org:0/", false, "", "", ""},
      {"https://example.org:70000/", false, "", "", ""},
      {"https://exa mple.org/", false, "", "", ""},
      {"https://example.org/a b", false, "", "", ""},
      {"https://example.org/a\r\nX-Injected: 1", false, "", "", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto url = platform::https::parseUrl(c.url, error);
    // ASSERT rather than EXPECT: the lines below dereference url, which must not happen when it is
    // empty.
    ASSERT_EQ(url.has_value(), c.ok) << c.url;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.url;
      continue;
    }
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->path, c.path);
  }
}

TEST(Https, GetsTheBodyFromATrustedServer) {
  TestTlsServer server(pki().localhostPem, pki().serverKey.pem(),
                       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 12\r\n\r\n0.2.7.1;news");
  const auto response = platform::https::get(server.url("/version.txt"), trustingTestCa());
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "0.2.7.1;news");
  const std::string request = server.lastRequest();
  EXPECT_THAT(request, ::testing::StartsWith("GET /version.txt HTTP/1.1\r\n"));
  // The port is not 443, so the Host header has to carry it.
  EXPECT_THAT(request, HasSubstr("\r\nHost: localhost:" + std::to_string(server.port()) + "\r\n"));
}

TEST(Https, DecodesChunkedAndCloseDelimitedBodies) {
  const struct {
    const char* reply;
    const char* body;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\n\r\n",
       "hello, world"},
      {"HTTP/1.0 200 OK\r\n\r\nuntil the end", "until the end"},
  };
  for (const auto& c : cases) {
    TestTlsServer server(pki().localhostPem, pki().serverKey.pem(), c.reply);
    const auto response = platform::https::get(server.url(), trustingTestCa());
    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.body, c.body);
  }
}

TEST(Https, RefusesAServerWhoseCertificateNamesAnotherHost) {
  TestTlsServer server(pki().otherHostPem, pki().serverKey.pem(), "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  const auto response = platform::https::get(server.url(), trustingTestCa());
  EXPECT_FALSE(response.ok);
  // Status 0 means that no HTTP reply was accepted: the handshake fails before the canned "ok" can
  // count.
  EXPECT_EQ(response.status, 0);
  EXPECT_TRUE(response.body.empty());
  EXPECT_THAT(response.error, HasSubstr("host name"));
}

TEST(Https, RefusesAnUntrustedCertificate) {
  // A self-signed certificate, and one signed by a CA the client does not trust (the system roots).
  TestTlsServer selfSigned(pki().selfSignedPem, pki().serverKey.pem(),
                           "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  const auto response = platform::https::get(selfSigned.url(), trustingTestCa());
  EXPECT_FALSE(response.ok);
  EXPECT_THAT(response.error, HasSubstr("not trusted"));

  TestTlsServer testCa(pki().localhostPem, pki().serverKey.pem(), "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  // trustedRootsPem stays at its default, so the system's roots apply, and the test CA is not
  // among them.
  platform::https::Options systemRoots;
  systemRoots.timeout = std::chrono::milliseconds(3000);
  const auto viaSystem = platform::https::get(testCa.url(), systemRoots);
  EXPECT_FALSE(viaSystem.ok);
  EXPECT_THAT(viaSystem.error, HasSubstr("not trusted"));
}

TEST(Https, GivesUpOnASilentServerAtTheTimeout) {
  TestTlsServer server(pki().localhostPem, pki().serverKey.pem(), "", /*silent=*/true);
  auto options = trustingTestCa();
  // Short, because the test always waits this long.
  options.timeout = std::chrono::milliseconds(300);
  const auto response = platform::https::get(server.url(), options);
  EXPECT_FALSE(response.ok);
  EXPECT_THAT(response.error, HasSubstr("timed out"));
}

TEST(Https, ReportsTruncatedAndOversizedBodies) {
  // Each reply breaks off or grows too large in its own way. "10" is hexadecimal, so that chunk
  // promises 16 bytes and delivers 5. 65537 is one byte over the limit: once only announced in the
  // header, with no body following, and once sent without a length, so that the client has to
  // count.
  const struct {
    std::string reply;
    const char* error;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part", "truncated"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nshort", "truncated"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 65537\r\n\r\n", "larger than 65536"},
      {"HTTP/1.1 200 OK\r\n\r\n" + std::string(65537, 'x'), "larger than 65536"},
      {"HTTP/1.1 200 OK\r\nContent-Len", "truncated response header"},
      {"", "no response"},
      {"SMTP ready\r\n\r\n", "malformed"},
  };
  for (const auto& c : cases) {
    TestTlsServer server(pki().localhostPem, pki().serverKey.pem(), c.reply);
    const auto response = platform::https::get(server.url(), trustingTestCa());
    EXPECT_FALSE(response.ok) << c.reply.substr(0, 40);
    // Part of a body may have arrived, but it is dropped, so a caller cannot take it for the
    // whole.
    EXPECT_TRUE(response.body.empty());
    EXPECT_THAT(response.error, HasSubstr(c.error)) << c.reply.substr(0, 40);
  }
}

// Unlike the failures above, this reply arrived whole: ok is false, yet status and body are kept
// for the caller.
TEST(Https, ReportsAnErrorStatusWithItsBody) {
  TestTlsServer server(pki().localhostPem, pki().serverKey.pem(),
                       "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
  const auto response = platform::https::get(server.url(), trustingTestCa());
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(response.body, "not found");
  EXPECT_THAT(response.error, HasSubstr("404"));
}

TEST(Https, ReportsARefusedConnection) {
  int port = 0;
  {
    // A port that was just free: nothing listens there any more.
    TestTlsServer server(pki().localhostPem, pki().serverKey.pem(), "");
    // The port is copied out before the scope ends, since the server's destructor gives it up.
    port = server.port();
  }
  const auto response = platform::https::get("https://127.0.0.1:" + std::to_string(port) + "/", trustingTestCa());
  EXPECT_FALSE(response.ok);
  EXPECT_THAT(response.error, HasSubstr("cannot connect"));
}
