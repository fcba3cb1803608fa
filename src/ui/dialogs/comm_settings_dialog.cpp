/*
 * Runs the communication settings dialog, which offers a port list, a read-only baud rate box, a
 * time-out box, and controls that add or remove network ports. The constructor fills the list from
 * EnumerateComPorts, selects the port read from Settings and sets Remove through UpdateRemove.
 * UpdateRemove enumerates the ports again on each call, so Remove is enabled only while the
 * selected number belongs to a network port. Add and Remove change port files at once through
 * kov::AddNetworkPort and kov::RemoveNetworkPort, then refill the list and recheck Remove. accept
 * needs a selected port; it then writes the port and the time-out into context_.link and Settings
 * before closing.
 */
#include "ui/dialogs/comm_settings_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/link_setup.h"
#include "app/network_ports.h"
#include "core/link/serial_comm.h"
#include "core/platform/port_list.h"
#include "core/store/language.h"
#include "core/store/profile.h"
#include "core/store/settings.h"
#include "ui/dialogs/comm_settings_ids.h"
#include "ui/kit/app_context.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {

// Passed with the language to RelabelDialog as the last step of the constructor.
constexpr int kDialogId = 130;
namespace comm_ids = ids::comm_settings;

// The baud rate is fixed; the box only shows it.
constexpr const char* kFixedBaudRate = "9600";

}  // namespace

CdlgComn::CdlgComn(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("CdlgComn");
    setWindowTitle(QStringLiteral("通讯设置"));

    // WithId hands back the widget it tags with a control ID, so each control is created, tagged
    // and stored in one statement.
    portList_ = WithId(new QComboBox(this), comm_ids::kPortList);
    baudRate_ = WithId(new QLineEdit(this), comm_ids::kBaudRate);
    // The box is set from kFixedBaudRate below, and accept never reads it.
    baudRate_->setReadOnly(true);
    timeout_ = WithId(new QLineEdit(this), comm_ids::kTimeout);

    auto* fields = new QGridLayout;
    fields->addWidget(WithId(new QLabel(QStringLiteral("串口："), this), comm_ids::kPortLabel), 0,
                      0);
    fields->addWidget(portList_, 0, 1);
    fields->addWidget(
        WithId(new QLabel(QStringLiteral("波特率："), this), comm_ids::kBaudRateLabel), 1, 0);
    fields->addWidget(baudRate_, 1, 1);
    fields->addWidget(WithId(new QLabel(QStringLiteral("超时："), this), comm_ids::kTimeoutLabel),
                      2, 0);
    fields->addWidget(timeout_, 2, 1);

    networkKind_ = WithId(new QComboBox(this), comm_ids::kNetworkKind);
    // Each item carries its NetworkKind as int data, and AddNetworkPort casts currentData back to
    // NetworkKind, so item data and enum values must stay in step.
    networkKind_->addItem(ToQString(context_.language.Text("IDS_NETPORT_RAW")),
                          static_cast<int>(NetworkKind::kRaw));
    networkKind_->addItem(ToQString(context_.language.Text("IDS_NETPORT_RFC2217")),
                          static_cast<int>(NetworkKind::kRfc2217));
    host_ = WithId(new QLineEdit(this), comm_ids::kHost);
    host_->setPlaceholderText(QStringLiteral("rack1.example / 192.168.1.20 / ::1"));
    tcpPort_ = WithId(new QLineEdit(this), comm_ids::kTcpPort);
    tcpPort_->setPlaceholderText(QStringLiteral("4001"));
    auto* add =
        WithId(new QPushButton(QStringLiteral("添加网络端口"), this), comm_ids::kAddNetworkPort);
    remove_ =
        WithId(new QPushButton(QStringLiteral("删除网络端口"), this), comm_ids::kRemoveNetworkPort);
    // Enter in the dialog answers OK: the network buttons never take it.
    add->setAutoDefault(false);
    remove_->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CdlgComn::AddNetworkPort);
    connect(remove_, &QPushButton::clicked, this, &CdlgComn::RemoveNetworkPort);
    // Qt also emits this signal while FillPortList clears and refills the combo box, so Remove is
    // rechecked on every refill as well as on operator choices.
    connect(portList_, &QComboBox::currentIndexChanged, this, &CdlgComn::UpdateRemove);

    fields->addWidget(
        WithId(new QLabel(QStringLiteral("网络端口："), this), comm_ids::kNetworkLabel), 3, 0);
    fields->addWidget(networkKind_, 3, 1);
    fields->addWidget(WithId(new QLabel(QStringLiteral("主机："), this), comm_ids::kHostLabel), 4,
                      0);
    fields->addWidget(host_, 4, 1);
    fields->addWidget(
        WithId(new QLabel(QStringLiteral("TCP 端口："), this), comm_ids::kTcpPortLabel), 5, 0);
    fields->addWidget(tcpPort_, 5, 1);
    auto* networkButtons = new QHBoxLayout;
    networkButtons->addWidget(add);
    networkButtons->addWidget(remove_);
    networkButtons->addStretch(1);
    fields->addLayout(networkButtons, 6, 1);
    fields->setColumnStretch(1, 1);

    // OK is the default button, so Enter answers OK; Escape and the close box reject.
    auto* ok = WithId(new QPushButton(QStringLiteral("OK"), this), comm_ids::kOk);
    ok->setDefault(true);
    auto* cancel = WithId(new QPushButton(QStringLiteral("Cancel"), this), comm_ids::kCancel);
    connect(ok, &QPushButton::clicked, this, &CdlgComn::accept);
    connect(cancel, &QPushButton::clicked, this, &CdlgComn::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The list must be filled before findData, or the stored port could never be matched.
    FillPortList();
    const LinkSettings stored = Settings(context_.programDir).ReadLinkSettings();
    // Qt selects the first item of a filled list by itself; a stored port that is not
    // listed must leave the list without a selection.
    portList_->setCurrentIndex(portList_->findData(stored.port));
    baudRate_->setText(QString::fromLatin1(kFixedBaudRate));
    timeout_->setText(ToQString(stored.timeoutText));
    // Called after the selection is final, because Remove's state depends on which port is chosen.
    UpdateRemove();

    RelabelDialog(this, kDialogId, context_.language);
}

