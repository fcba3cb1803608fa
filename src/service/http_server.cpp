#include "service/http_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "app/card_editor.h"
#include "app/control_gate.h"
#include "core/store/remote_settings.h"
#include "service/http_routes.h"
#include "service/json_reply.h"

namespace kov::service {
namespace {

// Threads for plain requests beside the ones the event streams hold.
constexpr int kRequestThreads = 8;
// An idle kept-alive connection or a slow request holds a thread this long at most, which
// bounds how long Stop waits for it.
constexpr int kIdleSeconds = 2;

constexpr const char* kJsonType = "application/json; charset=utf-8";

void Answer(httplib::Response& res, const HttpAnswer& answer) {
    res.status = answer.status;
    res.set_content(JsonText(answer.body) + "\n", kJsonType);
}

// The error code and message of a status httplib answers by itself.
std::pair<const char*, const char*> ErrorOfStatus(int status) {
    switch (status) {
        case 404:
            return {"unknown-route", "no such route"};
        case 413:
            return {"too-large", "the body is larger than 64 KiB"};
        case 414:
        case 431:
            return {"too-large", "the request line or its headers are too long"};
        case 503:
            return {"busy", "the service is busy"};
        default:
            return status >= 500 ? std::pair{"failed", "the request could not be served"}
                                 : std::pair{"syntax", "the request could not be read"};
    }
}

// An event stream: the events not yet written, and whether it fell too far behind.
struct Stream {
    std::deque<std::string> events;
    bool opened = false;
    bool dropped = false;
};

}  // namespace

class HttpServer::Impl {
public:
    Impl(ControlGate& gate, CardEditor& editor) : gate_(gate), editor_(editor) {
        server_.new_task_queue = [] {
            return new httplib::ThreadPool(kMaxEventStreams + kRequestThreads);
        };
        server_.set_payload_max_length(kMaxHttpBodyBytes);
        server_.set_keep_alive_timeout(kIdleSeconds);
        server_.set_read_timeout(kIdleSeconds);
        server_.set_write_timeout(kIdleSeconds);
        server_.set_tcp_nodelay(true);
        // httplib's default adds SO_REUSEPORT, which lets a second process listen on the
        // same port and take some of the connections; a port in use must be refused.
        server_.set_socket_options([](socket_t socket) {
            const int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res);
        };
        // A POST, PUT, PATCH or DELETE with neither a length nor chunks has no body (curl
        // -X POST without -d); httplib would wait for the connection to close to read one and
        // answer 400 after the read time-out, so such a request is answered here at once.
        server_.set_pre_routing_handler(
            [this](const httplib::Request& req, httplib::Response& res) {
                const bool bodyMethod = req.method == "POST" || req.method == "PUT" ||
                                        req.method == "PATCH" || req.method == "DELETE";
                if (!bodyMethod || req.has_header("Content-Length") ||
                    req.has_header("Transfer-Encoding"))
                    return httplib::Server::HandlerResponse::Unhandled;
                Handle(req, res);
                return httplib::Server::HandlerResponse::Handled;
            });
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        server_.Put(".*", handle);
        server_.Patch(".*", handle);
        server_.Delete(".*", handle);
        server_.Options(".*", handle);
        // What httplib refuses by itself (a body too large, a request it cannot read)
        // gets a JSON body too.
        server_.set_error_handler(httplib::Server::HandlerWithResponse(
            [](const httplib::Request&, httplib::Response& res) {
                if (!res.body.empty() || res.is_chunked_content_provider_)
                    return httplib::Server::HandlerResponse::Unhandled;
                const auto [code, message] = ErrorOfStatus(res.status);
                Answer(res, ErrorAnswer(res.status, code, message));
                return httplib::Server::HandlerResponse::Handled;
            }));
        server_.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
                Answer(res, ErrorAnswer(500, "failed", "the request could not be served"));
            });
        // Every change, whoever made it, goes to every open stream.
        subscription_ = editor_.Subscribe([this](const CardChange& change) {
            std::string event = JsonText(EventObject(change));
            std::lock_guard lock(mutex_);
            for (const auto& stream : streams_) {
                if (stream->events.size() >= kMaxQueuedEvents)
                    stream->dropped = true;  // it stopped reading: it cannot hold up the others
                else
                    stream->events.push_back(event);
            }
            wake_.notify_all();
        });
    }

    ~Impl() {
        editor_.Unsubscribe(subscription_);
        Stop();
    }

    bool Listen(const std::string& address, int port, std::optional<std::string> token,
                std::string& error) {
        if (thread_.joinable()) {
            error = "already listening";
            return false;
        }
        token_ = std::move(token);
        errno = 0;
        const int bound = port == 0 ? server_.bind_to_any_port(address)
                                    : (server_.bind_to_port(address, port) ? port : -1);
        if (bound <= 0) {
            error = address + ":" + std::to_string(port) + ": cannot listen" +
                    (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "");
            return false;
        }
        port_ = bound;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stop only reaches a server that runs: wait until it does.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    int Port() const { return port_; }

    int StreamCount() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(streams_.size());
    }

