/*
 * Builds keys and certificates in memory, then serves them from a background thread, so a client's
 * TLS checks can be tested without outside hosts. TestPki supplies matching and deliberately
 * mismatched certificates; TestTlsServer takes one with its key and listens on a port the system
 * picks. Connections are handled one at a time. The request is shared with the test under a mutex,
 * and the destructor stops and joins the thread before freeing what it uses.
 */
#pragma once
// Test certificates made at run time, and a TLS server on 127.0.0.1 that answers with a scripted reply.
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace testsupport {

// A seeded random generator for mbedTLS. The generator keeps a pointer to entropy_, so the object
// must stay where it was built.
class TestRandom {
 public:
  TestRandom() {
    mbedtls_entropy_init(&entropy_);
    mbedtls_ctr_drbg_init(&drbg_);
    if (mbedtls_ctr_drbg_seed(&drbg_, mbedtls_entropy_func, &entropy_, nullptr, 0) != 0)
      throw std::runtime_error("cannot seed");
  }
  ~TestRandom() {
    // The generator refers to the entropy source, so it is freed first.
    mbedtls_ctr_drbg_free(&drbg_);
    mbedtls_entropy_free(&entropy_);
  }
  mbedtls_ctr_drbg_context* drbg() { return &drbg_; }

 private:
  mbedtls_entropy_context entropy_;
  mbedtls_ctr_drbg_context drbg_;
};

// An EC P-256 key with its PEM text.
class TestKey {
 public:
  explicit TestKey(TestRandom& random) {
    mbedtls_pk_init(&key_);
    if (mbedtls_pk_setup(&key_, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)) != 0 ||
        mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(key_), mbedtls_ctr_drbg_random, random.drbg()) != 0)
      throw std::runtime_error("cannot make a key");
    // Zero-filled and written as terminated text, so it can be assigned to a string directly.
    unsigned char pem[2048] = {};
    if (mbedtls_pk_write_key_pem(&key_, pem, sizeof pem) != 0) throw std::runtime_error("cannot write a key");
    pem_ = reinterpret_cast<const char*>(pem);
  }
  ~TestKey() { mbedtls_pk_free(&key_); }
  TestKey(const TestKey&) = delete;
  TestKey& operator=(const TestKey&) = delete;
  mbedtls_pk_context* get() { return &key_; }
  const std::string& pem() const { return pem_; }

 private:
  mbedtls_pk_context key_;
  std::string pem_;
};

// A certificate for subject (a "CN=..." name) signed by the issuer's key.
inline std::string makeCertificate(TestRandom& random, TestKey& subjectKey, const std::string& subject,
                                   TestKey& issuerKey, const std::string& issuer, bool isCa, int serialNumber) {
  mbedtls_x509write_cert cert;
  mbedtls_x509write_crt_init(&cert);
  mbedtls_mpi serial;
  mbedtls_mpi_init(&serial);
  mbedtls_mpi_lset(&serial, serialNumber);
  mbedtls_x509write_crt_set_version(&cert, MBEDTLS_X509_CRT_VERSION_3);
  mbedtls_x509write_crt_set_md_alg(&cert, MBEDTLS_MD_SHA256);
  mbedtls_x509write_crt_set_subject_key(&cert, subjectKey.get());
  mbedtls_x509write_crt_set_issuer_key(&cert, issuerKey.get());
  // From here results are OR-ed together: any failure leaves code non-zero, and a single check
  // after the cleanup covers all the steps.
  int code = mbedtls_x509write_crt_set_subject_name(&cert, subject.c_str());
  code |= mbedtls_x509write_crt_set_issuer_name(&cert, issuer.c_str());
  code |= mbedtls_x509write_crt_set_serial(&cert, &serial);
  code |= mbedtls_x509write_crt_set_validity(&cert, "20200101000000", "20991231235959");
  // The -1 sets no limit on the length of the chain below a CA.
  code |= mbedtls_x509write_crt_set_basic_constraints(&cert, isCa ? 1 : 0, -1);
  if (isCa)
    code |= mbedtls_x509write_crt_set_key_usage(&cert, MBEDTLS_X509_KU_KEY_CERT_SIGN | MBEDTLS_X509_KU_CRL_SIGN);
  unsigned char pem[4096] = {};
  if (code == 0) code = mbedtls_x509write_crt_pem(&cert, pem, sizeof pem, mbedtls_ctr_drbg_random, random.drbg());
  // Both are freed before the throw below, so a failure doesn't leak them.
  mbedtls_mpi_free(&serial);
  mbedtls_x509write_crt_free(&cert);
  if (code != 0) throw std::runtime_error("cannot make a certificate");
  return reinterpret_cast<const char*>(pem);
}

