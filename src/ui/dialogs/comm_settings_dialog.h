#pragma once
// The communication settings dialog (CdlgComn, dialog 130): the serial port and the timeout
// of the link. OK changes the link's fields and normalStart.ini; the port is not reopened,
// so the new settings apply the next time the port is opened. Network ports (a serial
// device server's address) are added and removed here too: that writes or deletes their
// ports/ file at once, as plugging in an adapter would, whatever OK or Cancel does later.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kov::ui {

struct AppContext;

class CdlgComn final : public QDialog {
    Q_OBJECT

public:
    explicit CdlgComn(AppContext& context, QWidget* parent = nullptr);

    // OK: without a selected port, tells the operator and stays open; otherwise stores the
    // port and the timeout in the link and in normalStart.ini and closes with OK.
    void accept() override;

private:
    void FillPortList();
    // Writes the network port of the kind, host and TCP port boxes and selects it; tells
    // the operator when the address is not valid or the file cannot be written.
    void AddNetworkPort();
    // Deletes the selected network port's file; the list then has no selection.
    void RemoveNetworkPort();
    // Remove is for network ports only.
    void UpdateRemove();

    AppContext& context_;
    QComboBox* portList_ = nullptr;
    QLineEdit* baudRate_ = nullptr;
    QLineEdit* timeout_ = nullptr;
    QComboBox* networkKind_ = nullptr;
    QLineEdit* host_ = nullptr;
    QLineEdit* tcpPort_ = nullptr;
    QPushButton* remove_ = nullptr;
};

}  // namespace kov::ui
