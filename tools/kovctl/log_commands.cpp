#include "log_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <variant>

#include "core/link/command_log.h"
#include "core/link/command_log_reader.h"
#include "link_commands.h"

namespace kovctl {
namespace {

// How often --follow looks for new lines; a stop signal is seen within the same time.
constexpr std::chrono::milliseconds kPollInterval{100};
constexpr std::size_t kReadSize = 64 * 1024;

struct ShowRequest {
    std::string date;            // the day whose log is read (YYYY-MM-DD), when no FILE
    std::filesystem::path file;  // FILE, when given
    bool today = false;          // no DATE or FILE: today's log, and the next day's after it
    std::optional<std::uint8_t> card;
    bool follow = false;
};

// The local date of the day offset days from today, as YYYY-MM-DD.
std::string LocalDate(int offset) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_mday += offset;
    tm.tm_hour = 12;  // midday: a change of summer time cannot move it to another day
    tm.tm_isdst = -1;
    const std::time_t then = std::mktime(&tm);
    localtime_r(&then, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

bool HasDateShape(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

bool IsCalendarDate(const std::string& text) {
    const int year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

// Reads one log file from where it last stopped and prints its new whole lines. A file
// that has been replaced or cut short is read again from its start.
class LogPrinter {
public:
    explicit LogPrinter(std::optional<std::uint8_t> card) : view_(card) {}
    ~LogPrinter() { Close(); }
    LogPrinter(const LogPrinter&) = delete;
    LogPrinter& operator=(const LogPrinter&) = delete;

    struct Failure {
        bool missing = false;  // there is no such file (yet)
        std::string reason;
    };

    // Starts on path from its beginning; why not when it cannot be read.
    std::optional<Failure> Open(const std::filesystem::path& path) {
        Close();
        path_ = path;
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            return Failure{errno == ENOENT, std::strerror(errno)};
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            Close();
            return Failure{false, "not a file"};
        }
        device_ = st.st_dev;
        inode_ = st.st_ino;
        Restart();
        return std::nullopt;
    }

    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& Path() const { return path_; }

    // Prints the lines added since the last call; false with the reason on a read error.
    bool Poll(std::string& error) {
        if (fd_ < 0)
            return true;
        struct stat now {};
        if (::stat(path_.c_str(), &now) == 0 && (now.st_dev != device_ || now.st_ino != inode_)) {
            // Replaced by a new file of the same name: what is left of the old one is
            // printed first, then the new one from its start.
            if (!ReadToEnd(error))
                return false;
            Finish();
            if (Open(path_))
                return true;  // gone again in between: the next poll tries once more
        }
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && st.st_size < offset_)
            Restart();  // cut short: the writer started it again
        return ReadToEnd(error);
    }

    // The text after the last line end becomes a line of its own.
    void Finish() {
        reader_.Finish();
        Print();
    }

private:
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    void Restart() {
        offset_ = 0;
        reader_.Restart();
        view_.Restart();
    }

    bool ReadToEnd(std::string& error) {
        std::string buffer(kReadSize, '\0');
        while (true) {
            const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), offset_);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = "cannot read " + path_.string() + ": " + std::strerror(errno);
                return false;
            }
            if (n == 0)
                return true;
            offset_ += n;
            reader_.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            Print();
        }
    }

    // The lines read so far, written and flushed at once so a reader of a pipe sees them.
    void Print() {
        std::string out;
        for (const std::string& line : reader_.TakeLines()) {
            if (auto shown = view_.Show(kov::ParseLogLine(line))) {
                out += *shown;
                out += '\n';
            }
        }
        if (out.empty())
            return;
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }

    std::filesystem::path path_;
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    off_t offset_ = 0;
    kov::LogLineReader reader_;
    kov::LogView view_;
};

std::filesystem::path DayFile(const Context& context, const std::string& date) {
    return kov::DayLogFile(context.Dir() / kov::kCommandLogFolder, date, kov::kCommandLogName);
}

// Splits the arguments after "show"; the exit code when they are wrong.
std::variant<ShowRequest, int> ParseShow(const std::vector<std::string>& args) {
    ShowRequest request;
    std::optional<std::string> target;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--follow") {
            request.follow = true;
        } else if (arg == "--card") {
            if (i + 1 == args.size())
                return WrongArguments("--card needs a card ID");
            const auto id = ParseNumber(args[++i], 0, 255);
            if (!id)
                return WrongArguments("--card wants a card ID 0-255, got " + args[i]);
            request.card = static_cast<std::uint8_t>(*id);
        } else if (arg.rfind("--", 0) == 0) {
            return WrongArguments("log show: unknown option " + arg);
        } else if (target) {
            return WrongArguments("log show takes one DATE or FILE, got " + *target + " and " +
                                  arg);
        } else {
            target = arg;
        }
    }
    if (!target || *target == "today") {
        request.today = true;
        request.date = LocalDate(0);
    } else if (*target == "yesterday") {
        request.date = LocalDate(-1);
    } else if (HasDateShape(*target)) {
        if (!IsCalendarDate(*target))
            return WrongArguments("log show: " + *target + " is not a date (YYYY-MM-DD)");
        request.date = *target;
    } else {
        request.file = *target;
    }
    return request;
}

int Show(const Context& context, const ShowRequest& request) {
    LogPrinter printer(request.card);
    std::string date = request.date;
    const std::filesystem::path path = request.file.empty() ? DayFile(context, date) : request.file;
    if (const auto failed = printer.Open(path)) {
        // Following today's log that nothing has been written to yet: it comes when the
        // first frame of the day is sent.
        if (!(request.follow && request.today && failed->missing)) {
            if (request.file.empty() && failed->missing)
                return Fail("no command log for " + date + ": " + path.string());
            return Fail("cannot read " + path.string() + ": " + failed->reason);
        }
        std::fprintf(stderr, "kovctl: waiting for %s\n", path.c_str());
    }
    std::string error;
    if (!printer.Poll(error))
        return Fail(error);
    if (!request.follow) {
        printer.Finish();
        return kExitOk;
    }
    StopOnSignals();
    while (!StopRequested()) {
        std::this_thread::sleep_for(kPollInterval);
        if (!printer.IsOpen())
            printer.Open(printer.Path());  // not there yet, or gone while it was replaced
        if (!printer.Poll(error))
            return Fail(error);
        if (!request.today)
            continue;
        // After midnight the log goes on in the next day's file once it has been written.
        const std::string now = LocalDate(0);
        if (now == date || !std::filesystem::exists(DayFile(context, now)))
            continue;
        if (printer.IsOpen())
            printer.Finish();
        date = now;
        printer.Open(DayFile(context, date));
        if (!printer.Poll(error))
            return Fail(error);
    }
    return kExitOk;
}

}  // namespace

int RunLog(Context& context, const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "show")
        return WrongArguments("log wants show");
    if (!context.options().remote.empty())
        return WrongArguments("log show reads the files of this computer; leave out --remote");
    const auto request = ParseShow(args);
    if (const int* rc = std::get_if<int>(&request))
        return *rc;
    return Show(context, std::get<ShowRequest>(request));
}

}  // namespace kovctl
