#include "ui/shell/kov_app.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/link/command_log.h"
#include "core/link/serial_comm.h"
#include "core/platform/program_dir.h"
#include "core/platform/system_language.h"
#include "core/platform/system_port.h"
#include "core/platform/version.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_records.h"
#include "core/store/data_folder.h"
#include "core/store/language.h"
#include "core/store/settings.h"
#include "service/control_service.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/shell/control_map.h"
#include "ui/shell/desktop_opener.h"
#include "ui/shell/kov_window.h"

namespace kov::ui {
namespace {

void PrintUsage() {
    const ProgramFolders folders = ChooseProgramFolders(ProgramDirectory(), PerUserDataDirectory());
    std::printf(
        "usage: kov-q730 [--help | --version]\n"
        "The desktop control program of the KOV-Q730 video-wall splicing processor.\n"
        "Shipped files (manuals, pictures, language files): %s\n"
        "Settings, state, card configuration, templates, command log, ports/: %s\n"
        "Qt's own options (-platform NAME, ...) are accepted.\n",
        folders.shipped.c_str(), folders.data.c_str());
}

}  // namespace

int CKovApp::Run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kov-q730 %s\n", ProgramVersion());
            return 0;
        }
    }
    QApplication app(argc, argv);
    // No display name is set: Qt would append it to every window title, and the main
    // window's title already names the program. Message boxes take the application name.
    QApplication::setApplicationName("KOV-Q730");
    QGuiApplication::setDesktopFileName("kov-q730");

    QtOperatorDialogs dialogs;
    std::string error;
    const std::optional<ProgramFolders> folders = OpenProgramFolders(ProgramDirectory(), error);
    if (!folders) {
        // Without a folder to write to the program could keep nothing; it says so in the
        // shipped language of the system and ends.
        std::fprintf(stderr, "kov-q730: %s\n", error.c_str());
        Language language(ProgramDirectory());
        language.Load(SystemLanguageName());
        dialogs.Message(nullptr,
                        ToQString(language.Text("IDS_DATA_FOLDER_FAILED")).arg(ToQString(error)),
                        MessageIcon::kError);
        return 1;
    }
    Settings(folders->data).EnsureExists();
    Language language(*folders);
    language.Load(SystemLanguageName());

    // One process serves a program folder's rack; a second start says which and ends.
    if (const auto pid = service::ServingProcess(folders->data)) {
        dialogs.Message(nullptr,
                        ToQString(FillText(language.Text("IDS_ALREADY_SERVED"),
                                           {std::to_string(*pid), folders->data.string()})),
                        MessageIcon::kWarning);
        return 1;
    }
    CSerialComm& link = CSerialComm::Instance();
    link.SetPort(std::make_unique<SystemPort>(folders->data));
    CardConfiguration config;
    DesktopDocumentOpener documents;
    dialogs.SetStartFolder(QString::fromStdString(folders->data.string()));
    AppContext context{folders->data,           folders->shipped, link,
                       CardRecords::Instance(), config,           language,
                       StateChangedEvent(),     dialogs,          documents};
    CKovDlg window(context);
    window.Initialise();
    // Other programs (kovctl, scripts, panels, control systems) drive the rack through the
    // window's own card editor.
    service::ControlService service(context.gate, context.editor, folders->data);
    std::vector<std::string> serving, problems;
    service.Start(serving, problems);
    for (const auto* lines : {&serving, &problems}) {
        for (const std::string& line : *lines) {
            std::fprintf(stderr, "kov-q730: %s\n", line.c_str());
            if (link.Log() != nullptr)
                link.Log()->WriteLine("Service: " + line);
        }
    }
    if (!problems.empty())
        window.ReportStatusKey("IDS_REMOTE_NOT_SERVED", {problems.front()});
    window.show();
    StartControlMapFromEnvironment(window);
    return app.exec();
}

}  // namespace kov::ui