// The port entries are read fresh on each call rather than cached, so the button follows files
// that Add and Remove have just written or deleted; number 0 stands for no selection.
void CdlgComn::UpdateRemove() {
    std::vector<PortEntry> ports;
    EnumerateComPorts(context_.programDir, ports);
    const int number = portList_->currentIndex() < 0 ? 0 : portList_->currentData().toInt();
    remove_->setEnabled(std::any_of(ports.begin(), ports.end(), [number](const PortEntry& port) {
        return port.number == number && IsNetworkPort(port);
    }));
}

// The current entries are passed with the chosen kind and the trimmed host and TCP port text, and
// the returned result code selects one of four outcomes.
void CdlgComn::AddNetworkPort() {
    std::vector<PortEntry> ports;
    EnumerateComPorts(context_.programDir, ports);
    const auto kind = static_cast<NetworkKind>(networkKind_->currentData().toInt());
    const AddedPort added =
        kov::AddNetworkPort(context_.programDir, ports, kind, host_->text().trimmed().toStdString(),
                            tcpPort_->text().trimmed().toStdString());
    const Language& language = context_.language;
    switch (added.result) {
        case AddPortResult::kAdded:
            // Only on success is the list refilled, the new port selected by its number, and both
            // boxes cleared; a refused address stays in the boxes for correction.
            FillPortList();
            portList_->setCurrentIndex(portList_->findData(added.number));
            host_->clear();
            tcpPort_->clear();
            UpdateRemove();
            return;
        case AddPortResult::kBadAddress:
            // On any failure the dialog stays open and the list and boxes are left as they were.
            context_.dialogs.Message(this, ToQString(language.Text("IDS_NETPORT_BAD")),
                                     MessageIcon::kWarning);
            return;
        case AddPortResult::kNoFreeNumber:
            context_.dialogs.Message(this, ToQString(language.Text("IDS_NETPORT_FULL")),
                                     MessageIcon::kWarning);
            return;
        case AddPortResult::kWriteFailed:
            // The message names the file from added.file, which the failed write was aimed at.
            context_.dialogs.Message(this,
                                     ToQString(FillText(language.Text("IDS_NETPORT_WRITE_FAILED"),
                                                        {added.file.string()})),
                                     MessageIcon::kWarning);
            return;
    }
}

void CdlgComn::RemoveNetworkPort() {
    // No selection means there is no port to remove.
    if (portList_->currentIndex() < 0)
        return;
    const int number = portList_->currentData().toInt();
    if (!kov::RemoveNetworkPort(context_.programDir, number)) {
        // This path is built only for the message; for example, port 5 gives
        // programDir/ports/COM5.
        const std::string file =
            (context_.programDir / "ports" / ("COM" + std::to_string(number))).string();
        context_.dialogs.Message(
            this, ToQString(FillText(context_.language.Text("IDS_NETPORT_REMOVE_FAILED"), {file})),
            MessageIcon::kWarning);
    }
    // The list is refilled whether or not the removal succeeded, so it shows the files as they now
    // are.
    FillPortList();
    // Refilling selects the first item automatically; index -1 leaves the list without a
    // selection, as the removed port no longer exists.
    portList_->setCurrentIndex(-1);
    UpdateRemove();
}

void CdlgComn::FillPortList() {
    portList_->clear();
    std::vector<PortEntry> ports;
    EnumerateComPorts(context_.programDir, ports);
    for (const PortEntry& port : ports) {
        portList_->addItem(ToQString(port.ShownName()), port.number);
    }
}

void CdlgComn::accept() {
    // Without a selection the dialog stays open and nothing is stored.
    if (portList_->currentIndex() < 0) {
        context_.dialogs.Message(this, ToQString(context_.language.Named("IDS_PORT")),
                                 MessageIcon::kInformation);
        return;
    }
    // This notice appears every time a selected port is accepted, before anything is stored.
    context_.dialogs.Message(this, ToQString(context_.language.Named("IDS_PORT_CHANGE")),
                             MessageIcon::kInformation);
    // A typed time-out outside the sane range is stored as its nearest bound.
    const int timeout = LinkTimeoutOf(timeout_->text().toStdString());
    // The port number comes from the item data, not from the shown name.
    const int port = portList_->currentData().toInt();
    // Only the settings change; an open port stays open on its old number until reopened.
    context_.link.portNumber = port;
    context_.link.timeout = timeout;
    // LinkTimeoutOf's normalized value, not the typed text, is written back as decimal text.
    Settings(context_.programDir).WriteLinkSettings(port, std::to_string(timeout));
    // QDialog::accept is reached only after the link fields and settings are written.
    QDialog::accept();
}

}  // namespace kov::ui
