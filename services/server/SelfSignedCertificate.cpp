// Generating the self-signed certificate with OpenSSL.
#include "services/server/SelfSignedCertificate.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace services {

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;

bool IsIpAddress(const std::string& host) {
  return !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
}

bool AddExtension(X509* cert, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (extension == nullptr) return false;
  const bool added = X509_add_ext(cert, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return added;
}

CertPtr MakeCertificate(EVP_PKEY* key, const std::vector<std::string>& hostNames) {
  CertPtr cert(X509_new());
  if (!cert) return nullptr;
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) return nullptr;
  serial[0] &= 0x7f;  // a positive serial number
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 10L * 365 * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("vantorq-services"), -1,
                             -1, 0);
  X509_set_issuer_name(cert.get(), name);
  std::string altNames;
  for (const std::string& host : hostNames) {
    if (host.empty() || host == "0.0.0.0") continue;
    altNames += (altNames.empty() ? "" : ",") + std::string(IsIpAddress(host) ? "IP:" : "DNS:") + host;
  }
  if (!AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
      !AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
      !AddExtension(cert.get(), NID_ext_key_usage, "serverAuth") ||
      (!altNames.empty() && !AddExtension(cert.get(), NID_subject_alt_name, altNames)))
    return nullptr;
  if (X509_sign(cert.get(), key, EVP_sha256()) == 0) return nullptr;
  return cert;
}

bool WritePem(const std::filesystem::path& file, bool secret, const std::function<int(FILE*)>& write) {
  const mode_t oldMask = umask(secret ? 077 : 022);
  FILE* out = std::fopen(file.c_str(), "wx");  // never over a file that appeared meanwhile
  umask(oldMask);
  if (out == nullptr) return false;
  const bool written = write(out) == 1;
  const bool closed = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
  std::fclose(out);
  return written && closed;
}

}  // namespace

bool SelfSignedCertificate::Ensure(const std::filesystem::path& certificateFile,
                                   const std::filesystem::path& privateKeyFile,
                                   const std::vector<std::string>& hostNames, std::string& error) {
  std::error_code ignored;
  const bool haveCert = std::filesystem::exists(certificateFile, ignored);
  const bool haveKey = std::filesystem::exists(privateKeyFile, ignored);
  if (haveCert && haveKey) return true;
  if (haveCert != haveKey) {
    error = "only one of " + certificateFile.string() + " and " + privateKeyFile.string() +
            " exists; remove it to have a new pair generated";
    return false;
  }
  KeyPtr key(EVP_EC_gen("P-256"));
  CertPtr cert = key ? MakeCertificate(key.get(), hostNames) : nullptr;
  if (!cert) {
    error = "cannot generate a certificate";
    return false;
  }
  const bool keyWritten = WritePem(privateKeyFile, true, [&](FILE* out) {
    return PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  const bool certWritten =
      keyWritten && WritePem(certificateFile, false, [&](FILE* out) { return PEM_write_X509(out, cert.get()); });
  if (!certWritten) {
    std::filesystem::remove(privateKeyFile, ignored);
    std::filesystem::remove(certificateFile, ignored);
    error = "cannot write " + certificateFile.string() + " and " + privateKeyFile.string();
    return false;
  }
  return true;
}

}  // namespace services
