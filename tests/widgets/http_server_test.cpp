// HTTP with JSON: what a request sends and answers, the statuses of its errors, the token,
// the event stream and the busy gate, with a plain HTTP client on the loopback address.

#include <httplib.h>

#include <QTest>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "app/control_fields.h"
#include "fixtures/test_program.h"
#include "service/http_server.h"
#include "service/json_reply.h"

using kov::service::HttpServer;
using Json = nlohmann::ordered_json;
using Frames = std::vector<std::vector<std::uint8_t>>;

namespace {

// Starts a server on a free port and clears the frames sent at startup, so each test's TakeFrames
// sees only what its requests caused.
struct Served {
    explicit Served(std::optional<std::string> token = std::nullopt) {
        std::string error;
        // Port 0 lets the system choose the port, which tests read back with Port(); a failed
        // Listen ends the run with the server's reason.
        if (!server.Listen("127.0.0.1", 0, std::move(token), error))
            qFatal("%s", error.c_str());
        program.TakeFrames();
    }

    // program must be declared before server: members are built in declaration order, and server's
    // initializer takes program's gate and editor.
    kov::test::TestProgram program;
    HttpServer server{program.Context().gate, program.Context().editor};
};

// Call always fills status; allow holds the Allow header and is empty when the reply has none.
struct Reply {
    int status = 0;
    Json body;
    std::string allow;
};

// One request on a connection of its own; the body parsed as JSON.
Reply Call(int port, const std::string& method, const std::string& path,
           const std::string& body = {}, const httplib::Headers& headers = {}) {
    // A new client per call, so nothing from an earlier request carries over; the keep-alive test
    // builds its own client.
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20);
    // Starts as a failed result, so a method name not listed below ends in the no-answer qFatal
    // instead of reading an empty result.
    httplib::Result result{nullptr, httplib::Error::Unknown};
    if (method == "GET")
        result = client.Get(path, headers);
    else if (method == "POST")
        result = client.Post(path, headers, body, "application/json");
    else if (method == "PUT")
        result = client.Put(path, headers, body, "application/json");
    else if (method == "PATCH")
        result = client.Patch(path, headers, body, "application/json");
    else if (method == "DELETE")
        result = client.Delete(path, headers, body, "application/json");
    if (!result)
        qFatal("%s %s: no answer (%s)", method.c_str(), path.c_str(),
               httplib::to_string(result.error()).c_str());
    // Parsing with exceptions off yields a discarded value on bad JSON, checked next; every reply,
    // error replies included, must be JSON.
    Reply reply{result->status, Json::parse(result->body, nullptr, false),
                result->get_header_value("Allow")};
    if (reply.body.is_discarded())
        qFatal("%s %s: not JSON: %s", method.c_str(), path.c_str(), result->body.c_str());
    return reply;
}

QString Text(const Json& json) {
    // dump() with no indent gives compact text, and ordered_json keeps keys in written order, so
    // comparing two Texts checks key order as well as values.
    return QString::fromStdString(json.dump());
}

// A member of the reply's object as JSON text; "null" when it has none.
QString Field(const Reply& reply, const char* key) {
    // A missing key and a present null both give "null", so a test that needs to tell them apart
    // must look at the body itself.
    return reply.body.is_object() && reply.body.contains(key) ? Text(reply.body.at(key))
                                                              : QString("null");
}

// The events a stream has received so far, read on a thread of its own.
class EventReader {
public:
    // The thread starts in the initializer list; thread_ is the last member, so the mutex, text
    // and atomics it uses already exist when it runs.
    EventReader(int port, httplib::Headers headers = {})
        : thread_([this, port, headers] {
              httplib::Client client("127.0.0.1", port);
              client.set_read_timeout(30);
              const auto result = client.Get(
                  "/api/events", headers,
                  [this](const httplib::Response& response) {
                      // Taken as soon as the headers arrive; returning true keeps the stream open.
                      status_ = response.status;
                      return true;
                  },
                  [this](const char* data, std::size_t size) {
                      // The reading thread appends while tests call Text() on the main thread, so
                      // both go through mutex_.
                      std::lock_guard lock(mutex_);
                      text_.append(data, size);
                      return true;
                  });
              // Set once Get returns, whether the server ended the stream or the 30 second read
              // timeout passed.
              ended_ = true;
          }) {}
    // Joins, so destroying a reader waits for its stream to end; tests stop the server before
    // their readers go out of scope.
    ~EventReader() { thread_.join(); }

