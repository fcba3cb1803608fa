/*
 * Turns kovctl command lines into the serving process's line protocol and carries them over a
 * local socket or TCP. ServiceLineFor maps the argument words to one protocol line.
 * RunThroughService connects, sends an AUTH line when a token is set, sends the protocol line and
 * reads one reply: a reply starting "ERR " fails, and any other prints without its first three
 * characters. Two commands keep the connection afterwards: watch prints events until a stop
 * signal, and schedule run polls SCHEDULE until the run ends or is stopped. Every read goes
 * through ReadLine with a timeout.
 */
#include "remote_client.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTcpSocket>

#include <functional>
#include <iostream>
#include <memory>
#include <thread>

namespace kovctl {
namespace {

// Used for the connection wait and for the reply to the final SCHEDULE STOP; the AUTH reply may
// take four times this, 12 seconds.
constexpr int kConnectMs = 3000;
// A synchronisation of a full rack takes a few seconds at 9600 baud; detection retries.
constexpr int kReplyMs = 60000;

// A word quoted for the line protocol when it holds a blank.
std::string Quoted(const std::string& word) {
    // Words with a blank or tab, and empty words, are wrapped in double quotes so the server reads
    // them as one word: a b becomes "a b", and an empty word becomes "".
    return word.find_first_of(" \t") == std::string::npos && !word.empty() ? word
                                                                           : "\"" + word + "\"";
}

std::string Joined(const std::vector<std::string>& words, std::size_t from) {
    std::string line;
    for (std::size_t i = from; i < words.size(); ++i)
        line += (line.empty() ? "" : " ") + Quoted(words[i]);
    return line;
}

// A file named on this computer, made absolute: the serving process has its own folder.
std::string AbsoluteFile(const std::string& file) {
    // u8path reads the argument as UTF-8, and absolute resolves it against this process's working
    // directory. The path is quoted afterwards because it may hold blanks.
    return Quoted(std::filesystem::absolute(std::filesystem::u8path(file)).string());
}

// One line from the socket, waiting up to ms; nothing when none came or the line broke.
std::optional<std::string> ReadLine(QIODevice& socket, int ms) {
    // A partly received line keeps the loop waiting, and each wait gets the full ms again, so a
    // line that trickles in may take longer than ms in total.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(ms))
            return std::nullopt;
    }
    // trimmed drops the line end and any surrounding blanks.
    return socket.readLine().trimmed().toStdString();
}

// kovctl schedule run through a serving process: the run is the serving process's; this
// follows it until its last entry fired, and stops it on SIGINT or SIGTERM.
int FollowScheduleRun(QIODevice& socket, const std::function<bool()>& connected,
                      const std::string& where, const std::string& started) {
    StopOnSignals();
    // started is the reply to SCHEDULE START; its first three characters are cut, as for other
    // replies.
    std::cout << "run started through " << where << ": " << started.substr(3) << std::endl;
    while (!StopRequested()) {
        // Polls about every 200 ms, plus however long each reply takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        socket.write("SCHEDULE\n");
        const auto status = ReadLine(socket, kReplyMs);
        // connected() is also checked, so a peer that closed the connection is reported even when
        // a line did arrive.
        if (!status || !connected())
            return Fail("the serving process closed the connection");
        // A plain substring search: any status line containing schedule=stopped ends the follow
        // with success.
        if (status->find("schedule=stopped") != std::string::npos) {
            std::cout << "run ended" << std::endl;
            return kExitOk;
        }
    }
    // Reached only on a stop request. The run belongs to the serving process, so it is asked to
    // stop; the reply is read but not checked.
    socket.write("SCHEDULE STOP\n");
    ReadLine(socket, kConnectMs);
    std::cout << "run stopped" << std::endl;
    return kExitOk;
}

}  // namespace

bool NeedsService(const std::vector<std::string>& args) {
    // args must not be empty, because front() is read without a check.
    const std::string& command = args.front();
    return command == "status" || command == "get" || command == "set" || command == "call" ||
           command == "watch" || command == "fade" || command == "screen";
}

