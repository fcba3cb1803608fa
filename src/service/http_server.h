#pragma once
// Serves the control service over HTTP with JSON bodies: each route runs the same command
// line through the control gate as the line protocol does, so the rules, the command log
// and the busy gate are shared; GET /api/events streams every change of a card as
// Server-Sent Events. Requests run on the server's own threads, never the window's.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace kov {
class CardEditor;
class ControlGate;
}  // namespace kov

namespace kov::service {

// Event streams served at once; more are answered 503.
inline constexpr int kMaxEventStreams = 32;
// Events a stream may leave unsent before it is dropped.
inline constexpr std::size_t kMaxQueuedEvents = 256;
// Seconds between the comments that keep an idle stream open.
inline constexpr int kEventKeepAliveSeconds = 15;

class HttpServer {
public:
    HttpServer(ControlGate& gate, CardEditor& editor);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on address and port (0: a free port). With a token every request must carry
    // "Authorization: Bearer <token>". False, with the reason in error, when the address
    // cannot be listened on.
    bool Listen(const std::string& address, int port, std::optional<std::string> token,
                std::string& error);
    // The port listened on; 0 before Listen.
    int Port() const;

    // Ends the event streams, stops listening and waits for the requests in progress (a
    // kept-alive connection or a request still arriving holds it back 2 s at most). The
    // server does not listen again.
    void Stop();

    // Event streams open now.
    int StreamCount() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kov::service
