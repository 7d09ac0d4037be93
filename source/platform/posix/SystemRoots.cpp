#include "platform/SystemRoots.h"

#include <mbedtls/x509_crt.h>

#include <filesystem>

namespace platform::tls {

bool loadSystemRoots(mbedtls_x509_crt& chain, std::string& error) {
  // The bundle of Debian and its relatives first, then those of other distributions.
  static const char* const BUNDLES[] = {
      "/etc/ssl/certs/ca-certificates.crt",
      "/etc/pki/tls/certs/ca-bundle.crt",
      "/etc/ssl/ca-bundle.pem",
      "/etc/ssl/cert.pem",
  };
  std::error_code ignored;
  for (const char* bundle : BUNDLES) {
    if (!std::filesystem::is_regular_file(bundle, ignored)) continue;
    // A positive result counts certificates that failed to parse; the others are still loaded.
    if (mbedtls_x509_crt_parse_file(&chain, bundle) >= 0 && chain.version != 0) return true;
  }
  if (std::filesystem::is_directory("/etc/ssl/certs", ignored) &&
      mbedtls_x509_crt_parse_path(&chain, "/etc/ssl/certs") >= 0 && chain.version != 0)
    return true;
  error = "no trusted root certificates found (install ca-certificates)";
  return false;
}

}  // namespace platform::tls