std::optional<std::string> ServiceLineFor(const std::vector<std::string>& args,
                                          std::string& error) {
    const std::string& command = args.front();
    const std::size_t n = args.size();
    // Each command is matched with its exact word count. A count not listed, such as set with two
    // words, reaches the error at the end.
    if (command == "status" && n == 1)
        return "STATUS";
    if (command == "get" && (n == 2 || n == 3))
        return "GET " + Joined(args, 1);
    if (command == "set" && n == 4)
        return "SET " + Joined(args, 1);
    if (command == "screen" && (n == 1 || n == 3))
        return "SCREEN" + std::string(n == 3 ? " " + Joined(args, 1) : "");
    if (command == "fade" && n == 3)
        return "FADE " + Joined(args, 1);
    // call sends the words after it as the raw protocol line, quoting those that hold blanks.
    if (command == "call" && n >= 2)
        return Joined(args, 1);
    if (command == "sync" && n <= 2)
        return n == 1 ? "SYNC" : "SYNC " + AbsoluteFile(args[1]);
    // The template name is appended without quoting, unlike the words that go through Joined.
    if (command == "template" && n == 3 && (args[1] == "recall" || args[1] == "store"))
        return (args[1] == "recall" ? "RECALL " : "STORE ") + args[2];
    if (command == "clock" && n == 2 && (args[1] == "get" || args[1] == "set"))
        return args[1] == "get" ? "CLOCK GET" : "CLOCK SET NOW";
    if (command == "config" && n == 2 && args[1] == "detect")
        return "DETECT CONFIRM";
    if (command == "send" && n >= 2)
        return "SEND " + Joined(args, 1);
    // start and run send the same line; run differs only in that RunThroughService follows the run
    // afterwards.
    if (command == "schedule" && n == 3 && (args[1] == "start" || args[1] == "run"))
        return "SCHEDULE START " + AbsoluteFile(args[2]);
    if (command == "schedule" && n == 2 && args[1] == "stop")
        return "SCHEDULE STOP";
    if (command == "watch" && n == 1)
        return "SUBSCRIBE";
    // Anything unmatched lands here, including service commands given the wrong number of words.
    error = "'" + Joined(args, 0) +
            "' needs the port itself; send the serving process its commands with 'kovctl call "
            "LINE', or stop it";
    return std::nullopt;
}

int RunThroughService(const ServiceAddress& address, const std::vector<std::string>& args) {
    std::string error;
    const auto line = ServiceLineFor(args, error);
    if (!line)
        return Fail(error);
    int argc = 1;
    char name[] = "kovctl";
    char* argv[] = {name, nullptr};
    // QCoreApplication keeps a reference to argc, and argc and argv are locals that outlive app
    // within this function.
    QCoreApplication app(argc, argv);

    std::unique_ptr<QIODevice> socket;
    std::function<bool()> connected;
    std::string where;
    // An empty host selects the local socket; otherwise the host and port are used over TCP.
    if (address.host.empty()) {
        auto local = std::make_unique<QLocalSocket>();
        where = address.socket.string();
        local->connectToServer(QString::fromStdString(where));
        if (!local->waitForConnected(kConnectMs))
            return Fail("cannot reach the serving process at " + where + ": " +
                        local->errorString().toStdString());
        // The lambda captures the raw pointer. The unique_ptr keeps owning the socket until the
        // function returns, so every call to connected sees a live object.
        connected = [raw = local.get()] { return raw->state() == QLocalSocket::ConnectedState; };
        socket = std::move(local);
    } else {
        auto tcp = std::make_unique<QTcpSocket>();
        where = address.host + ":" + std::to_string(address.port);
        tcp->connectToHost(QString::fromStdString(address.host),
                           static_cast<quint16>(address.port));
        if (!tcp->waitForConnected(kConnectMs))
            return Fail("cannot reach " + where + ": " + tcp->errorString().toStdString());
        connected = [raw = tcp.get()] { return raw->state() == QAbstractSocket::ConnectedState; };
        socket = std::move(tcp);
    }
    if (address.token) {
        socket->write(QByteArray::fromStdString("AUTH " + *address.token + "\n"));
        const auto reply = ReadLine(*socket, kConnectMs * 4);
        // rfind with position 0 is a prefix test: the reply must start with "OK". A reply that
        // came, whatever it says, is appended to the error.
        if (!reply || reply->rfind("OK", 0) != 0)
            return Fail(where + " refused the token" + (reply ? ": " + *reply : std::string()));
    }
    socket->write(QByteArray::fromStdString(*line + "\n"));
    const auto reply = ReadLine(*socket, kReplyMs);
    if (!reply)
        return Fail("no answer from " + where);
    if (reply->rfind("ERR ", 0) == 0)
        return Fail(reply->substr(4));
    // Every schedule line is built from at least two words, so args[1] exists here.
    if (args.front() == "schedule" && args[1] == "run")
        return FollowScheduleRun(*socket, connected, where, *reply);
    if (*line == "SUBSCRIBE") {
        StopOnSignals();
        std::cout << "watching " << where << std::endl;
        while (!StopRequested()) {
            // Short 200 ms waits let an idle watch notice a stop request within about that time.
            if (const auto event = ReadLine(*socket, 200))
                std::cout << *event << std::endl;
            else if (!connected())
                return Fail("the serving process closed the connection");
        }
        return kExitOk;
    }
    // Replies of three characters or fewer print nothing; longer ones lose their first three, so
    // "OK 42" prints 42.
    const std::string text = reply->size() > 3 ? reply->substr(3) : "";
    if (!text.empty())
        std::cout << text << '\n';
    return kExitOk;
}

}  // namespace kovctl
