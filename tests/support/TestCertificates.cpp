/*
 * Builds P-256 keys and X.509 certificates in memory with OpenSSL and renders them as PEM text.
 * Make creates a self-signed CA first, then issues the server certificate under the CA's name and
 * key. Each certificate gets its public key, names and extensions before it is signed, because the
 * signature covers them all. The PEM methods share one memory-buffer helper and read the pointers
 * that Make filled. An OpenSSL failure is reported through a null pointer, false, nullopt or an
 * empty string.
 */
#include "support/TestCertificates.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <fstream>

namespace vextest {

void X509Free::operator()(X509* x) const { X509_free(x); }
void KeyFree::operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }

namespace {

// The value uses OpenSSL's configuration syntax, and the context supplies what it refers to:
// "hash" digests the subject's public key, while "keyid:always" copies the issuer's subject key
// identifier. The subject's key and the issuer's identifier must therefore be set already.
// X509_add_ext stores a copy, so ext is freed here whether or not adding succeeds.
bool AddExtension(X509* subject, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, subject, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) return false;
    const bool ok = X509_add_ext(subject, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `commonName` with `key`, valid from an hour ago for a day; issuer and
// extensions are added by the caller before signing.
X509Ptr NewCertificate(EVP_PKEY* key, const std::string& commonName) {
    X509Ptr cert(X509_new());
    if (!cert) return nullptr;
    unsigned char serial[8];
    if (RAND_bytes(serial, sizeof serial) != 1) return nullptr;
    // Clearing the top bit (0xff becomes 0x7f) also keeps the DER integer within eight bytes, with
    // no leading zero byte.
    serial[0] &= 0x7f;  // a positive serial number
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // X.509 counts versions from zero, so 2 means v3, the version that allows extensions. The
    // certificate takes its own reference to the key, and the caller keeps its own.
    if (!serialSet || X509_set_version(cert.get(), 2) != 1 || !X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) ||
        !X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400) || X509_set_pubkey(cert.get(), key) != 1)
        return nullptr;
    // This points into the certificate, so the entries below change it in place and name must not
    // be freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    if (X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Vexmoor tests"), -1, -1,
                                   0) != 1 ||
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                                   -1, 0) != 1)
        return nullptr;
    return cert;
}

bool IsIpv4(const std::string& name) {
    in_addr addr{};
    return ::inet_pton(AF_INET, name.c_str(), &addr) == 1;
}

// BIO_get_mem_data lends a pointer into the BIO's own buffer, so the text is copied out before
// BIO_free.
std::string Pem(int (*write)(BIO*, void*), void* object) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio) return {};
    std::string out;
    if (write(bio, object) == 1) {
        char* data = nullptr;
        long size = BIO_get_mem_data(bio, &data);
        if (size > 0) out.assign(data, static_cast<std::size_t>(size));
    }
    BIO_free(bio);
    return out;
}

}  // namespace

std::optional<TestCertificates> TestCertificates::Make(const std::vector<std::string>& names) {
    // Numbers the CAs within the process, giving each a distinct subject name; atomic, so
    // concurrent calls don't share a number.
    static std::atomic<int> made{0};
    const std::string run = std::to_string(++made);
    TestCertificates out;
    out.caKey.reset(EVP_EC_gen("P-256"));
    out.serverKey.reset(EVP_EC_gen("P-256"));
    if (!out.caKey || !out.serverKey) return std::nullopt;

    out.caCert = NewCertificate(out.caKey.get(), "Vexmoor throw-away CA " + run);
    if (!out.caCert) return std::nullopt;
    X509* ca = out.caCert.get();
    // Issuer equals subject, which makes this certificate self-signed. The subject key identifier
    // has to precede the authority one, which reads it back from this same certificate. X509_sign
    // returns the signature's size, so failure is 0 and success is not 1.
    if (X509_set_issuer_name(ca, X509_get_subject_name(ca)) != 1 ||
        !AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign") ||
        !AddExtension(ca, ca, NID_subject_key_identifier, "hash") ||
        !AddExtension(ca, ca, NID_authority_key_identifier, "keyid:always") ||
        X509_sign(ca, out.caKey.get(), EVP_sha256()) == 0)
        return std::nullopt;

    std::string altNames;
    for (const std::string& name : names) {
        if (!altNames.empty()) altNames += ",";
        altNames += (IsIpv4(name) ? "IP:" : "DNS:") + name;
    }
    // With no names the common name is "nobody" and the alternative-name extension is left out.
    out.serverCert = NewCertificate(out.serverKey.get(), names.empty() ? "nobody" : names.front());
    if (!out.serverCert) return std::nullopt;
    X509* server = out.serverCert.get();
    if (X509_set_issuer_name(server, X509_get_subject_name(ca)) != 1 ||
        !AddExtension(server, ca, NID_basic_constraints, "critical,CA:FALSE") ||
        !AddExtension(server, ca, NID_key_usage, "critical,digitalSignature,keyAgreement") ||
        !AddExtension(server, ca, NID_ext_key_usage, "serverAuth") ||
        !AddExtension(server, ca, NID_subject_key_identifier, "hash") ||
        !AddExtension(server, ca, NID_authority_key_identifier, "keyid:always") ||
        (!altNames.empty() && !AddExtension(server, ca, NID_subject_alt_name, altNames)) ||
        X509_sign(server, out.caKey.get(), EVP_sha256()) == 0)
        return std::nullopt;
    return out;
}

std::string TestCertificates::CaPem() const {
    return Pem([](BIO* b, void* x) { return PEM_write_bio_X509(b, static_cast<X509*>(x)); }, caCert.get());
}

std::string TestCertificates::ServerCertPem() const {
    return Pem([](BIO* b, void* x) { return PEM_write_bio_X509(b, static_cast<X509*>(x)); }, serverCert.get());
}

// The null cipher and passphrase arguments leave the key unencrypted, so loading it needs no
// password.
std::string TestCertificates::ServerKeyPem() const {
    return Pem(
        [](BIO* b, void* k) {
            return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(k), nullptr, nullptr, 0, nullptr, nullptr);
        },
        serverKey.get());
}

bool TestCertificates::WriteCaFile(const std::string& path) const {
    const std::string pem = CaPem();
    if (pem.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << pem;
    // Flushing first brings buffered write errors into the stream state; a file that failed to
    // open also ends up false here.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace vextest
