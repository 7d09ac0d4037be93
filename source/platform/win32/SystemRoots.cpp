/*
 * Fills an mbedTLS chain with the certificates of the Windows root store and succeeds when at
 * least one was taken.
 */
#include "platform/SystemRoots.h"

// Keep windows.h from defining min and max over the standard ones.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <wincrypt.h>

#include <mbedtls/x509_crt.h>

namespace platform::tls {

bool loadSystemRoots(mbedtls_x509_crt& chain, std::string& error) {
  HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
  if (!store) {
    error = "cannot open the system root store";
    return false;
  }
  int loaded = 0;
  // Each call frees the certificate passed in, so running the loop to its end leaves none to
  // release.
  for (PCCERT_CONTEXT cert = CertEnumCertificatesInStore(store, nullptr); cert;
       cert = CertEnumCertificatesInStore(store, cert)) {
    // A certificate mbedTLS cannot parse is skipped rather than failing the whole load.
    if (cert->dwCertEncodingType == X509_ASN_ENCODING &&
        mbedtls_x509_crt_parse_der(&chain, cert->pbCertEncoded, cert->cbCertEncoded) == 0)
      ++loaded;
  }
  CertCloseStore(store, 0);
  if (loaded == 0) error = "no trusted root certificates found";
  return loaded > 0;
}

}  // namespace platform::tls
