#pragma once
// A small HTTPS server on 127.0.0.1 (a free port picked by the system unless one is asked
// for) for tests of code that fetches over TLS, the sibling of LoopbackHttpServer. Its
// certificate is made when it starts, signed by a throw-away CA whose PEM file it writes
// into a folder (a temporary one removed at the end, or one the caller names), so a client
// trusts it only when told to use that CA file. Every GET gets the handler's answer: a
// status, a body, an optional Location header, and optionally a tail that keeps arriving a
// piece at a time (a slow or never-ending body) until it is done, the client goes away or
// the server stops. The server is stopped and its threads joined on destruction.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TestCertificates.h"

namespace httplib {
class SSLServer;
}

namespace vextest {

class LoopbackHttpsServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::string location;  // sent as a Location header when not empty
        // After the body, `tail` is sent every `tailEveryMs` ms, `tailCount` times (-1: for
        // ever). A tailEveryMs of 0 sends the body whole with its length.
        std::string tail = " ";
        int tailEveryMs = 0;
        int tailCount = -1;
    };
    // Called on a server thread with the request path.
    using Handler = std::function<Response(const std::string& path)>;

    struct Options {
        // What the certificate is for: IPv4 addresses and host names.
        std::vector<std::string> names = {"127.0.0.1", "localhost"};
        // Where ca.pem is written; empty: a temporary folder removed with the server.
        std::string certDir;
        int port = 0;  // 0: any free port
    };

    explicit LoopbackHttpsServer(Handler handler) : LoopbackHttpsServer(std::move(handler), Options{}) {}
    LoopbackHttpsServer(Handler handler, Options options);
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    // False when the certificates, the CA file or the socket could not be made (see error()).
    bool running() const { return port_ != 0; }
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // "127.0.0.1:<port>", the form the game's host settings take.
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    // The CA file a client must name to trust this server.
    const std::string& caFile() const { return caFile_; }
    // GET requests that reached the handler.
    int requestCount() const { return requests_.load(); }
    std::vector<std::string> paths() const;

private:
    Handler handler_;
    std::string error_;
    std::string tempDir_;
    std::string caFile_;
    std::optional<TestCertificates> certificates_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> loopEnded_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
};

}  // namespace vextest