private:
    // True when the request may be served; otherwise res holds the 401, answered later
    // the more wrong tokens came from the address.
    bool Authorised(const httplib::Request& req, httplib::Response& res) {
        if (!token_)
            return true;
        const std::string header = req.get_header_value("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        const bool bearer =
            header.size() > kBearer.size() &&
            std::equal(kBearer.begin(), kBearer.end(), header.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); });
        std::unique_lock lock(mutex_);
        if (bearer && TokenMatches(*token_, std::string_view(header).substr(kBearer.size()))) {
            failures_.erase(req.remote_addr);
            return true;
        }
        if (failures_.size() > 4096)
            failures_.clear();
        const int delay = FailureDelayMs(++failures_[req.remote_addr]);
        wake_.wait_for(lock, std::chrono::milliseconds(delay), [this] { return stopping_; });
        lock.unlock();
        res.set_header("WWW-Authenticate", "Bearer");
        Answer(res,
               ErrorAnswer(401, "unauthorized",
                           header.empty() ? "send Authorization: Bearer <token>" : "wrong token"));
        return false;
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        // The token is checked once the body has been read, so a refused request leaves
        // nothing unread on a kept-alive connection.
        if (!Authorised(req, res))
            return;
        const HttpPlan plan = PlanRequest(req.method, req.path, req.body);
        const ControlClient client{req.remote_addr, false};
        switch (plan.kind) {
            case HttpPlan::Kind::kRefused:
                if (!plan.allow.empty())
                    res.set_header("Allow", plan.allow);
                Answer(res, ErrorAnswer(plan.error.status, plan.error.code, plan.error.message));
                return;
            case HttpPlan::Kind::kCommand:
                Answer(res, AnswerOf(gate_.Run(plan.lines.front(), client)));
                return;
            case HttpPlan::Kind::kFields: {
                std::vector<ControlReply> replies;
                for (const std::string& line : plan.lines) {
                    replies.push_back(gate_.Run(line, client));
                    if (!replies.back().ok)
                        break;
                }
                Answer(res, FieldsAnswer(plan.card, plan.fields, replies));
                return;
            }
            case HttpPlan::Kind::kEvents:
                OpenStream(req, res);
                return;
        }
    }

    void OpenStream(const httplib::Request& req, httplib::Response& res) {
        auto stream = std::make_shared<Stream>();
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                Answer(res, ErrorAnswer(503, "busy", "the service is stopping"));
                return;
            }
            if (streams_.size() >= static_cast<std::size_t>(kMaxEventStreams)) {
                Answer(res, ErrorAnswer(503, "busy",
                                        "at most " + std::to_string(kMaxEventStreams) +
                                            " event streams are served at once"));
                return;
            }
            if (req.method == "HEAD") {
                res.set_header("Content-Type", "text/event-stream");
                return;
            }
            streams_.insert(stream);
        }
        res.set_header("Cache-Control", "no-store");
        res.set_chunked_content_provider(
            "text/event-stream",
            [this, stream](std::size_t, httplib::DataSink& sink) {
                return WriteEvents(*stream, sink);
            },
            [this, stream](bool) {
                std::lock_guard lock(mutex_);
                streams_.erase(stream);
            });
    }

    // Writes the stream's next events, or a comment after a quiet while; false ends it.
    bool WriteEvents(Stream& stream, httplib::DataSink& sink) {
        std::string text;
        {
            std::unique_lock lock(mutex_);
            if (!stream.opened) {
                stream.opened = true;
                text = ": events of the KOV-Q730 rack\n\n";
            } else {
                wake_.wait_for(lock, std::chrono::seconds(kEventKeepAliveSeconds), [&] {
                    return stopping_ || stream.dropped || !stream.events.empty();
                });
                if (stream.dropped)
                    return false;
                if (stopping_) {
                    lock.unlock();
                    sink.done();
                    return true;
                }
                if (stream.events.empty())
                    text = ": keep-alive\n\n";
                for (; !stream.events.empty(); stream.events.pop_front())
                    text += "data: " + stream.events.front() + "\n\n";
            }
        }
        return sink.write(text.data(), text.size());
    }

    ControlGate& gate_;
    CardEditor& editor_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::optional<std::string> token_;
    mutable std::mutex mutex_;  // the streams, the failures and stopping_
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, int> failures_;  // wrong tokens by address
    std::set<std::shared_ptr<Stream>> streams_;
    int subscription_ = 0;
};

HttpServer::HttpServer(ControlGate& gate, CardEditor& editor)
    : impl_(std::make_unique<Impl>(gate, editor)) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(const std::string& address, int port, std::optional<std::string> token,
                        std::string& error) {
    return impl_->Listen(address, port, std::move(token), error);
}

int HttpServer::Port() const {
    return impl_->Port();
}

void HttpServer::Stop() {
    impl_->Stop();
}

int HttpServer::StreamCount() const {
    return impl_->StreamCount();
}

}  // namespace kov::service
