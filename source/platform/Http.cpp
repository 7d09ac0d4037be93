/*
 * Fetches one https address with a single GET over TLS and returns the decoded body, or a status
 * and an error text. The address is checked and split first, then one deadline is set for the
 * request. The TCP socket and that deadline sit in a transport that mbed TLS reaches through two
 * callbacks, so handshake, writing and reading all draw on the same time budget. Decrypted bytes
 * collect in one growing buffer: the head is cut from its front, and what follows is read as
 * chunks, by declared length, or up to the end of the stream. Failures return early with the error
 * set, and success is marked as the last step.
 */
#include "platform/Http.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/error.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/SystemRoots.h"
#include "platform/TcpSocket.h"

namespace platform::https {
namespace {

// Bounds the response head while its blank line is still missing, and also a single chunk-size or
// trailer line that has no end yet.
constexpr std::size_t MAX_HEADER_BYTES = 16 * 1024;

// Brackets and colons are not in the set, so an IPv6 literal such as "[::1]" is refused as a host.
// The cast is needed because isalnum is undefined for negative char values.
bool isHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'; }

// Characters allowed unescaped in a request target; anything else (spaces, controls) could split the request.
bool isPathChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > 32 && u < 127 && c != '#';
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string tlsError(int code) {
  char text[160] = {};
  mbedtls_strerror(code, text, sizeof text);
  return text;
}

// The flags are a bit set and several can be raised at once; the first match in this order is
// reported. A certificate that is both expired and issued for another host gives the host name
// message.
std::string verifyError(uint32_t flags) {
  if (flags & MBEDTLS_X509_BADCERT_CN_MISMATCH) return "certificate does not match the host name";
  if (flags & MBEDTLS_X509_BADCERT_NOT_TRUSTED) return "certificate is not trusted";
  if (flags & MBEDTLS_X509_BADCERT_EXPIRED) return "certificate has expired";
  if (flags & MBEDTLS_X509_BADCERT_FUTURE) return "certificate is not valid yet";
  // Any other flag gets the library's own description, which ends each reason with a newline; that
  // is why trailing white space is stripped below.
  char text[256] = {};
  mbedtls_x509_crt_verify_info(text, sizeof text, "", flags);
  std::string result = text;
  while (!result.empty() && std::isspace(static_cast<unsigned char>(result.back()))) result.pop_back();
  return result.empty() ? "certificate verification failed" : "certificate verification failed: " + result;
}

// What the two callbacks receive as their context. The deadline is a fixed point in time, not a
// wait per call, so slow progress cannot extend it.
struct Transport {
  net::TcpSocket socket;
  net::Deadline deadline;
};

// Hands encrypted bytes to the socket. A timeout keeps its own code so that get can report "timed
// out" instead of a general send failure; a partial count is fine, since mbed TLS calls again for
// the rest.
int sendCallback(void* context, const unsigned char* data, size_t size) {
  auto& transport = *static_cast<Transport*>(context);
  const long sent = transport.socket.send(data, size, transport.deadline);
  if (sent == net::TcpSocket::TIMED_OUT) return MBEDTLS_ERR_SSL_TIMEOUT;
  if (sent < 0) return MBEDTLS_ERR_NET_SEND_FAILED;
  return static_cast<int>(sent);
}

// Counterpart of sendCallback. A result of 0 is passed on unchanged: mbed TLS takes it as the end
// of the connection, which StreamReader::fill then sees as the end of the stream.
int receiveCallback(void* context, unsigned char* buffer, size_t size) {
  auto& transport = *static_cast<Transport*>(context);
  const long got = transport.socket.receive(buffer, size, transport.deadline);
  if (got == net::TcpSocket::TIMED_OUT) return MBEDTLS_ERR_SSL_TIMEOUT;
  if (got < 0) return MBEDTLS_ERR_NET_RECV_FAILED;
  return static_cast<int>(got);
}

// The mbed TLS objects of one request, freed in reverse order whatever path leaves.
class TlsSession {
 public:
  // Initialising all five up front puts each in a state its free function accepts, so get may
  // return before any of them has been set up.
  TlsSession() {
    mbedtls_ssl_init(&ssl);
    mbedtls_ssl_config_init(&config);
    mbedtls_x509_crt_init(&roots);
    mbedtls_ctr_drbg_init(&random);
    mbedtls_entropy_init(&entropy);
  }
  // Users go before what they use: ssl points to config, config points to roots and random, and
  // random draws on entropy.
  ~TlsSession() {
    mbedtls_ssl_free(&ssl);
    mbedtls_ssl_config_free(&config);
    mbedtls_x509_crt_free(&roots);
    mbedtls_ctr_drbg_free(&random);
    mbedtls_entropy_free(&entropy);
  }
  // The contexts point at one another and own memory, so a copy would refer to the first object's
  // members and free their memory twice.
  TlsSession(const TlsSession&) = delete;
  TlsSession& operator=(const TlsSession&) = delete;

