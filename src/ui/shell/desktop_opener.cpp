#include "ui/shell/desktop_opener.h"

#include <QProcess>

#include <memory>

namespace kov::ui {
namespace {

constexpr qsizetype kKeptErrorBytes = 2000;

}  // namespace

DesktopDocumentOpener::DesktopDocumentOpener(QString program, QObject* parent)
    : QObject(parent), program_(std::move(program)) {}

DesktopDocumentOpener::~DesktopDocumentOpener() {
    // An opener may wait for the viewer it started (xdg-open does on some desktops). A
    // QProcess destroyed would kill it, so a running one is let go with its handle: the
    // viewer stays open after the program ends, and its result reaches no one.
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        process->disconnect();
        if (process->state() != QProcess::NotRunning)
            process->setParent(nullptr);
    }
}

void DesktopDocumentOpener::Open(const std::filesystem::path& path, Done done) {
    auto* process = new QProcess(this);
    process->setProgram(program_);
    process->setArguments({QString::fromStdString(path.string())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    auto report = std::make_shared<Done>(std::move(done));
    // The opener's error output is read as it comes, so a chatty one never blocks on a full
    // pipe; its last words are enough to say why it failed.
    auto said = std::make_shared<QByteArray>();
    connect(process, &QProcess::readyReadStandardError, this, [process, said] {
        said->append(process->readAllStandardError());
        if (said->size() > kKeptErrorBytes)
            said->remove(0, said->size() - kKeptErrorBytes);
    });
    auto finish = [process, report](const OpenOutcome& outcome) {
        process->disconnect();
        process->deleteLater();
        if (*report)
            (*report)(outcome);
    };
    connect(process, &QProcess::errorOccurred, this, [process, finish](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;  // a crash ends in finished as well
        finish({OpenOutcome::Result::kNoOpener, 0, process->errorString().toStdString()});
    });
    connect(process, &QProcess::finished, this,
            [process, finish, said](int exitCode, QProcess::ExitStatus status) {
                said->append(process->readAllStandardError());
                const std::string text = QString::fromLocal8Bit(*said).trimmed().toStdString();
                if (status == QProcess::NormalExit && exitCode == 0)
                    finish({OpenOutcome::Result::kOpened, 0, text});
                else
                    finish({OpenOutcome::Result::kFailed,
                            status == QProcess::NormalExit ? exitCode : -1, text});
            });
    process->start();
}

}  // namespace kov::ui
