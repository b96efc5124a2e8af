// vexmoor_timeserver: a stand-in for the outside time service, for end-to-end runs of the game
// on this machine. It serves GET /api/timezone/Europe/London (any path, in fact) over HTTPS on
// 127.0.0.1 with a certificate made when it starts, signed by a throw-away CA that it writes
// as ca.pem; a run trusts it through the settings overlay:
//
//   build/asan/vexmoor_timeserver --time 2026-12-25T21:20:11Z --cert-dir /tmp/ts --port-file /tmp/ts/port &
//   echo '{"timeServiceHost": "127.0.0.1:'$(cat /tmp/ts/port)'", "timeServiceCaFile": "/tmp/ts/ca.pem"}' > /tmp/ts/settings.json
//   VEXMOOR_SETTINGS=/tmp/ts/settings.json build/asan/vexmoor time
//
// Options:
//   --time ISO        the utc_datetime it answers (any "YYYY-MM-DDTHH:MM:SS[.f][offset]", read
//                     as UTC); without it, this computer's clock at each request
//   --status N        the HTTP status of every answer (default 200)
//   --body TEXT       answer TEXT instead of the time record (a malformed answer)
//   --cert-dir DIR    where ca.pem is written (made when missing); without it, a temporary
//                     folder removed at exit, named on stderr
//   --port N          listen on this port (default: any free one)
//   --port-file F     write the port to F (whole, once listening) instead of stdout
//   --seconds S       stop after S seconds (default: run until SIGTERM, SIGINT or SIGHUP)
// Once it listens it prints the port on stdout (or into --port-file), then one line per
// request on stderr. Exit status 0 when stopped, 2 for bad options or when it cannot serve.
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/TimeService.h"
#include "support/LoopbackHttpsServer.h"

namespace {

constexpr const char* kUsage =
    "usage: vexmoor_timeserver [--time ISO] [--status N] [--body TEXT] [--cert-dir DIR]\n"
    "                          [--port N] [--port-file F] [--seconds S]\n";

int Bad(const std::string& message) {
    std::fprintf(stderr, "vexmoor_timeserver: %s\n%s", message.c_str(), kUsage);
    return 2;
}

bool WholeNumber(const std::string& text, long lo, long hi, long& out) {
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < lo || value > hi) return false;
    out = value;
    return true;
}

// "2026-12-25T21:20:11.000000+00:00", the service's own form.
std::string ServiceForm(std::int64_t seconds) {
    std::string iso = vex::FormatUtcIso(seconds);  // "...T21:20:11Z"
    iso.pop_back();
    return iso + ".000000+00:00";
}

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::int64_t> fixedTime;
    long status = 200;
    std::optional<std::string> body;
    std::string certDir, portFile;
    long port = 0;
    std::optional<double> seconds;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (a == "--time") {
            auto v = value();
            if (!v || !(fixedTime = vex::ParseUtcDateTime(*v))) return Bad("--time needs a date and time like 2026-12-25T21:20:11Z");
        } else if (a == "--status") {
            auto v = value();
            if (!v || !WholeNumber(*v, 100, 599, status)) return Bad("--status needs an HTTP status from 100 to 599");
        } else if (a == "--body") {
            if (!(body = value())) return Bad("--body needs a text");
        } else if (a == "--cert-dir") {
            auto v = value();
            if (!v || v->empty()) return Bad("--cert-dir needs a folder");
            certDir = *v;
        } else if (a == "--port") {
            auto v = value();
            if (!v || !WholeNumber(*v, 1, 65535, port)) return Bad("--port needs a port from 1 to 65535");
        } else if (a == "--port-file") {
            auto v = value();
            if (!v || v->empty()) return Bad("--port-file needs a file");
            portFile = *v;
        } else if (a == "--seconds") {
            auto v = value();
            char* end = nullptr;
            double s = v ? std::strtod(v->c_str(), &end) : -1;
            if (!v || v->empty() || *end != '\0' || !(s >= 0 && s <= 1e7)) return Bad("--seconds needs a number from 0 to 10000000");
            seconds = s;
        } else {
            return Bad("unknown option '" + a + "'");
        }
    }
    if (!certDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(certDir, ec);
        if (ec) return Bad("cannot make the folder " + certDir + ": " + ec.message());
    }

    // The stop signals are taken by this thread alone (the server's threads inherit the mask).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stopSignals, s);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const auto started = std::chrono::steady_clock::now();
    vextest::LoopbackHttpsServer::Options options;
    options.certDir = certDir;
    options.port = static_cast<int>(port);
    vextest::LoopbackHttpsServer server(
        [&](const std::string& path) {
            vextest::LoopbackHttpsServer::Response r;
            r.status = static_cast<int>(status);
            if (body) {
                r.body = *body;
            } else {
                const std::int64_t now = fixedTime ? *fixedTime : NowSeconds();
                r.body = "{\"abbreviation\":\"GMT\",\"timezone\":\"Europe/London\",\"utc_datetime\":\"" + ServiceForm(now) +
                         "\",\"unixtime\":" + std::to_string(now) + "}";
            }
            std::fprintf(stderr, "vexmoor_timeserver: GET %s -> %d\n", path.c_str(), r.status);
            return r;
        },
        options);
    if (!server.running()) return Bad(server.error());

    std::fprintf(stderr, "vexmoor_timeserver: serving https://%s/api/timezone/Europe/London, CA file %s\n",
                 server.Host().c_str(), server.caFile().c_str());
    if (portFile.empty()) {
        std::printf("%d\n", server.port());
        std::fflush(stdout);
    } else {
        // Written aside and renamed, so a reader never sees half a number.
        const std::string aside = portFile + ".tmp";
        {
            std::ofstream out(aside, std::ios::trunc);
            out << server.port() << "\n";
            if (!out.flush()) return Bad("cannot write " + aside);
        }
        std::error_code ec;
        std::filesystem::rename(aside, portFile, ec);
        if (ec) return Bad("cannot write " + portFile + ": " + ec.message());
    }

    for (;;) {
        timespec wait{1, 0};
        if (seconds) {
            const double left = *seconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (left <= 0) break;
            if (left < 1) wait = {0, static_cast<long>(left * 1e9)};
        }
        const int got = sigtimedwait(&stopSignals, nullptr, &wait);
        if (got > 0) break;
    }
    return 0;
}
