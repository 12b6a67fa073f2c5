/*
 * Runs the Python server as a child process and learns its ports through a file. The constructor
 * prepares a private directory, builds the command line, forks, then polls the port file; the
 * destructor stops the child and deletes the directory. Control calls each open a fresh socket to
 * the port found at start, so they need a server that came up.
 */
#pragma once
// The house ad server of tools/house_ads, started on 127.0.0.1 by a test and stopped with it.
// Ports are picked by the system; an https port with a certificate made by openssl for this run
// (trusted by nobody) comes with it. Control calls go through the server's own /_control.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// Owns one child process and one directory for its whole life. A failed start does not throw, so
// callers check Running() first.
class LocalAdServer {
public:
    struct Options {
        std::string mediaDir;  // empty: the committed media of tools/house_ads
        std::string fail = "none";
        int ads = 2;
        double stallSeconds = 20;
        bool https = true;
    };

    explicit LocalAdServer(Options options) {
        namespace fs = std::filesystem;
        // The process id separates test programs running side by side, the counter separates
        // servers within one: the second server of process 4321 gets pomko_ad_server_4321_1.
        dir = fs::temp_directory_path() /
              ("pomko_ad_server_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string tools = std::string(POMKO_TEST_ASSETS_DIR) + "/../../tools/house_ads";
        std::vector<std::string> args = {"python3",
                                         tools + "/house_ad_server.py",
                                         "--port",
                                         "0",
                                         "--port-file",
                                         (dir / "ports").string(),
                                         "--fail",
                                         options.fail,
                                         "--ads",
                                         std::to_string(options.ads),
                                         "--stall",
                                         std::to_string(options.stallSeconds),
                                         "--lifetime",
                                         "300",
                                         "--exit-with-parent"};
        if (!options.mediaDir.empty()) args.insert(args.end(), {"--media", options.mediaDir});
        if (options.https) {
            std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
            std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
                              " -out " + cert + " >/dev/null 2>&1";
            // When openssl is missing or fails, the https arguments are left out and the server is
            // still started with plain http.
            if (std::system(cmd.c_str()) == 0)
                args.insert(args.end(), {"--https-port", "0", "--cert", cert, "--key", key});
        }
        pid = ::fork();
        if (pid == 0) {
            // The pointers refer to the strings in args, which the child has as its own copy after
            // the fork. execvp needs the closing null pointer. It returns only on failure, and
            // _exit then ends the child without running the exit handlers inherited from the test
            // program.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp("python3", argv.data());
            ::_exit(127);
        }
        // Waits at most 400 x 25 ms = 10 s. Until the file exists and holds a number, the read
        // leaves httpPort at 0 and the loop goes on; if that never changes, Running() stays false.
        for (int i = 0; i < 400 && httpPort == 0; ++i) {
            std::ifstream in(dir / "ports");
            in >> httpPort >> httpsPort;
            if (httpPort == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ~LocalAdServer() {
        // A failed fork leaves -1 here, and kill with -1 would signal every process the user may
        // signal. The waitpid reaps the child, so no zombie stays behind and the directory is
        // deleted only after the server has ended.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        // With an error code remove_all reports failure instead of throwing, which would end the
        // program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A copy would stop the same process and delete the same directory a second time.
    LocalAdServer(const LocalAdServer&) = delete;
    LocalAdServer& operator=(const LocalAdServer&) = delete;

    // Tells whether a port was reported at start; it does not ask the process again.
    bool Running() const { return httpPort != 0; }
    std::string Http() const { return "http://127.0.0.1:" + std::to_string(httpPort); }
    std::string Https() const { return "https://127.0.0.1:" + std::to_string(httpsPort); }
    int HttpsPort() const { return httpsPort; }
    // Switches the failure mode of the running server.
    void SetFail(const std::string& mode) { Control("{\"fail\":\"" + mode + "\"}"); }
    // What the server was sent, as JSON text.
    std::string RequestLog() const { return Raw("GET", "/_control/log", ""); }
    static std::string FreePortUrl() { return "http://127.0.0.1:9"; }

private:
    // The answer is dropped, but Raw reads until the connection ends, so a mode switch returns
    // only after the exchange is over.
    void Control(const std::string& json) const { Raw("POST", "/_control", json); }
    // One plain HTTP/1.0 exchange over a socket of our own; the body of the answer.
    std::string Raw(const std::string& method, const std::string& path, const std::string& body) const {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return "";
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(httpPort));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string out;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            // Content-Length counts the bytes of the body. Closing the connection marks the end of
            // the answer, which is why the receive loop can simply run until recv gives 0, or a
            // negative value on error.
            std::string req = method + " " + path +
                              " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
            [[maybe_unused]] ssize_t w = ::send(fd, req.data(), req.size(), 0);
            char buf[4096];
            ssize_t n;
            while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, static_cast<size_t>(n));
        }
        ::close(fd);
        // The first blank line ends the headers, and its four characters are skipped. Without one,
        // as after a refused connection, the result is empty, so callers cannot tell that from an
        // empty body.
        size_t split = out.find("\r\n\r\n");
        return split == std::string::npos ? "" : out.substr(split + 4);
    }
    // A static inside an inline function is one variable for the whole program, however many
    // sources include this header.
    static int& counter() {
        static int c = 0;
        return c;
    }

    std::filesystem::path dir;
    pid_t pid = -1;
    int httpPort = 0;
    int httpsPort = 0;
};

}  // namespace TestSupport
