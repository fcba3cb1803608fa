#pragma once
// The main window's project and template commands: reading a project file or a template
// into the records and showing it, writing the records to one. The files' work is the
// store's and the templates'; this asks for the file, shows the outcome and says it.

#include <QObject>

#include <filesystem>
#include <string>

class QWidget;

namespace kov::ui {

struct AppContext;
class CardArea;
class StatusArea;

class ProjectCommands final : public QObject {
    Q_OBJECT

public:
    // window: the parent of the file choosers.
    ProjectCommands(AppContext& context, QWidget& window, StatusArea& status, CardArea& cards);

    // The menu's open offers "KOV-Q730 File(*.scpx)", the button's "KOV-Q730(*.scpx)".
    void OpenProject(bool fromMenu);
    void SaveProject();
    // Reads a project file a schedule names and shows it; false when it cannot be read.
    bool OpenScheduled(const std::string& utf8Path);
    // Template n (1-15): recall reads it and sends it to the device, store writes it.
    void RecallTemplate(int n);
    void StoreTemplate(int n);

private:
    std::filesystem::path TemplatePath(int n) const;
    // Says what was done with template n (key's %1), naming the template when it has a name.
    void ReportTemplate(const char* key, int n);

    AppContext& context_;
    QWidget& window_;
    StatusArea& status_;
    CardArea& cards_;
};

}  // namespace kov::ui