  mbedtls_ssl_context ssl;
  mbedtls_ssl_config config;
  mbedtls_x509_crt roots;
  mbedtls_ctr_drbg_context random;
  mbedtls_entropy_context entropy;
};

// Reads the decrypted stream, failing on the first error and reporting a clean end separately.
class StreamReader {
 public:
  StreamReader(mbedtls_ssl_context& ssl) : ssl_(ssl) {}

  // Appends what arrives to buffer. 1 data, 0 end of stream, -1 error (error() says which).
  int fill(std::string& buffer) {
    // One call appends at most 4096 bytes, often fewer, so callers loop until they hold what they
    // need.
    unsigned char chunk[4096];
    for (;;) {
      const int got = mbedtls_ssl_read(&ssl_, chunk, sizeof chunk);
      if (got > 0) {
        buffer.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(got));
        return 1;
      }
      if (got == MBEDTLS_ERR_SSL_WANT_READ || got == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
      // Many servers close without a close_notify; a plain end of stream is taken as the end.
      if (got == 0 || got == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY) return 0;
      // error_ is set only here; after a return of 0 it says nothing, and the caller words the
      // message itself.
      error_ = got == MBEDTLS_ERR_SSL_TIMEOUT ? "timed out" : tlsError(got);
      return -1;
    }
  }
  const std::string& error() const { return error_; }