// A test CA, a server certificate for "localhost" signed by it, and one for another host name.
struct TestPki {
  // Members are built in the order declared, so random must come before the keys, and the keys
  // before the certificates that use them.
  TestRandom random;
  TestKey caKey{random};
  TestKey serverKey{random};
  // Subject and issuer have the same name and key, which makes this the self-signed root.
  std::string caPem = makeCertificate(random, caKey, "CN=Brev Test CA", caKey, "CN=Brev Test CA", true, 1);
  std::string localhostPem = makeCertificate(random, serverKey, "CN=localhost", caKey, "CN=Brev Test CA", false, 2);
  // Signed by the CA like localhostPem, so what sets it apart for a client connecting to localhost
  // is the host name.
  std::string otherHostPem = makeCertificate(random, serverKey, "CN=other.invalid", caKey, "CN=Brev Test CA", false, 3);
  // The reverse case: the host name matches, but the certificate is signed by the server's own
  // key, so trusting the CA doesn't cover it.
  std::string selfSignedPem = makeCertificate(random, serverKey, "CN=localhost", serverKey, "CN=localhost", false, 4);
};

// Serves TLS on 127.0.0.1 with the given certificate: each connection gets the handshake, its request is read,
// and reply is written before the connection closes. With silent set, connections are accepted and left unanswered.
class TestTlsServer {
 public:
  TestTlsServer(const std::string& certPem, const std::string& keyPem, std::string reply, bool silent = false)
      : reply_(std::move(reply)), silent_(silent) {
    mbedtls_net_init(&listener_);
    mbedtls_x509_crt_init(&cert_);
    mbedtls_pk_init(&key_);
    mbedtls_ssl_config_init(&config_);
    // For PEM text mbedTLS wants the terminating zero counted in the length, hence the + 1 here
    // and for the key.
    if (mbedtls_x509_crt_parse(&cert_, reinterpret_cast<const unsigned char*>(certPem.c_str()), certPem.size() + 1) !=
            0 ||
        mbedtls_pk_parse_key(&key_, reinterpret_cast<const unsigned char*>(keyPem.c_str()), keyPem.size() + 1, nullptr,
                             0) != 0 ||
        mbedtls_ssl_config_defaults(&config_, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM,
                                    MBEDTLS_SSL_PRESET_DEFAULT) != 0 ||
        mbedtls_ssl_conf_own_cert(&config_, &cert_, &key_) != 0)
      throw std::runtime_error("cannot set up the test server");
    mbedtls_ssl_conf_rng(&config_, mbedtls_ctr_drbg_random, random_.drbg());
    // In milliseconds. It takes effect through the timed receive function set in answer(), so a
    // client that goes quiet can't hold the thread forever.
    mbedtls_ssl_conf_read_timeout(&config_, 3000);
    // Port 0 lets the system choose a free one, so parallel tests don't collide; getsockname()
    // below finds out which.
    if (mbedtls_net_bind(&listener_, "127.0.0.1", "0", MBEDTLS_NET_PROTO_TCP) != 0)
      throw std::runtime_error("cannot listen");
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(listener_.fd, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // If a client vanishes between the poll and the accept, the accept returns instead of blocking
    // the thread.
    mbedtls_net_set_nonblock(&listener_);
    // Started last, because serve() uses the listener and configuration at once.
    thread_ = std::thread([this] { serve(); });
  }
  ~TestTlsServer() {
    // The order matters: the thread must see the flag and finish before its listener,
    // configuration and keys are freed. The join waits for a connection still in progress.
    stop_ = true;
    thread_.join();
    mbedtls_net_free(&listener_);
    mbedtls_ssl_config_free(&config_);
    mbedtls_pk_free(&key_);
    mbedtls_x509_crt_free(&cert_);
  }
  TestTlsServer(const TestTlsServer&) = delete;
  TestTlsServer& operator=(const TestTlsServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path = "/") const { return "https://localhost:" + std::to_string(port_) + path; }
  std::string lastRequest() {
    // Returns a copy under the lock, as the server thread may replace request_ at any moment. It
    // is empty until a request has been taken.
    std::lock_guard lock(mutex_);
    return request_;
  }

 private:
  void serve() {
    while (!stop_) {
      // Waits at most 20 ms, so stop_ is noticed soon even when nobody connects.
      if (mbedtls_net_poll(&listener_, MBEDTLS_NET_POLL_READ, 20) <= 0) continue;
      mbedtls_net_context client;
      mbedtls_net_init(&client);
      if (mbedtls_net_accept(&listener_, &client, nullptr, 0, nullptr) != 0) {
        mbedtls_net_free(&client);
        continue;
      }
      // answer() relies on calls that wait, so the client socket is put in blocking mode whatever
      // the listener's mode.
      mbedtls_net_set_block(&client);
      // Holds this client open until shutdown, so a silent server accepts just one connection.
      if (silent_) {
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      } else {
        answer(client);
      }
      mbedtls_net_free(&client);
    }
  }

  void answer(mbedtls_net_context& client) {
    mbedtls_ssl_context ssl;
    mbedtls_ssl_init(&ssl);
    mbedtls_ssl_setup(&ssl, &config_);
    // The plain receive slot is null because the timed one is used in its place.
    mbedtls_ssl_set_bio(&ssl, &client, mbedtls_net_send, nullptr, mbedtls_net_recv_timeout);
    int code = 0;
    while ((code = mbedtls_ssl_handshake(&ssl)) == MBEDTLS_ERR_SSL_WANT_READ || code == MBEDTLS_ERR_SSL_WANT_WRITE) {
    }
    // When the handshake fails, for instance because the client rejects the certificate, nothing
    // is sent and request_ keeps its earlier value.
    if (code == 0) {
      std::string request;
      unsigned char buffer[1024];
      // Reads up to the blank line that ends the HTTP headers and doesn't wait for a body.
      // Searching the whole text finds the marker even when it is split between two reads.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int got = mbedtls_ssl_read(&ssl, buffer, sizeof buffer);
        // A close, timeout or error ends the reading; what arrived so far is still stored and the
        // reply still attempted.
        if (got <= 0) break;
        request.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(got));
      }
      {
        // Stored before the reply is written, so a client that has received the reply finds its
        // request in lastRequest(). The inner scope releases the lock before the network writes.
        std::lock_guard lock(mutex_);
        request_ = request;
      }
      // One write may take only part of the reply: if 1000 of 2500 bytes go out, the next starts
      // at offset 1000. An empty reply skips the loop.
      for (std::size_t sent = 0; sent < reply_.size();) {
        const int wrote =
            mbedtls_ssl_write(&ssl, reinterpret_cast<const unsigned char*>(reply_.data()) + sent, reply_.size() - sent);
        if (wrote <= 0) break;
        sent += static_cast<std::size_t>(wrote);
      }
      // Tells the client that the stream ended on purpose and wasn't cut off.
      mbedtls_ssl_close_notify(&ssl);
    }
    mbedtls_ssl_free(&ssl);
  }

  TestRandom random_;
  mbedtls_net_context listener_;
  mbedtls_x509_crt cert_;
  mbedtls_pk_context key_;
  mbedtls_ssl_config config_;
  std::string reply_;
  bool silent_;
  int port_ = 0;
  // Atomic because the destructor sets it on one thread while serve() reads it on another.
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string request_;
  std::thread thread_;
};

}  // namespace testsupport
