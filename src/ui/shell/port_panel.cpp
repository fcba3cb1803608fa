/*
 * Draws the serial port's lamp and status line from a PortWatch that the panel owns and serves as
 * its view. The watcher calls back Report, Log, Post, ShowPort and the reconnection offer, and the
 * panel turns these into hooks into the window or into queued Qt calls. Toggle and
 * CommunicationSettings change the port through the watcher and then redraw through ShowPort,
 * which lists the ports afresh on every call. A failed open is shown on the port line first and
 * then in a warning box that waits for the operator.
 */
#include "ui/shell/port_panel.h"

#include <QDialog>
#include <QPainter>
#include <QPushButton>

#include <vector>

#include "core/link/command_log.h"
#include "core/link/serial_comm.h"
#include "core/platform/port_list.h"
#include "core/store/language.h"
#include "ui/dialogs/comm_settings_dialog.h"
#include "ui/kit/app_context.h"
#include "ui/kit/eliding_label.h"
#include "ui/kit/held_dialog.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {

// A plain round lamp: the serial-port button shows red while the port is closed and
// green while it is open.
QIcon Lamp(const QColor& colour) {
    // A 24 by 24 transparent pixmap holds an 18-pixel circle inset by 3 on each side, so the
    // 2-pixel darker rim stays inside the pixmap's edges.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(QPen(colour.darker(160), 2));
    painter.drawEllipse(QRectF(3, 3, 18, 18));
    return QIcon(pixmap);
}

}  // namespace

// The watcher is built last, after the hooks it may reach through this view; the order in which
// the members are declared guarantees this. It gets the panel as its PortWatchView while the panel
// is still under construction.
PortPanel::PortPanel(AppContext& context, QWidget& window, QPushButton& button, ElidingLabel& line,
                     PortPanelHooks hooks)
    : QObject(&window),
      context_(context),
      window_(window),
      button_(button),
      line_(line),
      hooks_(std::move(hooks)),
      watch_(std::make_unique<PortWatch>(context.link, static_cast<PortWatchView&>(*this))) {}

// Waits on the watcher's heartbeat before any member is destroyed, because the watcher holds this
// panel as its view.
PortPanel::~PortPanel() {
    watch_->WaitForHeartbeat();
}

void PortPanel::Toggle() {
    const CSerialComm& link = context_.link;
    // Port number 0, and any number of 255 or more, is refused before an open is tried: a warning
    // box appears, and the lamp and line are left as they were.
    if (link.portNumber == 0 || link.portNumber >= 255) {
        context_.dialogs.Message(&window_, ToQString(context_.language.Text("IDS_COMEXIST")),
                                 MessageIcon::kWarning);
        return;
    }
    // A false result from the watcher is treated as a failed open. ShowPort runs in both cases, so
    // the lamp follows whatever state the port is now in.
    if (!watch_->Toggle())
        ReportOpenFailure();
    ShowPort();
}

// The port line shows the failure before the message box, which waits for the operator.
void PortPanel::ReportOpenFailure() {
    const CSerialComm& link = context_.link;
    const OpenFailureText failure = PortWatch::DescribeOpenFailure(
        context_.programDir, link.portNumber, link.LastOpenError(), link.LastOpenReason());
    // With no reason, the language's text alone goes to the port line and to the box. With a
    // reason, the port line shows failure.why, the outcome line shows the text with the reason in
    // parentheses, and the box puts the reason after a blank line.
    if (failure.reason.empty()) {
        const std::string text = context_.language.Text(failure.key);
        watch_->OpenFailed(text);
        ShowPort();
        context_.dialogs.Message(&window_, ToQString(text), MessageIcon::kWarning);
        return;
    }
    const char* key = failure.key;
    const std::string reason = failure.reason;
    const std::string text = context_.language.Text(key);
    watch_->OpenFailed(failure.why);
    ShowPort();
    // The reason is captured by value so that the outcome line can rebuild "text (reason)" when
    // the language changes later.
    hooks_.report([key, reason](const Language& language) {
        return language.Text(key) + " (" + reason + ")";
    });
    context_.dialogs.Message(&window_, ToQString(text + "\n\n" + reason), MessageIcon::kWarning);
}

void PortPanel::CommunicationSettings() {
    CdlgComn dialog(context_, &window_);
    // Only Accepted goes on; rejecting the dialog leaves the watcher and the lamp untouched.
    if (ShowModalHeld(context_, dialog, "the window's link settings are open") != QDialog::Accepted)
        return;  // Cancel changes nothing
    watch_->PortChosen();
    ShowPort();
}

void PortPanel::ShowPort() {
    const CSerialComm& link = context_.link;
    std::vector<PortEntry> ports;
    // The ports are listed again on every redraw, so a port plugged in or removed shows up the
    // next time the port is shown.
    EnumerateComPorts(context_.programDir, ports);
    const PortStatus status = watch_->Status(ports, context_.programDir);
    const bool warn = IsFallbackPort(status) || status.state == PortState::kSilent;
    // A closed port is red whatever warn says. An open port is amber on a fallback port or with a
    // silent device, and green otherwise; for example, an open fallback port gives amber with
    // dark-amber line text.
    const QColor colour = !link.IsOpen() ? QColor(200, 40, 40)
                          : warn         ? QColor(230, 160, 20)
                                         : QColor(40, 180, 60);
    button_.setIcon(Lamp(colour));
    line_.setText(ToQString(PortStatusLine(status, context_.language)));
    // A negative AnswerMs means no answer has been timed. The tooltip detail, with the time in
    // milliseconds as %1 and AnsweredAt as %2, is set only while the port is open and has been
    // answered; otherwise it is cleared.
    const bool answered = link.IsOpen() && watch_->AnswerMs() >= 0;
    line_.SetToolTipDetail(
        answered ? ToQString(FillText(context_.language.Text("IDS_HEARTBEAT_TIP"),
                                      {std::to_string(watch_->AnswerMs()), watch_->AnsweredAt()}))
                 : QString());
    line_.setStyleSheet(warn ? QStringLiteral("color: rgb(160, 100, 0);") : QString());
}

void PortPanel::Report(const char* key) {
    // A null key clears the outcome line.
    if (!key) {
        hooks_.report(nullptr);
        return;
    }
    // The text is looked up again in whichever language is current when it is shown, with no
    // arguments filled in.
    hooks_.report([key](const Language& language) { return FillText(language.Text(key), {}); });
}

void PortPanel::Log(const std::string& line) {
    if (BrellLog* log = hooks_.log())
        log->WriteLine(line);
}

// Asked outside the watcher's tick: Qt does not fire a timer again while its handler waits
// in a message box, and the watcher must go on watching meanwhile.
void PortPanel::OfferSynchronisationLater() {
    // The question runs as a queued call on the panel's thread once the current event has been
    // handled, not inside the watcher's call.
    QMetaObject::invokeMethod(this, &PortPanel::OfferSynchronisation, Qt::QueuedConnection);
}

void PortPanel::OfferSynchronisation() {
    // Offering is true only while the question box is open, so the watcher can tell that the
    // question is still pending.
    watch_->SetOffering(true);
    const bool synchronise =
        context_.dialogs.Question(&window_, ToQString(context_.language.Text("IDS_DEVICE_BACK")));
    watch_->SetOffering(false);
    if (synchronise)
        hooks_.synchronise();
    else
        Report("IDS_DEVICE_BACK_UNSYNCED");
}

void PortPanel::Post(std::function<void()> work) {
    // The watcher's work is queued to run later on this object's thread.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

bool PortPanel::Synchronising() const {
    return hooks_.synchronising();
}

}  // namespace kov::ui
