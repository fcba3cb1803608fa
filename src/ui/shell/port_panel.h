#pragma once
// The serial port's part of the main window: the serial-port button's lamp, the port's
// field in the status area, the messages about a failed open and the question after a
// reconnection. The rules (what the watcher saw, which port to name) are the PortWatch's;
// this shows them.

#include <QObject>

#include <functional>
#include <memory>
#include <string>

#include "app/port_watch.h"

class QPushButton;
class QWidget;

namespace kov {
class BrellLog;
class Language;
}  // namespace kov

namespace kov::ui {

struct AppContext;
class ElidingLabel;

// What the panel asks of the window it sits in.
struct PortPanelHooks {
    // Says on the outcome line a text built from the current language (nullptr clears it).
    std::function<void(std::function<std::string(const Language&)>)> report;
    std::function<void()> synchronise;
    std::function<bool()> synchronising;
    std::function<BrellLog*()> log;
};

class PortPanel final : public QObject, private PortWatchView {
    Q_OBJECT

public:
    // window: the parent of the message boxes; button and line: the serial-port button
    // and the port's status field.
    PortPanel(AppContext& context, QWidget& window, QPushButton& button, ElidingLabel& line,
              PortPanelHooks hooks);
    ~PortPanel() override;

    PortWatch& Watch() { return *watch_; }

    // The serial-port button: closes or opens the port, says why an open failed.
    void Toggle();
    // The communication settings dialog; OK chooses the port of the next open.
    void CommunicationSettings();
    // Shows the port's state on the button (green open, amber open on a port taken
    // instead of the configured one or with a silent device, red closed) and in the
    // status area.
    void ShowPort() override;

private:
    void Report(const char* key) override;
    void Log(const std::string& line) override;
    void OfferSynchronisationLater() override;
    void Post(std::function<void()> work) override;
    bool Synchronising() const override;
    void OfferSynchronisation();
    void ReportOpenFailure();

    AppContext& context_;
    QWidget& window_;
    QPushButton& button_;
    ElidingLabel& line_;
    PortPanelHooks hooks_;
    std::unique_ptr<PortWatch> watch_;
};

}  // namespace kov::ui