    std::string Text() const {
        // Returns a copy taken under the lock, never a reference into the growing buffer.
        std::lock_guard lock(mutex_);
        return text_;
    }
    int Status() const { return status_; }
    bool Ended() const { return ended_; }

private:
    mutable std::mutex mutex_;
    std::string text_;
    std::atomic<int> status_ = 0;
    std::atomic<bool> ended_ = false;
    std::thread thread_;
};

}  // namespace

class HttpServerTest : public QObject {
    Q_OBJECT

private slots:
    // Digits become numbers, comma lists become arrays and an empty value an empty array, quoted
    // text keeps its spaces, and a bare word becomes true. Anything not cleanly numeric (a quoted
    // number, a mixed list, a number too large) stays a string, and empty text gives an empty
    // object.
    void replyTextsBecomeJsonObjects() {
        const struct {
            const char* text;
            const char* json;
        } cases[] = {
            {"source=3 asked=-5", R"({"source":3,"asked":-5})"},
            {"input=129,130 output=", R"({"input":[129,130],"output":[]})"},
            {"port=COM7 open=1 screen=3840x2160",
             R"({"port":"COM7","open":1,"screen":"3840x2160"})"},
            {"time=\"2026-05-01 08:00:00\"", R"({"time":"2026-05-01 08:00:00"})"},
            {"file=\"wall one.scpx\" ignored=0", R"({"file":"wall one.scpx","ignored":0})"},
            {"template=3 nofile", R"({"template":3,"nofile":true})"},
            {"code=\"7\" list=1,x big=12345678901234567890",
             R"({"code":"7","list":"1,x","big":"12345678901234567890"})"},
            {"", "{}"},
        };
        for (const auto& c : cases)
            QCOMPARE(Text(kov::service::ReplyObject(c.text)), QString(c.json));
    }

    // 150 is above the largest brightness, so the reply gives the used 100 with the asked 150;
    // source 3 fits and has no asked entry.
    void aPatchSendsTheWindowsFramesAndTellsTheValuesUsedAndAsked() {
        Served s;
        const Reply reply =
            Call(s.server.Port(), "PATCH", "/api/cards/129", R"({"source": 3, "brightness": 150})");
        QCOMPARE(reply.status, 200);
        QCOMPARE(Text(reply.body), Text(Json::parse(R"({"card":129,"fields":{"source":{"used":3},
                                     "brightness":{"used":100,"asked":150}}})")));
        // The same edits made in the window send the same frames.
        kov::test::TestProgram window;
        // A second program, untouched by HTTP, applies the used values through the window's path;
        // its frames must equal the server's byte for byte.
        window.TakeFrames();
        auto& editor = window.Context().editor;
        QVERIFY(kov::SetControlField(editor, 129, "source", 3, kov::EditOrigin::kWindow).result ==
                kov::FieldSet::Result::kSet);
        QVERIFY(
            kov::SetControlField(editor, 129, "brightness", 100, kov::EditOrigin::kWindow).result ==
            kov::FieldSet::Result::kSet);
        const Frames expected = window.TakeFrames();
        // Guards against passing because both sides sent nothing.
        QVERIFY(!expected.empty());
        QCOMPARE(s.program.TakeFrames(), expected);

        const Reply read = Call(s.server.Port(), "GET", "/api/cards/129/brightness");
        // The stored value is the clamped one.
        QCOMPARE(Text(read.body), QString(R"({"brightness":100})"));
    }

