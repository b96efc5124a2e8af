#pragma once
// Throw-away certificates for loopback HTTPS servers, made in-process with OpenSSL when a
// test (or the test time server) starts: a certificate authority that exists only for this
// run, and a server certificate it signs for the names the client will dial. Nothing is read
// from or trusted by the system; the CA's PEM text is what a client names as its CA file.
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace vextest {

struct X509Free {
    void operator()(X509* x) const;
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const;
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// A server certificate and its key, with the CA that signed it.
struct TestCertificates {
    X509Ptr caCert;
    KeyPtr caKey;
    X509Ptr serverCert;
    KeyPtr serverKey;

    // A fresh CA and a server certificate for `names`: each either an IPv4 address
    // ("127.0.0.1") or a host name ("localhost"). Nothing when OpenSSL refuses.
    static std::optional<TestCertificates> Make(const std::vector<std::string>& names = {"127.0.0.1", "localhost"});

    std::string CaPem() const;
    std::string ServerCertPem() const;
    std::string ServerKeyPem() const;
    // Writes the CA as PEM to path (replacing it); false when it cannot be written.
    bool WriteCaFile(const std::string& path) const;
};

}  // namespace vextest
