#pragma once

// A web server on 127.0.0.1 inside a test, standing in for the forecast service: it answers each
// request with what the test's function says (a status, a body, a delay before answering), one
// request at a time, and records the targets asked for. Nothing leaves the machine.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pyrelle::fixtures {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0; // before the answer; the server stops waiting when it is stopped
    };
    using Answer = std::function<Reply(const std::string& target)>;

    explicit LocalHttpServer(Answer answer)
        : answer_(std::move(answer))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(listener_, 8) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0
            || ::pipe(stop_) != 0)
            throw std::runtime_error("the local server could not listen");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    ~LocalHttpServer()
    {
        const char stop = 's';
        (void)!::write(stop_[1], &stop, 1);
        thread_.join();
        ::close(listener_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    // The base address to name in the environment variable.
    std::string Base() const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + "/v1/forecast";
    }

    std::vector<std::string> Targets() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }

private:
    // Waits for `fd` to be readable, or for the stop; false when stopped or past `timeoutMs`.
    bool WaitFor(int fd, int timeoutMs)
    {
        pollfd fds[2] = { { fd, POLLIN, 0 }, { stop_[0], POLLIN, 0 } };
        if (::poll(fds, 2, timeoutMs) <= 0)
            return false;
        return !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP));
    }

    void Serve()
    {
        for (;;) {
            if (!WaitFor(listener_, -1))
                return;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos && WaitFor(client, 2000)) {
                const ssize_t got = ::read(client, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                request.append(buffer, std::size_t(got));
            }
            const std::size_t space = request.find(' ');
            const std::size_t end = request.find(' ', space + 1);
            const std::string target = space == std::string::npos || end == std::string::npos
                ? std::string()
                : request.substr(space + 1, end - space - 1);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                targets_.push_back(target);
            }
            const Reply reply = answer_(target);
            if (reply.delayMs > 0) {
                pollfd stop = { stop_[0], POLLIN, 0 };
                if (::poll(&stop, 1, reply.delayMs) > 0) {
                    ::close(client);
                    return;
                }
            }
            const std::string response = "HTTP/1.1 " + std::to_string(reply.status)
                + (reply.status == 200 ? " OK" : " Error")
                + "\r\nContent-Type: application/json\r\nContent-Length: "
                + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
            std::size_t sent = 0;
            while (sent < response.size()) {
                const ssize_t put
                    = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (put <= 0)
                    break;
                sent += std::size_t(put);
            }
            ::shutdown(client, SHUT_WR);
            ::close(client);
        }
    }

    Answer answer_;
    int listener_ = -1;
    int stop_[2] = { -1, -1 };
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
};

} // namespace pyrelle::fixtures
