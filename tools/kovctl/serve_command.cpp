// kovctl serve: owns the link without a window and serves it to every other client, keeping
// the records, the state file, the command log and the templates as the desktop program
// does, and optionally running an online schedule.

#include "serve_command.h"

#include <QCoreApplication>
#include <QTimer>

#include <iostream>

#include "app/card_editor.h"
#include "app/control_gate.h"
#include "app/port_watch.h"
#include "app/schedule_run.h"
#include "app/synchronise.h"
#include "core/link/serial_comm.h"
#include "core/platform/program_dir.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/project_file.h"
#include "core/store/settings.h"
#include "core/store/state_saver.h"
#include "service/control_service.h"
#include "service/latest_sender.h"
#include "service/schedule_control.h"

namespace kovctl {
namespace {

// The process's say: stdout for what it does, stderr for what failed; both reach the
// journal under systemd.
void Say(const std::string& line) {
    std::cout << "kovctl serve: " << line << std::endl;
}

// What the port watch and the schedule run report, written out and into the command log.
class HeadlessHost final : public kov::PortWatchView, public kov::ScheduleRunHost {
public:
    HeadlessHost(kov::CSerialComm& link, kov::CardEditor& editor, kov::ControlGate& gate,
                 const kov::Language& language)
        : link_(link), editor_(editor), gate_(gate), language_(language) {
        scheduleTimer_.setSingleShot(true);
        retryTimer_.setSingleShot(true);
        retryTimer_.setInterval(200);
    }

    void SetRun(kov::ScheduleRun* run) {
        run_ = run;
        QObject::connect(&scheduleTimer_, &QTimer::timeout, [this] { run_->Tick(); });
        QObject::connect(&retryTimer_, &QTimer::timeout, [this] { run_->RunPending(); });
    }

    // PortWatchView
    void ShowPort() override {}
    void Report(const char* key) override {
        if (key != nullptr)
            Say(language_.Text(key));
    }
    void Log(const std::string& line) override {
        if (link_.Log() != nullptr)
            link_.Log()->WriteLine(line);
    }
    void OfferSynchronisationLater() override {
        // Nobody to ask: the device may have restarted with other settings, so say how to
        // bring it in line with the records.
        Say("the device is back; send SYNC to bring it in line with the records");
    }
    void Post(std::function<void()> work) override {
        QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
    }
    bool Synchronising() const override { return synchronising_; }

    // ScheduleRunHost
    void ArmTimer() override {
        const auto now = std::chrono::system_clock::now();
        const auto next =
            std::chrono::ceil<std::chrono::seconds>(now + std::chrono::milliseconds(1));
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
        scheduleTimer_.start(static_cast<int>(wait.count()) + 2);
    }
    void StopTimer() override { scheduleTimer_.stop(); }
    void RetrySoon() override { retryTimer_.start(); }
    void StopRetry() override { retryTimer_.stop(); }
    bool OpenProject(const std::string& utf8Path) override {
        if (!kov::ReadProjectFile(std::filesystem::u8path(utf8Path), editor_.Records()).opened)
            return false;
        editor_.RecordsReplaced(kov::EditOrigin::kSchedule);
        return true;
    }
    void Synchronise() override {
        // Remote clients' frames wait outside while the schedule's go out.
        const kov::ControlGate::Hold hold = gate_.HoldLink("a scheduled synchronisation runs");
        synchronising_ = true;
        const kov::SyncResult result = kov::SynchroniseRecords(link_, editor_.Records().Snapshot());
        synchronising_ = false;
        Say("schedule: synchronised " + std::to_string(result.sent) + " of " +
            std::to_string(result.total) + " frames");
    }
    void Report(const char* key, int entryNumber) override {
        Say("schedule: " + kov::FillText(language_.Text(key), {std::to_string(entryNumber)}));
    }
    void ShowStatus(bool) override {}
    void RunEnded() override { Say("schedule: the last entry fired; the run ended"); }

private:
    kov::CSerialComm& link_;
    kov::CardEditor& editor_;
    kov::ControlGate& gate_;
    const kov::Language& language_;
    kov::ScheduleRun* run_ = nullptr;
    QTimer scheduleTimer_;
    QTimer retryTimer_;
    bool synchronising_ = false;
};

}  // namespace

int RunServe(Context& context, const std::vector<std::string>& args) {
    std::optional<std::string> scheduleFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--schedule" && i + 1 < args.size())
            scheduleFile = args[++i];
        else
            return WrongArguments("serve takes only --schedule FILE");
    }
    int argc = 1;
    char name[] = "kovctl";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    if (const auto pid = kov::service::ServingProcess(context.Dir()))
        return Fail("the rack of " + context.Dir().string() + " is served by process " +
                    std::to_string(*pid) + "; use that process (kovctl talks to it) or stop it");
    kov::CSerialComm* link = context.OpenLink();
    if (link == nullptr)
        return kExitFailed;