 private:
  mbedtls_ssl_context& ssl_;
  std::string error_;
};

// Parses an unsigned number that must fill the whole text apart from surrounding blanks. Signs, a
// "0x" prefix, trailing characters and values too large for size_t all fail. On failure value may
// already have changed: "12x" stores 12 and still returns false.
bool parseSize(std::string_view text, int base, std::size_t& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return false;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return code == std::errc() && end == text.data() + text.size();
}

struct Head {
  int status = 0;
  bool chunked = false;
  std::optional<std::size_t> contentLength;
};

// Expects the head with the line break of its last header line but without the blank line. The
// loop relies on this: it stops once the latest line break is the end of the text.
bool parseHead(const std::string& head, Head& out, std::string& error) {
  std::size_t lineEnd = head.find("\r\n");
  const std::string statusLine = head.substr(0, lineEnd);
  // In "HTTP/1.1 200 OK" the space is at index 8 and the status at 9 to 11, hence the minimum of
  // 12 characters.
  if (statusLine.rfind("HTTP/1.", 0) != 0 || statusLine.size() < 12 || statusLine[8] != ' ') {
    error = "malformed response";
    return false;
  }
  std::size_t status = 0;
  // The lower bound also enforces three digits, because a shorter number is at most 99.
  if (!parseSize(std::string_view(statusLine).substr(9, 3), 10, status) || status < 100 || status > 999) {
    error = "malformed response status";
    return false;
  }
  out.status = static_cast<int>(status);
  while (lineEnd != std::string::npos && lineEnd + 2 < head.size()) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = lower(line.substr(0, colon));
    const std::string value = line.substr(colon + 1);
    if (name == "transfer-encoding" && lower(value).find("chunked") != std::string::npos) out.chunked = true;
    if (name == "content-length") {
      std::size_t length = 0;
      // A repeated Content-Length is accepted when the values agree; two different lengths would
      // leave the end of the body ambiguous.
      if (!parseSize(value, 10, length) || (out.contentLength && *out.contentLength != length)) {
        error = "malformed Content-Length";
        return false;
      }
      out.contentLength = length;
    }
  }
  return true;
}

// Decodes a chunked body from data starting at offset; reads more as needed.
bool readChunked(StreamReader& reader, std::string& data, std::size_t offset, std::size_t maxBody, std::string& body,
                 std::string& error) {
  // Ensures that many bytes are buffered past offset. An end of stream here is an error, since the
  // chunk format marks its own end.
  auto need = [&](std::size_t bytes) {
    while (data.size() < offset + bytes) {
      const int got = reader.fill(data);
      if (got <= 0) {
        error = got == 0 ? "truncated body" : reader.error();
        return false;
      }
    }
    return true;
  };
  auto readLine = [&](std::string& line) {
    for (;;) {
      const std::size_t end = data.find("\r\n", offset);
      if (end != std::string::npos) {
        line = data.substr(offset, end - offset);
        offset = end + 2;
        return true;
      }
      if (data.size() - offset > MAX_HEADER_BYTES) {
        error = "malformed chunk";
        return false;
      }
      // Asks for one byte more than is buffered, which forces at least one read before the search
      // is repeated.
      if (!need(data.size() - offset + 1)) return false;
    }
  };
  std::string line;
  for (;;) {
    if (!readLine(line)) return false;
    std::size_t size = 0;
    // Sizes are hexadecimal and anything after a semicolon is ignored: "1a;name=v" means 26 bytes.
    if (!parseSize(std::string_view(line).substr(0, line.find(';')), 16, size)) {
      error = "malformed chunk";
      return false;
    }
    if (size == 0) break;
    // The first comparison keeps the sum from wrapping on a huge size. With a limit of 65536 and
    // 60000 bytes decoded, a chunk of "2000" (8192) is refused.
    if (size > maxBody || body.size() + size > maxBody) {
      error = "body larger than " + std::to_string(maxBody) + " bytes";
      return false;
    }
    // The two extra bytes are the line break that closes the chunk. For "5\r\nhello\r\n" offset is
    // 3 after the size line, 7 bytes are needed, and offset ends at 10.
    if (!need(size + 2)) return false;
    body.append(data, offset, size);
    if (data.compare(offset + size, 2, "\r\n") != 0) {
      error = "malformed chunk";
      return false;
    }
    offset += size + 2;
    // Keep the buffer small: drop what has been decoded.
    data.erase(0, offset);
    offset = 0;
  }
  // Trailer fields end with an empty line.
  do {
    if (!readLine(line)) return false;
  } while (!line.empty());
  return true;
}

}  // namespace