    // Fields are applied in body order: source is set, gamma is unknown so the request stops
    // there, and brightness is never reached.
    void aPatchStopsAtTheFirstErrorAndTellsWhatWasSet() {
        Served s;
        const Reply reply = Call(s.server.Port(), "PATCH", "/api/cards/129",
                                 R"({"source": 2, "gamma": 3, "brightness": 77})");
        QCOMPARE(reply.status, 404);
        // The error reply still lists the fields already set, since they stay set.
        QCOMPARE(Text(reply.body),
                 Text(Json::parse(R"({"error":"unknown-field","message":"gamma","card":129,
                                     "field":"gamma","fields":{"source":{"used":2}}})")));
        QCOMPARE(Text(Call(s.server.Port(), "GET", "/api/cards/129/source").body),
                 QString(R"({"source":2})"));
        const Reply brightness = Call(s.server.Port(), "GET", "/api/cards/129/brightness");
        // Checks only that 77 was not stored; the starting brightness is not assumed.
        QVERIFY(Field(brightness, "brightness") != "77");
    }

    void repliesAreJsonObjects() {
        Served s;
        const int port = s.server.Port();
        const Reply cards = Call(port, "GET", "/api/cards");
        QCOMPARE(cards.status, 200);
        // The test program has input cards 129 to 132 and output cards 1 to 4, the numbers used
        // throughout.
        QCOMPARE(Text(cards.body), QString(R"({"input":[129,130,131,132],"output":[1,2,3,4]})"));
        const Reply status = Call(port, "GET", "/api/status");
        QCOMPARE(Field(status, "open"), Text(Json(1)));
        QCOMPARE(Field(status, "port"), Text(Json("COM7")));
        QCOMPARE(Field(status, "input"), Field(cards, "input"));
        const Reply screen = Call(port, "PUT", "/api/screen", R"({"width":100,"height":100})");
        // 100 is under the screen minimum, so both sides come back as 128, and a later GET returns
        // the same stored size.
        QCOMPARE(Text(screen.body), QString(R"({"width":128,"height":128})"));
        QCOMPARE(Text(Call(port, "GET", "/api/screen").body), Text(screen.body));
        const Reply card = Call(port, "GET", "/api/cards/1");
        QCOMPARE(Field(card, "card"), Text(Json(1)));
        QCOMPARE(Field(card, "kind"), Text(Json("output")));
        QVERIFY(card.body.value("gamma", Json()).is_number_integer());
        QCOMPARE(Text(Call(port, "POST", "/api/save", R"({"file":"wall one.scpx"})").body),
                 QString(R"({"file":"wall one.scpx"})"));
        // open answers with the file and its ignored count, here 0.
        QCOMPARE(Text(Call(port, "POST", "/api/open", R"({"file":"wall one.scpx"})").body),
                 QString(R"({"file":"wall one.scpx","ignored":0})"));
        QCOMPARE(Call(port, "POST", "/api/fade", R"({"picture":1,"seconds":2})").status, 200);
        // curl -d sends a form's content type; the body is read as JSON all the same.
        httplib::Client client("127.0.0.1", port);
        const auto form =
            client.Patch("/api/cards/129", R"({"source":1})", "application/x-www-form-urlencoded");
        QVERIFY(form);
        // Trimmed so that whitespace around the JSON does not fail the comparison.
        QCOMPARE(QString::fromStdString(form->body).trimmed(),
                 QString(R"({"card":129,"fields":{"source":{"used":1}}})"));
    }

    // One server answers every case in turn; afterwards no frame at all may have been sent, so no
    // refused request has a partial effect.
    void errorsAnswerTheirStatusAndSendNothing() {
        Served s;
        // A value of the wrong JSON type ("3", 1.5) or one past the 32-bit unsigned range
        // (4294967296) is a bad value and is never converted; an empty object or an array is a
        // syntax error.
        const struct {
            const char* method;
            const char* path;
            std::string body;
            int status;
            const char* code;
        } cases[] = {
            {"GET", "/api/cards/7", "", 404, "unknown-card"},
            {"GET", "/api/cards/x1", "", 404, "unknown-card"},
            {"GET", "/api/cards/129/nosuch", "", 404, "unknown-field"},
            {"GET", "/api/nothing", "", 404, "unknown-route"},
            {"GET", "/index.html", "", 404, "unknown-route"},
            {"DELETE", "/api/cards/129", "", 405, "method-not-allowed"},
            {"PATCH", "/api/cards/129", R"({"source":99})", 400, "bad-value"},
            {"PATCH", "/api/cards/129", R"({"source":"3"})", 400, "bad-value"},
            {"PATCH", "/api/cards/129", R"({"source":1.5})", 400, "bad-value"},
            {"PATCH", "/api/cards/129", R"({"source":4294967296})", 400, "bad-value"},
            {"PATCH", "/api/cards/129", R"({"source 3":1})", 404, "unknown-field"},
            {"PATCH", "/api/cards/129", R"({})", 400, "syntax"},
            {"PATCH", "/api/cards/129", R"([1,2])", 400, "syntax"},
            {"PATCH", "/api/cards/7", R"({"source":1})", 404, "unknown-card"},
            {"PUT", "/api/screen", R"({"width":100})", 400, "syntax"},
            {"PUT", "/api/screen", R"({"width":-1,"height":5})", 400, "bad-value"},
            {"POST", "/api/fade", R"({"picture":1,"seconds":9})", 400, "bad-value"},
            {"POST", "/api/fade", R"({"picture":1})", 400, "syntax"},
            {"POST", "/api/templates/16/recall", "", 400, "bad-value"},
            {"POST", "/api/templates/one/store", "", 400, "bad-value"},
            {"POST", "/api/detect", "", 400, "confirm"},
            {"POST", "/api/factory-reset", R"({"confirm":"yes"})", 400, "confirm"},
            {"POST", "/api/open", R"({"file":"../x.scpx"})", 400, "bad-value"},
            {"POST", "/api/open", "{\"file\":\"a\\\"b.scpx\"}", 400, "bad-value"},
            {"POST", "/api/open", R"({"file":"missing.scpx"})", 502, "failed"},
            {"POST", "/api/sync", R"({"fiel":"x.scpx"})", 400, "syntax"},
            {"POST", "/api/status", "", 405, "method-not-allowed"},
            {"POST", "/api/schedule/stop", R"({"x":1})", 400, "syntax"},
            {"PUT", "/api/clock", R"({"time":"yesterday"})", 400, "bad-value"},
            {"PUT", "/api/clock", R"({"time":5})", 400, "bad-value"},
            {"GET", "/api/schedule", "", 502, "failed"},
            {"POST", "/api/schedule/start", R"({"file":7})", 400, "bad-value"},
            {"POST", "/api/save", std::string(70 * 1024, ' '), 413, "too-large"},
        };
        for (const auto& c : cases) {
            const Reply reply = Call(s.server.Port(), c.method, c.path, c.body);
            // Label for failure messages; the body is cut to 40 bytes so the 70 KiB case stays
            // readable.
            const QByteArray what = QByteArray(c.method) + " " + c.path + " " +
                                    QByteArray::fromStdString(c.body.substr(0, 40));
            QVERIFY2(reply.status == c.status,
                     what + " answered " + QByteArray::number(reply.status));
            QVERIFY2(Field(reply, "error") == Text(Json(c.code)),
                     what + " " + reply.body.dump().c_str());
            // Every error, whatever its code, carries a text message.
            QVERIFY2(reply.body.value("message", Json()).is_string(), what);
            // A 405 must name the allowed methods in its Allow header.
            if (c.status == 405)
                QVERIFY2(!reply.allow.empty(), what);
        }
        QCOMPARE(s.program.TakeFrames(), Frames{});
    }

    // Unlike the unknown-field case above, none of these bodies may set anything, not even the
    // valid source 3 ahead of the boolean brightness. They are cut off, have a trailing comma,
    // hold two values, hold a byte that is not valid UTF-8, nest 20000 deep, or are a JSON null.
    void aMalformedBodyIsRefusedAndChangesNothing() {
        Served s;
        // All records are snapshotted before any request; the inputs are compared at the end.
        const auto before = s.program.records.Snapshot();
        const std::string bodies[] = {
            R"({"source":)",
            R"({"source":3,})",
            R"({"source":3} {"source":4})",
            "{\"source\":\"\xff\"}",
            std::string(20000, '[') + std::string(20000, ']'),
            R"({"source":3,"brightness":true})",
            "null",
        };
        for (const std::string& body : bodies) {
            const Reply reply = Call(s.server.Port(), "PATCH", "/api/cards/129", body);
            // Only the status and a text message are checked here, not the error code.
            QVERIFY2(reply.status == 400, body.substr(0, 40).c_str());
            QVERIFY2(reply.body.value("message", Json()).is_string(), body.substr(0, 40).c_str());
        }
        QCOMPARE(s.program.TakeFrames(), Frames{});
        QVERIFY(s.program.records.Snapshot().inputs == before.inputs);
    }

    void aTokenIsRequiredWhenOneIsSet() {
        // With a token set, every route needs it, reads included.
        Served s(std::string("s3cret-token"));
        const int port = s.server.Port();
        const Reply none = Call(port, "GET", "/api/cards");
        QCOMPARE(none.status, 401);
        QCOMPARE(Field(none, "error"), Text(Json("unauthorized")));
        // A token one character off is refused, and the refused edit sends nothing.
        const Reply wrong = Call(port, "PATCH", "/api/cards/129", R"({"source":3})",
                                 {{"Authorization", "Bearer s3cret-tokem"}});
        QCOMPARE(wrong.status, 401);
        QCOMPARE(s.program.TakeFrames(), Frames{});
        const Reply right = Call(port, "PATCH", "/api/cards/129", R"({"source":3})",
                                 {{"Authorization", "Bearer s3cret-token"}});
        QCOMPARE(right.status, 200);
        // Exactly one frame for the accepted source change.
        QCOMPARE(s.program.TakeFrames().size(), std::size_t(1));
        // The scheme word is matched without regard to case, but the token on its own, with no
        // scheme, is refused.
        QCOMPARE(
            Call(port, "GET", "/api/cards", {}, {{"Authorization", "bearer s3cret-token"}}).status,
            200);
        QCOMPARE(Call(port, "GET", "/api/cards", {}, {{"Authorization", "s3cret-token"}}).status,
                 401);
        // A refused body is not taken for the next request of a kept-alive connection.
        httplib::Client client("127.0.0.1", port);
        // One connection carries both requests: the server must read past the refused request's
        // body, or those bytes would be parsed as the start of the next request.
        client.set_keep_alive(true);
        const auto refused = client.Patch("/api/cards/129", R"({"source":2})", "application/json");
        QVERIFY(refused && refused->status == 401);
        // Same body, now with the token; it must get 200 on the reused connection.
        client.set_bearer_token_auth("s3cret-token");
        const auto served = client.Patch("/api/cards/129", R"({"source":2})", "application/json");
        QVERIFY(served);
        QCOMPARE(served->status, 200);
    }

    void theEventStreamTellsEveryChangeAndEndsWhenTheServerStops() {
        Served s;
        EventReader reader(s.server.Port());
        // Waits until the server counts the stream, so the edit below cannot happen before the
        // reader is attached.
        QTRY_COMPARE(s.server.StreamCount(), 1);
        // Lines starting with a colon are comments in the server-sent events format; the server
        // opens with one, so the stream shows it is live before any event.
        QTRY_VERIFY(reader.Text().find(": ") == 0);
        // An edit made in the window, then one of a client.
        s.program.Context().editor.SetSource(129, kov::SourceLayer::kInputPicture, 2);
        // Each event is a data line followed by a blank line; origin tells an edit made through
        // the editor (window) from one made over HTTP (remote).
        QTRY_VERIFY(reader.Text().find(R"(data: {"card":129,"part":"source","origin":"window"})"
                                       "\n\n") != std::string::npos);
        QCOMPARE(Call(s.server.Port(), "PATCH", "/api/cards/130", R"({"source":1})").status, 200);
        QTRY_VERIFY(reader.Text().find(R"(data: {"card":130,"part":"source","origin":"remote"})") !=
                    std::string::npos);
        QCOMPARE(reader.Status(), 200);
        // Stopping must end open streams, not just refuse new ones; the reader's Get then returns
        // and sets Ended.
        s.server.Stop();
        QTRY_VERIFY(reader.Ended());
        QCOMPARE(s.server.StreamCount(), 0);
    }

    void aStreamThatStopsReadingIsDroppedAndHoldsNobodyUp() {
        Served s;
        // A client with a small window that asks for the stream and never reads it.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // A raw socket instead of the HTTP client, so the test decides that nothing is ever read.
        QVERIFY(fd >= 0);
        // A small receive buffer makes the system stop taking data soon, so the server's writes
        // back up quickly.
        const int small = 1024;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(s.server.Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        const std::string request = "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        QCOMPARE(::write(fd, request.data(), request.size()), ssize_t(request.size()));
        QTRY_COMPARE(s.server.StreamCount(), 1);
        // The edits go on whatever the stream does with them.
        auto& editor = s.program.Context().editor;
        // Alternates source 1 and 2 so each call changes the value, and stops as soon as the
        // server drops the stream, with 400000 calls as the bound.
        for (int i = 0; i < 400000 && s.server.StreamCount() > 0; ++i)
            editor.SetSource(129, kov::SourceLayer::kInputPicture, 1 + i % 2);
        // The stream must be gone within 10 seconds, and a plain request right after must be
        // served, so the slow reader held up neither the edits nor the server.
        QTRY_COMPARE_WITH_TIMEOUT(s.server.StreamCount(), 0, 10000);
        QCOMPARE(Call(s.server.Port(), "GET", "/api/cards/129/source").status, 200);
        ::close(fd);
    }

    void atMost32StreamsAreServed() {
        Served s;
        std::vector<std::unique_ptr<EventReader>> readers;
        // kMaxEventStreams readers fill every slot; each keeps its connection open on its own
        // thread.
        for (int i = 0; i < kov::service::kMaxEventStreams; ++i)
            readers.push_back(std::make_unique<EventReader>(s.server.Port()));
        QTRY_COMPARE(s.server.StreamCount(), kov::service::kMaxEventStreams);
        // One more stream is refused at once with 503 and the busy code.
        const Reply refused = Call(s.server.Port(), "GET", "/api/events");
        QCOMPARE(refused.status, 503);
        QCOMPARE(Field(refused, "error"), QString(R"("busy")"));
        // Plain requests are still served.
        QCOMPARE(Call(s.server.Port(), "GET", "/api/cards").status, 200);
        // Stop ends all streams, so each reader's destructor, which joins its thread, returns when
        // the vector goes out of scope.
        s.server.Stop();
        for (const auto& reader : readers)
            QTRY_VERIFY(reader->Ended());
    }

    void aPortInUseIsRefusedWithTheReason() {
        Served s;
        HttpServer second(s.program.Context().gate, s.program.Context().editor);
        std::string error;
        // Listening on a port the first server holds must fail, leaving a reason that starts with
        // the address and port and says the port is in use.
        QVERIFY(!second.Listen("127.0.0.1", s.server.Port(), std::nullopt, error));
        QVERIFY2(error.find("127.0.0.1:" + std::to_string(s.server.Port())) == 0, error.c_str());
        QVERIFY2(error.find("in use") != std::string::npos, error.c_str());
        // The failed second server leaves the first one serving.
        QCOMPARE(Call(s.server.Port(), "GET", "/api/cards").status, 200);
    }

    void commandsThatChangeTheRackAreBusyWhileTheWindowHoldsTheLink() {
        Served s;
        const int port = s.server.Port();
        {
            // The hold lasts until the end of this block, and its reason text is what busy replies
            // carry as their message.
            auto hold = s.program.Context().gate.HoldLink("the card configuration dialog is open");
            const Reply busy = Call(port, "PATCH", "/api/cards/129", R"({"source":3})");
            QCOMPARE(busy.status, 503);
            QCOMPARE(Field(busy, "error"), Text(Json("busy")));
            QCOMPARE(Field(busy, "message"), Text(Json("the card configuration dialog is open")));
            // Template recall is refused as well.
            QCOMPARE(Call(port, "POST", "/api/templates/1/recall").status, 503);
            // Reading is still answered.
            QCOMPARE(Call(port, "GET", "/api/cards/129/source").status, 200);
            // None of the refused commands sent a frame.
            QCOMPARE(s.program.TakeFrames(), Frames{});
        }
        // Once the hold object is destroyed, the same request succeeds.
        QCOMPARE(Call(port, "PATCH", "/api/cards/129", R"({"source":3})").status, 200);
    }
};

QTEST_MAIN(HttpServerTest)
#include "http_server_test.moc"
