#include "ui/shell/project_commands.h"

#include <QString>
#include <QWidget>

#include "app/templates.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/names.h"
#include "core/store/project_file.h"
#include "ui/kit/app_context.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/shell/card_area.h"
#include "ui/shell/status_area.h"

namespace kov::ui {
namespace {

const QString kMenuOpenFilter = QStringLiteral("KOV-Q730 File(*.scpx)");
const QString kProjectFilter = QStringLiteral("KOV-Q730(*.scpx)");
const QString kProjectSuffix = QStringLiteral("scpx");

}  // namespace

ProjectCommands::ProjectCommands(AppContext& context, QWidget& window, StatusArea& status,
                                 CardArea& cards)
    : QObject(&window), context_(context), window_(window), status_(status), cards_(cards) {}

void ProjectCommands::OpenProject(bool fromMenu) {
    const QString path = context_.dialogs.OpenFile(
        &window_, fromMenu ? kMenuOpenFilter : kProjectFilter, kProjectSuffix);
    if (path.isEmpty())
        return;
    bool opened = false;
    {
        // One undo step: the whole project back at once.
        const CardEditor::Step step = context_.editor.BeginStep();
        opened = ReadProjectFile(path.toStdString(), context_.records).opened;
    }
    if (!opened)
        status_.FileMessage("IDS_FIND_FILE", path.toStdString());
    cards_.RefreshAfterRead();
    if (opened)
        status_.ReportStatusKey("IDS_STATUS_OPENED", {path.toStdString()});
}

void ProjectCommands::SaveProject() {
    const QString path = context_.dialogs.SaveFile(&window_, kProjectFilter, kProjectSuffix);
    if (path.isEmpty())
        return;
    if (!WriteProjectFile(path.toStdString(), context_.records.Snapshot())) {
        status_.FileMessage("IDS_SAVE_FAILED", path.toStdString());
        return;
    }
    status_.ReportStatusKey("IDS_STATUS_SAVED", {path.toStdString()});
}

bool ProjectCommands::OpenScheduled(const std::string& utf8Path) {
    bool opened = false;
    {
        // A schedule's change: the window's undo history no longer applies after it.
        const CardEditor::Step step = context_.editor.BeginStep(EditOrigin::kSchedule);
        opened = ReadProjectFile(std::filesystem::u8path(utf8Path), context_.records).opened;
    }
    if (!opened)
        return false;
    cards_.RefreshAfterRead();
    return true;
}

void ProjectCommands::RecallTemplate(int n) {
    bool opened = false;
    {
        const CardEditor::Step step = context_.editor.BeginStep();
        opened =
            kov::RecallTemplate(context_.link, context_.records, context_.programDir, n).opened;
    }
    context_.gate.Commands().NoteTemplateRecalled(n);
    if (!opened)
        status_.FileMessage("IDS_FIND_FILE", TemplatePath(n));
    cards_.RefreshAfterRead();
    if (opened)
        ReportTemplate("IDS_STATUS_RECALLED", n);
}

std::filesystem::path ProjectCommands::TemplatePath(int n) const {
    return context_.programDir / TemplateFileName(n);
}

void ProjectCommands::StoreTemplate(int n) {
    if (!kov::StoreTemplate(context_.link, context_.records, context_.programDir, n)) {
        status_.FileMessage("IDS_SAVE_FAILED", TemplatePath(n));
        return;
    }
    ReportTemplate("IDS_STATUS_STORED", n);
}

void ProjectCommands::ReportTemplate(const char* key, int n) {
    // The template's name as it is now; the text follows a later change of language.
    status_.ReportOutcome([key, n, name = context_.names.Template(n)](const Language& language) {
        return FillText(language.Text(key), {TemplateNumberText(n, name, language)});
    });
}

}  // namespace kov::ui
