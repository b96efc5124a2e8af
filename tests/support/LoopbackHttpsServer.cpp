/*
 * Runs a TLS server on a background thread and answers each GET through the caller's handler. The
 * constructor makes the certificates, writes the CA file, registers the route, binds the port and
 * only then starts the thread; a failed step records an error and leaves the port at 0. Request
 * callbacks share the counter, the path list and the stop flag with the owner's thread, hence the
 * atomics and the mutex. The destructor raises the stop flag before it stops and joins, so slow
 * bodies end early.
 */
#include "support/LoopbackHttpsServer.h"

#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

namespace vextest {
namespace {

// Returns an empty string when no folder could be made. mkdtemp overwrites the X characters in
// place, so it gets a writable, null-terminated copy of the template.
std::string MakeScratchDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec) / "vexmoor-tests";
    std::filesystem::create_directories(base, ec);
    std::string templ = (base / "https-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    char* made = ::mkdtemp(buf.data());
    return made ? std::string(made) : std::string();
}

}  // namespace

LoopbackHttpsServer::LoopbackHttpsServer(Handler handler, Options options) : handler_(std::move(handler)) {
    certificates_ = TestCertificates::Make(options.names);
    if (!certificates_) {
        error_ = "the certificates could not be made";
        return;
    }
    std::string dir = options.certDir;
    if (dir.empty()) {
        tempDir_ = MakeScratchDir();
        dir = tempDir_;
    }
    caFile_ = (std::filesystem::path(dir) / "ca.pem").string();
    // With an empty folder name the path would be plain "ca.pem" in the working directory, so that
    // case is refused before anything is written.
    if (dir.empty() || !certificates_->WriteCaFile(caFile_)) {
        error_ = "cannot write " + caFile_;
        return;
    }
    server_ = std::make_unique<httplib::SSLServer>(certificates_->serverCert.get(), certificates_->serverKey.get());
    if (!server_->is_valid()) {
        error_ = "the TLS server could not be set up";
        return;
    }
    // One request per connection, and short waits, so a stop never waits on an idle client.
    server_->set_keep_alive_max_count(1);
    server_->set_read_timeout(2, 0);
    server_->set_write_timeout(2, 0);
    server_->Get(R"(.*)", [this](const httplib::Request& request, httplib::Response& response) {
        ++requests_;
        {
            // The lock covers only the append, so the handler runs without it and may itself call
            // paths().
            std::lock_guard lock(mutex_);
            paths_.push_back(request.path);
        }
        Response answer = handler_(request.path);
        response.status = answer.status;
        if (!answer.location.empty()) response.set_header("Location", answer.location);
        if (answer.tailEveryMs <= 0) {
            response.set_content(answer.body, "application/json");
            return;
        }
        // The provider outlives this callback and may be copied, so the count of tail pieces sent
        // is shared between copies.
        auto sent = std::make_shared<int>(-1);  // -1: the body is still to go
        // A type that is never compressed, so each piece goes out as it is written.
        response.set_chunked_content_provider(
            "application/octet-stream", [this, answer, sent](std::size_t, httplib::DataSink& sink) {
                if (stopping_.load()) return false;
                if (*sent < 0) {
                    *sent = 0;
                    return answer.body.empty() || sink.write(answer.body.data(), answer.body.size());
                }
                // With a tailCount of 2 the calls send the body, a piece, a piece, and then finish
                // here; a negative count never finishes here.
                if (answer.tailCount >= 0 && *sent >= answer.tailCount) {
                    sink.done();
                    return true;
                }
                // Wait in small steps, so a stop ends the wait at once.
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.tailEveryMs);
                while (std::chrono::steady_clock::now() < until) {
                    if (stopping_.load()) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                ++*sent;
                return sink.write(answer.tail.data(), answer.tail.size());
            });
    });
    if (options.port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        // A failed bind gives a negative number, turned into 0 because running() tests for that.
        if (port_ <= 0) port_ = 0;
    } else if (server_->bind_to_port("127.0.0.1", options.port)) {
        port_ = options.port;
    }
    if (port_ == 0) {
        error_ = "cannot listen on 127.0.0.1";
        return;
    }
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        // Set once the loop returns, so the constructor's wait below also ends if listening fails
        // at once.
        loopEnded_.store(true);
    });
    // A stop asked before the loop runs would be lost, so wait for it to run.
    while (!server_->is_running() && !loopEnded_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
    stopping_.store(true);
    // There is no thread if the constructor gave up early, and server_ may then be null.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
    server_.reset();
    // Set only for a folder made here, so a caller's certDir is left in place.
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

// Returns a copy taken under the lock, since requests may still be adding paths.
std::vector<std::string> LoopbackHttpsServer::paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

}  // namespace vextest