std::optional<Url> parseUrl(const std::string& url, std::string& error) {
  constexpr std::string_view SCHEME = "https://";
  if (url.size() < SCHEME.size() || lower(url.substr(0, SCHEME.size())) != SCHEME) {
    error = "not an https address";
    return std::nullopt;
  }
  Url result;
  const std::string rest = url.substr(SCHEME.size());
  const std::size_t pathStart = std::min(rest.find_first_of("/?#"), rest.size());
  std::string authority = rest.substr(0, pathStart);
  if (authority.find('@') != std::string::npos) {
    error = "credentials in an address are not supported";
    return std::nullopt;
  }
  if (const std::size_t colon = authority.rfind(':'); colon != std::string::npos) {
    std::size_t port = 0;
    if (!parseSize(std::string_view(authority).substr(colon + 1), 10, port) || port == 0 || port > 65535) {
      error = "bad port in address";
      return std::nullopt;
    }
    // Rewriting the number drops leading zeros, so "0443" becomes "443" and get recognises it as
    // the default port.
    result.port = std::to_string(port);
    authority.resize(colon);
  }
  if (authority.empty() || !std::all_of(authority.begin(), authority.end(), isHostChar)) {
    error = "bad host in address";
    return std::nullopt;
  }
  result.host = lower(authority);
  // The target is built by appending only: GCC 12 reports -Wrestrict falsely on assigning or inserting a
  // short literal into a string.
  const std::string_view path = std::string_view(rest).substr(pathStart);
  std::string target;
  if (path.empty() || path.front() == '?' || path.front() == '#') target.push_back('/');
  target.append(path.substr(0, path.find('#')));
  if (!std::all_of(target.begin(), target.end(), isPathChar)) {
    error = "bad characters in address";
    return std::nullopt;
  }
  result.path = target;
  return result;
}