    const std::filesystem::path dir = context.Dir();
    kov::Language language(context.Folders());
    language.Load(kov::Settings(dir).ReadLanguageName(64, ""));
    language.LoadNamedTexts();
    kov::CardConfiguration config;
    if (!kov::ReadCardConfiguration(dir / kov::kBoardConfigFileName, config))
        return Fail("cannot read " + (dir / kov::kBoardConfigFileName).string());
    kov::CardRecords records;
    if (!records.Load(config, dir))
        return Fail("cannot read " + (dir / kov::kDefaultsFileName).string());
    // The records are the master copy: the state of the last run comes back, whether it
    // ended normally or not.
    const auto stateFile = dir / kov::kStateFileName;
    std::error_code ec;
    if (std::filesystem::exists(stateFile, ec)) {
        if (kov::ReadProjectFile(stateFile, records).opened)
            Say("records restored from " + stateFile.string());
        else
            std::cerr << "kovctl serve: cannot read " << stateFile
                      << "; the records start from the defaults\n";
    }
    const kov::Settings settings(dir);
    settings.WriteExitMarker(0);
    if (link->Log() != nullptr)
        link->Log()->WriteLine("Initsystem");

    kov::AutoResetEvent stateChanged;
    kov::CardEditor editor(records, *link, stateChanged);
    kov::ControlGate gate(editor, *link, dir);
    // Values that change faster than the line carries them wait for the line, as in the
    // window; this sends the latest of each as soon as the line is free.
    kov::service::LatestSender pump(editor, *link);
    kov::StateSaver saver(records, stateChanged, stateFile);
    saver.Start();

    HeadlessHost host(*link, editor, gate, language);
    kov::ScheduleRun run(*link, host);
    host.SetRun(&run);
    kov::service::QueuedScheduleControl schedule(*qApp, run, language);
    gate.Commands().SetScheduleControl(&schedule);
    kov::PortWatch watch(*link, host);
    watch.Configure(link->portNumber, settings.ReadHeartbeatSeconds());
    watch.RestartHeartbeatPeriod();
    const int motherBoard = config.motherBoardId;
    QTimer watchTimer;
    QObject::connect(&watchTimer, &QTimer::timeout, [&] { watch.Tick(motherBoard); });
    watchTimer.start(250);

    std::vector<std::string> served, problems;
    int rc = kExitOk;
    {
        kov::service::ControlService service(gate, editor, dir);
        const bool serving = service.Start(served, problems);
        for (const std::string& line : served)
            Say(line);
        for (const std::string& line : problems)
            std::cerr << "kovctl serve: " << line << std::endl;
        if (!serving) {
            rc = kExitFailed;
        } else {
            if (scheduleFile) {
                std::string error;
                if (!schedule.StartSchedule(std::filesystem::u8path(*scheduleFile), error))
                    rc = Fail(error);
                else
                    Say("schedule " + *scheduleFile + " started");
            }
            if (rc == kExitOk) {
                StopOnSignals();
                QTimer stopWatch;
                QObject::connect(&stopWatch, &QTimer::timeout, [] {
                    if (StopRequested())
                        QCoreApplication::quit();
                });
                stopWatch.start(100);
                Say("serving COM" + std::to_string(link->portNumber) + " as process " +
                    std::to_string(kov::CurrentProcessId()));
                app.exec();
                Say("stopping");
            }
        }
    }
    watchTimer.stop();
    run.Stop();
    watch.WaitForHeartbeat();
    saver.Stop();  // one last save of everything changed
    settings.WriteExitMarker(1);
    if (link->Log() != nullptr)
        link->Log()->WriteLine("ExitSystem");
    return rc;
}

}  // namespace kovctl
