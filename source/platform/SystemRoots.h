#pragma once
// The operating system's trusted certificate authorities, for TLS peer verification.
#include <string>

struct mbedtls_x509_crt;

namespace platform::tls {

// Adds the system's root certificates to chain. False (with error set) when none could be loaded.
bool loadSystemRoots(mbedtls_x509_crt& chain, std::string& error);

}  // namespace platform::tls
