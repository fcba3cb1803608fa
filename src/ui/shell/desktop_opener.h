#pragma once
// The desktop's opener (xdg-open) run as a child process that the event loop watches, so
// the window keeps working while the opener looks for a viewer, and hears how it ended.

#include <QObject>
#include <QString>

#include "core/platform/open_document.h"

namespace kov::ui {

class DesktopDocumentOpener final : public QObject, public DocumentOpener {
    Q_OBJECT

public:
    // program is the opener to run with the document's path as its one argument.
    explicit DesktopDocumentOpener(QString program = QStringLiteral("xdg-open"),
                                   QObject* parent = nullptr);
    // Openers still running are left to finish on their own; nobody hears of them.
    ~DesktopDocumentOpener() override;

    void Open(const std::filesystem::path& path, Done done) override;

private:
    QString program_;
};

}  // namespace kov::ui
