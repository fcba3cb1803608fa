// Saves pictures of the three tabs of the input and the output card page, and of the main
// window after a save, in English and Chinese for the README and the manuals:
//   page-shots DATA_DIR OUTPUT_DIR
// and of the whole screen with the main window maximised on it, as on a laptop, as
// OUTPUT_DIR/main-window-<screen width>-<language>.png:
//   page-shots --screen DATA_DIR OUTPUT_DIR
// Run it on a display (Xvfb in scripts/page-shots.sh) so that the pictures show the real
// fonts; the screen pictures want a window manager there.

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QThread>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/link/serial_comm.h"
#include "core/platform/system_port.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/settings.h"
#include "ui/input/input_page.h"
#include "ui/kit/app_context.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/kit/window_messages.h"
#include "ui/output/output_page.h"
#include "ui/shell/desktop_opener.h"
#include "ui/shell/kov_window.h"

namespace fs = std::filesystem;

namespace {

// Makes the page tall enough that its current tab shows all of its rows: a tab scrolls
// when the page is low, and the picture should show what the tab holds.
void ShowWholeTab(kov::ui::CardPageFrame& page) {
    auto* area = qobject_cast<QScrollArea*>(page.SubPages()->currentWidget());
    for (int pass = 0; area && area->widget() && pass < 3; ++pass) {
        const int missing = area->widget()->sizeHint().height() - area->viewport()->height();
        if (missing <= 0)
            break;
        page.resize(page.width(), page.height() + missing);
        QCoreApplication::processEvents();
    }
}

// Shows cardId on a page of type Page and saves each of its tabs as
// OUTPUT_DIR/<prefix>-<language>-<tab>.png; the number of pictures, or -1 on a failure.
template <class Page>
int SaveTabs(kov::ui::AppContext& context, const char* language, const char* prefix,
             int showMessage, int cardId, const fs::path& outputDir) {
    Page page(context);
    page.setFixedWidth(kov::ui::kCardPageWidth);
    kov::ui::RelabelDialog(&page, 102, context.language);
    page.ApplyTexts();
    kov::ui::PostKovMessage(&page, showMessage, cardId);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    page.show();
    int saved = 0;
    for (int tab = 0; tab < page.SubPages()->count(); ++tab) {
        page.SubPages()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        ShowWholeTab(page);
        const fs::path file = outputDir / (std::string(prefix) + "-" + language + "-" +
                                           std::to_string(tab + 1) + ".png");
        if (!page.grab().save(QString::fromStdString(file.string()))) {
            std::fprintf(stderr, "page-shots: cannot write %s\n", file.c_str());
            return -1;
        }
        ++saved;
    }
    return saved;
}

// The operator of the main-window picture: every file chooser answers with one project
// file, every question with OK (changes are never saved first), and nothing is ever shown.
class PictureOperator final : public kov::ui::OperatorDialogs {
public:
    explicit PictureOperator(QString file) : file_(std::move(file)) {}
    void Message(QWidget*, const QString&, kov::ui::MessageIcon) override {}
    bool Question(QWidget*, const QString&) override { return true; }
    kov::ui::SaveChoice AskToSave(QWidget*, const kov::ui::SaveQuestion&) override {
        return kov::ui::SaveChoice::kDiscard;
    }
    QString OpenFile(QWidget*, const QString&, const QString&) override { return file_; }
    QString SaveFile(QWidget*, const QString&, const QString&) override { return file_; }
    int ShowModal(QDialog&) override { return 0; }
    void Beep() override {}

private:
    QString file_;
};

// How the main window is pictured: alone at its default size, or maximised, with the
// whole screen around it.
enum class Framing { kDefaultSize, kMaximised };

// Lets the window manager place and size the maximised window, and gives it the screen's
// free area itself when no window manager does.
void SettleMaximised(QWidget& window) {
    QElapsedTimer timer;
    timer.start();
    QSize last;
    qint64 stableSince = 0;
    while (timer.elapsed() < 4000) {
        QCoreApplication::processEvents();
        if (window.size() != last) {
            last = window.size();
            stableSince = timer.elapsed();
        } else if (timer.elapsed() - stableSince > 700) {
            break;
        }
        QThread::msleep(20);
    }
    const QRect free = window.screen()->availableGeometry();
    if (window.frameGeometry().width() < free.width()) {
        std::fprintf(stderr, "page-shots: no window manager maximised the window; sizing it\n");
        window.setGeometry(free);
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
    }
}

// The main window on a pseudo-terminal listed as COM7, with the sample wall opened and
// saved again and output card 2 chosen, saved as file; false on a failure.
bool SaveMainWindow(const fs::path& work, const char* language, const fs::path& file,
                    Framing framing) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("page-shots: pseudo-terminal");
        return false;
    }
    std::error_code ec;
    fs::create_directories(work / "ports", ec);
    fs::remove(work / "ports" / "COM7", ec);
    fs::create_symlink(ptsname(master), work / "ports" / "COM7", ec);
    kov::Settings(work).WriteLinkSettings(7, "1");
    kov::Settings(work).WriteExitMarker(1);
    kov::Settings(work).WriteLanguageName(language);

    kov::Language texts(work);
    texts.Load(language);
    kov::CSerialComm link;
    link.SetPort(std::make_unique<kov::SystemPort>(work));
    kov::CardConfiguration config;
    kov::CardRecords records;
    kov::AutoResetEvent stateChanged;
    PictureOperator dialogs(QString::fromStdString((work / "2x2 wall.scpx").string()));
    kov::ui::DesktopDocumentOpener documents;  // never asked: no help is opened here
    kov::ui::AppContext context{work,  work,         link,    records,  config,
                                texts, stateChanged, dialogs, documents};
    bool saved = false;
    {
        kov::ui::CKovDlg window(context);
        window.Initialise();
        if (framing == Framing::kMaximised)
            window.showMaximized();
        else
            window.show();
        window.OpenProject(false);  // the sample wall
        window.SelectCard(2);
        window.SaveProject();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        if (framing == Framing::kMaximised)
            SettleMaximised(window);
        const QPixmap picture =
            framing == Framing::kMaximised ? window.screen()->grabWindow(0) : window.grab();
        saved = picture.save(QString::fromStdString(file.string()));
        if (!saved)
            std::fprintf(stderr, "page-shots: cannot write %s\n", file.c_str());
        link.Close();
    }
    close(master);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool screen = argc == 4 && std::string(argv[1]) == "--screen";
    if (argc != 3 && !screen) {
        std::fprintf(stderr, "usage: page-shots [--screen] DATA_DIR OUTPUT_DIR\n");
        return 2;
    }
    if (screen) {
        ++argv;
        --argc;
    }
    const fs::path work = fs::temp_directory_path() / "kov-page-shots";
    fs::remove_all(work);
    fs::copy(argv[1], work, fs::copy_options::recursive);
    if (screen) {
        const std::string width = std::to_string(QGuiApplication::primaryScreen()->size().width());
        for (const char* name : {"english", "chinese"}) {
            const fs::path file =
                fs::path(argv[2]) / ("main-window-" + width + "-" + name + ".png");
            if (!SaveMainWindow(work, name, file, Framing::kMaximised))
                return 1;
            std::printf("page-shots: %s\n", file.c_str());
        }
        fs::remove_all(work);
        return 0;
    }
    kov::CardConfiguration config;
    kov::ReadCardConfiguration(work / kov::kBoardConfigFileName, config);
    kov::CardRecords records;
    records.Load(config, work);
    kov::CSerialComm link;  // never opened: the pictures send nothing
    kov::AutoResetEvent stateChanged;
    kov::ui::QtOperatorDialogs dialogs;
    int saved = 0;
    for (const char* name : {"english", "chinese"}) {
        kov::Language language(work);
        language.Load(name);
        language.LoadNamedTexts();
        kov::ui::DesktopDocumentOpener documents;
        kov::ui::AppContext context{work,     work,         link,    records,  config,
                                    language, stateChanged, dialogs, documents};
        const int input =
            SaveTabs<kov::ui::CInPutPage>(context, name, "input-page", kov::ui::WM_INPUT_CARD_SHOW,
                                          kov::kFirstInputCardId, argv[2]);
        const int output = SaveTabs<kov::ui::CPageDlg>(context, name, "output-page",
                                                       kov::ui::WM_OUTPUT_CARD_SHOW, 1, argv[2]);
        if (input < 0 || output < 0)
            return 1;
        if (!SaveMainWindow(work, name,
                            fs::path(argv[2]) / ("main-window-" + std::string(name) + ".png"),
                            Framing::kDefaultSize))
            return 1;
        saved += input + output + 1;
    }
    fs::remove_all(work);
    std::printf("page-shots: %d pictures written to %s\n", saved, argv[2]);
    return 0;
}
