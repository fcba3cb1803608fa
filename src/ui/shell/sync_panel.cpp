/*
 * Runs one synchronisation at a time through the SyncRunner. Start reads the records and hidden
 * flags on the window's thread, holds the link, opens a modal progress dialog and starts the
 * worker. The worker's progress and end calls are posted back as queued calls, so the dialog and
 * the status area are touched only on the window's thread. At the end the dialog closes, the
 * runner is waited for, the hold is released, the outcome is reported and finally the finished
 * hook runs.
 */
#include "ui/shell/sync_panel.h"

#include <QProgressDialog>
#include <QWidget>

#include <string>
#include <utility>

#include "core/store/card_records.h"
#include "core/store/language.h"
#include "ui/kit/app_context.h"
#include "ui/kit/relabel.h"
#include "ui/shell/status_area.h"

namespace kov::ui {

SyncPanel::SyncPanel(AppContext& context, QWidget& window, StatusArea& status, SyncPanelHooks hooks)
    : QObject(&window),
      context_(context),
      window_(window),
      status_(status),
      hooks_(std::move(hooks)),
      runner_(context.link) {}

void SyncPanel::Start() {
    if (runner_.Busy())
        return;  // one synchronisation at a time
    // Snapshot and flags are taken before the worker starts, here on the window's thread.
    RecordsSnapshot snapshot = context_.records.Snapshot();
    std::vector<bool> inputHidden = hooks_.hiddenFlags(true);
    std::vector<bool> outputHidden = hooks_.hiddenFlags(false);
    const int total = SynchroniseFrameCount(static_cast<int>(snapshot.inputs.size()),
                                            static_cast<int>(snapshot.outputs.size()));
    // The hold lasts until the end call releases it, covering the whole run.
    hold_ = context_.gate.HoldLink("the window is synchronising");
    auto* progress = new QProgressDialog(&window_);
    progress->setWindowModality(Qt::WindowModal);
    progress->setCancelButton(nullptr);
    progress->setRange(0, total);
    // A zero minimum duration shows the dialog at once instead of after a delay.
    progress->setMinimumDuration(0);
    progress->setLabelText(ToQString(context_.language.Text("IDS_FUNCTION_SYNC")));
    progress->open();
    // The worker reaches the dialog and this panel only through queued calls.
    runner_.Start(
        std::move(snapshot), std::move(inputHidden), std::move(outputHidden),
        [progress](int done, int) {
            QMetaObject::invokeMethod(
                progress, [progress, done] { progress->setValue(done); }, Qt::QueuedConnection);
        },
        [this, progress](const SyncResult& result, std::chrono::steady_clock::duration elapsed) {
            QMetaObject::invokeMethod(
                this,
                [this, progress, result, elapsed] {
                    // deleteLater rather than delete: a progress call still queued with the dialog
                    // as its context is dropped with it rather than reaching a deleted object.
                    progress->close();
                    progress->deleteLater();
                    // The runner is waited for before the hold is released, so the link is offered
                    // to others only after the worker has stopped.
                    runner_.Wait();
                    hold_.Release();
                    Report(result, elapsed);
                    hooks_.finished(result.sent);
                },
                Qt::QueuedConnection);
        });
}

void SyncPanel::Report(const SyncResult& result, std::chrono::steady_clock::duration elapsed) {
    // A short run reports the frames lost and gives no time: 120 sent of 128 fills the key with
    // "8" and "128".
    if (result.sent < result.total) {
        status_.ReportStatusKey("IDS_STATUS_SYNC_LOST", {std::to_string(result.total - result.sent),
                                                         std::to_string(result.total)});
        return;
    }
    // Elapsed time is shown to one decimal; 2345 ms gives "2.3".
    const double seconds = std::chrono::duration<double>(elapsed).count();
    status_.ReportStatusKey("IDS_STATUS_SYNCED", {std::to_string(result.sent),
                                                  QString::number(seconds, 'f', 1).toStdString()});
}

}  // namespace kov::ui
