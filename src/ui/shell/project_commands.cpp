/*
 * Tracks which project is open and whether it has unsaved changes: ProjectState holds a snapshot
 * of the records taken when the project was opened or saved, and Check compares that snapshot with
 * the live records. Reading a project or recalling a template runs inside one card-editor step,
 * refreshes the card area and reports the outcome in the status area. Every edit signalled by the
 * card editor leads to at most one queued Check on the window's thread. The recent list is held in
 * memory and written to the program directory on every change; stateChanged and recentChanged tell
 * the window to redraw.
 */
#include "ui/shell/project_commands.h"

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include "app/templates.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/names.h"
#include "core/store/project_file.h"
#include "core/store/recent_projects.h"
#include "ui/kit/app_context.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/shell/card_area.h"
#include "ui/shell/status_area.h"

namespace kov::ui {
namespace {

// Both filters match only .scpx files and differ only in their label; the suffix is given without
// a dot.
const QString kMenuOpenFilter = QStringLiteral("KOV-Q730 File(*.scpx)");
const QString kProjectFilter = QStringLiteral("KOV-Q730(*.scpx)");
const QString kProjectSuffix = QStringLiteral("scpx");

// The language's text of key, or fallback when an edited language file lacks it.
std::string TextOr(const Language& language, const char* key, const char* fallback) {
    // An empty text counts as missing, so an edited language file that lacks the key still shows
    // the English fallback.
    std::string text = language.Text(key);
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

ProjectCommands::ProjectCommands(AppContext& context, QWidget& window, StatusArea& status,
                                 CardArea& cards)
    : QObject(&window),
      context_(context),
      window_(window),
      status_(status),
      cards_(cards),
      recent_(ReadRecentProjects(context.programDir)) {
    // The records as they stand at construction are the untitled start, so they do not count as
    // unsaved.
    state_.StartUntitled(context_.records.Snapshot());
    // Edits arrive on the editing thread, often many in a row (a slider drag): one check
    // is queued for the window's thread until it has run.
    subscription_ = context_.editor.Subscribe([this](const CardChange&) {
        // exchange returns the previous value: the first edit of a burst sets the flag and queues
        // a check, and later edits see true and return. For example, 30 changes from one slider
        // drag lead to a single Check.
        if (checkPending_.exchange(true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The flag is cleared before Check runs, so an edit that arrives during the check
                // queues another one rather than being missed.
                checkPending_ = false;
                Check();
            },
            Qt::QueuedConnection);
    });
}

ProjectCommands::~ProjectCommands() {
    // Unsubscribes so that the editor no longer calls a lambda that captures this object.
    context_.editor.Unsubscribe(subscription_);
}

void ProjectCommands::OpenProject(bool fromMenu) {
    if (SaveChangesFirst() == Outcome::kCancelled)
        return;
    const QString path = context_.dialogs.OpenFile(
        &window_, fromMenu ? kMenuOpenFilter : kProjectFilter, kProjectSuffix);
    if (!path.isEmpty())
        Read(path);
}

void ProjectCommands::OpenRecent(const std::string& path) {
    std::error_code ec;
    // When existence cannot be determined, the error_code overload returns false, and the file is
    // treated as gone.
    if (!std::filesystem::exists(std::filesystem::path(path), ec)) {
        const std::string question = FillText(context_.language.Text("IDS_RECENT_REMOVE"), {path});
        if (context_.dialogs.Question(&window_, ToQString(question)))
            SetRecent(WithoutRecentProject(recent_, path));
        return;
    }
    // The existence check comes first, so a missing file never triggers the question about saving.
    if (SaveChangesFirst() == Outcome::kCancelled)
        return;
    Read(ToQString(path));
}

bool ProjectCommands::Read(const QString& path) {
    const std::string file = path.toStdString();
    bool opened = false;
    {
        // One undo step: the whole project back at once.
        const CardEditor::Step step = context_.editor.BeginStep();
        opened = ReadProjectFile(file, context_.records).opened;
    }
    if (!opened)
        status_.FileMessage("IDS_FIND_FILE", file);
    cards_.RefreshAfterRead();
    if (!opened)
        return false;
    // The records just read become the start, so the project opens as saved.
    state_.StartFrom(file, context_.records.Snapshot());
    NoteRecent(file);
    status_.ReportStatusKey("IDS_STATUS_OPENED", {file});
    emit stateChanged();
    return true;
}

bool ProjectCommands::SaveProject() {
    const QString path = context_.dialogs.SaveFile(&window_, kProjectFilter, kProjectSuffix);
    if (path.isEmpty())
        return false;
    const std::string file = path.toStdString();
    // The snapshot taken before the write becomes the start. The Check after it compares this
    // snapshot with the live records, so an edit that arrived during the write shows as unsaved.
    const RecordsSnapshot saved = context_.records.Snapshot();
    if (!WriteProjectFile(file, saved)) {
        status_.FileMessage("IDS_SAVE_FAILED", file);
        return false;
    }
    // What was written is the new start, even when an edit came in meanwhile: the next
    // check marks that one as unsaved.
    state_.StartFrom(file, saved);
    NoteRecent(file);
    status_.ReportStatusKey("IDS_STATUS_SAVED", {file});
    emit stateChanged();
    Check();
    return true;
}

bool ProjectCommands::OpenScheduled(const std::string& utf8Path) {
    // u8path reads the schedule's path as UTF-8. The file is not added to the recent list, and no
    // status text is shown.
    const auto path = std::filesystem::u8path(utf8Path);
    bool opened = false;
    {
        // A schedule's change: the window's undo history no longer applies after it.
        const CardEditor::Step step = context_.editor.BeginStep(EditOrigin::kSchedule);
        opened = ReadProjectFile(path, context_.records).opened;
    }
    if (!opened)
        return false;
    cards_.RefreshAfterRead();
    state_.StartFrom(path, context_.records.Snapshot());
    emit stateChanged();
    return true;
}

void ProjectCommands::RecallTemplate(int n) {
    bool opened = false;
    {
        const CardEditor::Step step = context_.editor.BeginStep();
        opened =
            kov::RecallTemplate(context_.link, context_.records, context_.programDir, n).opened;
    }
    // The recall is noted to the command gate whether or not the template was read.
    context_.gate.Commands().NoteTemplateRecalled(n);
    if (!opened)
        status_.FileMessage("IDS_FIND_FILE", TemplatePath(n));
    cards_.RefreshAfterRead();
    if (opened)
        ReportTemplate("IDS_STATUS_RECALLED", n);
    // The project's start is left unchanged, so a recalled template that differs from the open
    // project shows as unsaved.
    Check();
}

std::filesystem::path ProjectCommands::TemplatePath(int n) const {
    return context_.programDir / TemplateFileName(n);
}

void ProjectCommands::StoreTemplate(int n) {
    // A store writes the template's files only; the project's state and the recent list stay as
    // they are.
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

ProjectCommands::Outcome ProjectCommands::SaveChangesFirst() {
    // Records can also change without an edit's notice (a test, a file read): compare now.
    Check();
    if (!state_.Unsaved())
        return Outcome::kNothingUnsaved;
    const Language& language = context_.language;
    SaveQuestion question;
    question.text = ToQString(
        FillText(TextOr(language, "IDS_PROJECT_SAVE_QUESTION",
                        "The project %1 has changes that are not saved. Save them first?"),
                 {Name()}));
    question.save = ToQString(language.Text("IDS_PROJECT_SAVE"));
    question.discard = ToQString(language.Text("IDS_PROJECT_DISCARD"));
    question.cancel = ToQString(language.Text("IDS_PROJECT_CANCEL"));
    switch (context_.dialogs.AskToSave(&window_, question)) {
        case SaveChoice::kSave:
            // When the save chooser is cancelled or the write fails, the result is kCancelled, so
            // the caller stops instead of dropping the changes.
            return SaveProject() ? Outcome::kSaved : Outcome::kCancelled;
        case SaveChoice::kDiscard:
            return Outcome::kDiscarded;
        case SaveChoice::kCancel:
            break;
    }
    // Cancel, and any choice the switch does not handle, ends here.
    return Outcome::kCancelled;
}

void ProjectCommands::StartUntitled() {
    state_.StartUntitled(context_.records.Snapshot());
    emit stateChanged();
}

void ProjectCommands::Check() {
    if (state_.Check(context_.records.Snapshot()))
        emit stateChanged();
}

std::string ProjectCommands::Name() const {
    return state_.Name(TextOr(context_.language, "IDS_PROJECT_UNTITLED", "Untitled"));
}

void ProjectCommands::ClearRecent() {
    SetRecent({});
}

void ProjectCommands::NoteRecent(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // If the path cannot be made absolute, it is kept exactly as it was given.
    SetRecent(WithRecentProject(recent_, ec ? path : absolute.string()));
}

void ProjectCommands::SetRecent(std::vector<std::string> list) {
    recent_ = std::move(list);
    // The list is a convenience: when its file cannot be written it still serves this run.
    WriteRecentProjects(context_.programDir, recent_);
    emit recentChanged();
}

}  // namespace kov::ui