Response get(const std::string& url, const Options& options) {
  Response response;
  const std::optional<Url> target = parseUrl(url, response.error);
  if (!target) return response;

  Transport transport;
  // Set before the certificates are loaded, so that time counts too. If 3 of 5 seconds are gone
  // once connected, 2 remain for everything after.
  transport.deadline = std::chrono::steady_clock::now() + options.timeout;
  // Declared after transport and therefore destroyed first, so the ssl context never outlives the
  // transport it points to.
  TlsSession tls;

  static constexpr char PERSONALISATION[] = "brev-https";
  if (const int code =
          mbedtls_ctr_drbg_seed(&tls.random, mbedtls_entropy_func, &tls.entropy,
                                reinterpret_cast<const unsigned char*>(PERSONALISATION), sizeof PERSONALISATION - 1);
      code != 0) {
    response.error = "cannot seed the random generator: " + tlsError(code);
    return response;
  }
  if (!options.trustedRootsPem.empty()) {
    // The PEM parser needs the terminating NUL counted in the length. A positive result means some
    // certificates could not be read, and that is refused as well.
    if (mbedtls_x509_crt_parse(&tls.roots, reinterpret_cast<const unsigned char*>(options.trustedRootsPem.c_str()),
                               options.trustedRootsPem.size() + 1) != 0) {
      response.error = "cannot read the trusted certificates";
      return response;
    }
  } else if (!tls::loadSystemRoots(tls.roots, response.error)) {
    return response;
  }
  if (const int code = mbedtls_ssl_config_defaults(&tls.config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                                   MBEDTLS_SSL_PRESET_DEFAULT);
      code != 0) {
    response.error = tlsError(code);
    return response;
  }
  // Major 3, minor 3 is the protocol's number for TLS 1.2.
  mbedtls_ssl_conf_min_version(&tls.config, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
  mbedtls_ssl_conf_authmode(&tls.config, MBEDTLS_SSL_VERIFY_REQUIRED);
  mbedtls_ssl_conf_ca_chain(&tls.config, &tls.roots, nullptr);
  mbedtls_ssl_conf_rng(&tls.config, mbedtls_ctr_drbg_random, &tls.random);
  // The host name must be set before the handshake: it is sent to the server and is the name the
  // certificate is checked against.
  if (mbedtls_ssl_setup(&tls.ssl, &tls.config) != 0 || mbedtls_ssl_set_hostname(&tls.ssl, target->host.c_str()) != 0) {
    response.error = "cannot set up TLS";
    return response;
  }

  if (!transport.socket.connect(target->host, target->port, transport.deadline, response.error)) return response;
  mbedtls_ssl_set_bio(&tls.ssl, &transport, sendCallback, receiveCallback, nullptr);

  for (;;) {
    const int code = mbedtls_ssl_handshake(&tls.ssl);
    if (code == 0) break;
    if (code == MBEDTLS_ERR_SSL_WANT_READ || code == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
    if (code == MBEDTLS_ERR_X509_CERT_VERIFY_FAILED) {
      response.error = verifyError(mbedtls_ssl_get_verify_result(&tls.ssl));
    } else if (code == MBEDTLS_ERR_SSL_TIMEOUT) {
      response.error = "timed out";
    } else {
      response.error = "TLS handshake failed: " + tlsError(code);
    }
    return response;
  }

  const std::string hostHeader = target->port == "443" ? target->host : target->host + ":" + target->port;
  const std::string request = "GET " + target->path + " HTTP/1.1\r\nHost: " + hostHeader +
                              "\r\nUser-Agent: BrevEngine\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  // A write may take only part of the request. On a retry code sent stays as it is, so the call is
  // repeated with the same arguments, as mbed TLS requires.
  for (std::size_t sent = 0; sent < request.size();) {
    const int code = mbedtls_ssl_write(&tls.ssl, reinterpret_cast<const unsigned char*>(request.data()) + sent,
                                       request.size() - sent);
    if (code == MBEDTLS_ERR_SSL_WANT_READ || code == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
    if (code <= 0) {
      response.error = code == MBEDTLS_ERR_SSL_TIMEOUT ? "timed out" : "cannot send the request: " + tlsError(code);
      return response;
    }
    sent += static_cast<std::size_t>(code);
  }

  StreamReader reader(tls.ssl);
  std::string data;
  std::size_t headEnd = std::string::npos;
  // The last read may already contain the start of the body; those bytes stay in data and are
  // picked up from bodyStart.
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (data.size() > MAX_HEADER_BYTES) {
      response.error = "response header too large";
      return response;
    }
    const int got = reader.fill(data);
    if (got <= 0) {
      response.error = got == 0 ? (data.empty() ? "no response" : "truncated response header") : reader.error();
      return response;
    }
  }
  Head head;
  if (!parseHead(data.substr(0, headEnd + 2), head, response.error)) return response;
  // Stored before the body is read, so a later failure can leave a real status beside ok = false.
  response.status = head.status;
  const std::size_t bodyStart = headEnd + 4;
  const bool noBody = head.status == 204 || head.status == 304 || head.status < 200;

  std::string body;
  if (noBody) {
    // Nothing to read.
  } else if (head.chunked) {
    // Chunked coding is tested first, so a Content-Length sent along with it is not used.
    if (!readChunked(reader, data, bodyStart, options.maxBodyBytes, body, response.error)) return response;
  } else if (head.contentLength) {
    if (*head.contentLength > options.maxBodyBytes) {
      response.error = "body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
      return response;
    }
    while (data.size() - bodyStart < *head.contentLength) {
      const int got = reader.fill(data);
      if (got <= 0) {
        response.error = got == 0 ? "truncated body" : reader.error();
        return response;
      }
    }
    // Bytes received beyond the declared length are dropped.
    body = data.substr(bodyStart, *head.contentLength);
  } else {
    for (;;) {
      // Tested before each read, so a body of exactly maxBodyBytes passes and one byte more is
      // refused.
      if (data.size() - bodyStart > options.maxBodyBytes) {
        response.error = "body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        return response;
      }
      const int got = reader.fill(data);
      if (got == 0) break;
      if (got < 0) {
        response.error = reader.error();
        return response;
      }
    }
    body = data.substr(bodyStart);
  }
  // The result is ignored because the body is already complete.
  mbedtls_ssl_close_notify(&tls.ssl);

  response.body = std::move(body);
  // Redirects are not followed: a 302 ends here with its status, its body and an error. A 204
  // passes with an empty body.
  if (response.status < 200 || response.status > 299) {
    response.error = "HTTP status " + std::to_string(response.status);
    return response;
  }
  response.ok = true;
  return response;
}

}  // namespace platform::https
