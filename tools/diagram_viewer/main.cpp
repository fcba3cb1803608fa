// diagram-viewer: a development window that shows the input and the output diagram of a
// program directory side by side, every cell shown, on the link configured in
// normalStart.ini. Run it against a directory served by kov-sim to watch the frames a drag
// sends. Not part of the program directory.
//
// Usage: diagram-viewer [--dir PROGRAM_DIR]   (default: the directory of the executable)

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/link_setup.h"
#include "core/diagram/cell_binding.h"
#include "core/link/serial_comm.h"
#include "core/platform/port_list.h"
#include "core/platform/program_dir.h"
#include "core/platform/system_port.h"
#include "core/store/auto_reset_event.h"
#include "core/store/card_inventory.h"
#include "core/store/card_records.h"
#include "core/store/language.h"
#include "core/store/settings.h"
#include "core/store/tables.h"
#include "ui/input/input_field_host.h"
#include "ui/kit/app_context.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/window_messages.h"
#include "ui/output/output_field_host.h"
#include "ui/shell/desktop_opener.h"

namespace {

// Stands in for the main window: prints every card the diagrams report with the card's
// rectangle as its record now holds it.
class SelectionPrinter final : public QObject {
public:
    // The printer keeps a reference to the records, so the records must outlive it; in main they
    // are declared first and so are destroyed after it.
    explicit SelectionPrinter(kov::CardRecords& records) : records_(records) {}

protected:
    // Only the card-selected message is handled here, with the card id taken from its wParam;
    // every other event goes to the base class so ordinary object events still work.
    bool event(QEvent* event) override {
        if (event->type() != kov::ui::WM_CARD_SELECTED)
            return QObject::event(event);
        const int cardId = static_cast<int>(static_cast<kov::ui::KovMessage*>(event)->wParam);
        std::cout << "card selected: " << cardId << Describe(cardId) << std::endl;
        return true;
    }

private:
    // An id is looked up among the input cards first and then among the output cards, so an input
    // card reports its capture window and an output card its splice. An id found in neither gives
    // an empty string, and the printed line then ends at the number; a found card adds text such
    // as " at (0, 0) size 1920 x 1080".
    std::string Describe(int cardId) const {
        std::optional<kov::diagram::DeviceRect> r;
        if (const auto input = records_.InputCopy(cardId))
            r = kov::diagram::InputCaptureWindow(*input);
        else if (const auto output = records_.OutputCopy(cardId))
            r = kov::diagram::OutputSplice(*output);
        if (!r)
            return "";
        return " at (" + std::to_string(r->x) + ", " + std::to_string(r->y) + ") size " +
               std::to_string(r->w) + " x " + std::to_string(r->h);
    }

    kov::CardRecords& records_;
};

// Opens the link as the program does at start-up: the configured port, or the last listed
// one, at 9600 baud with the configured time-out.
void OpenLink(kov::CSerialComm& link, const std::filesystem::path& dir) {
    // The listed ports go to ApplyLinkSettings together with the saved link settings, and the port
    // object is attached before Open. A failed open is only reported: the diagrams are still built
    // and shown, but drags send nothing.
    std::vector<kov::PortEntry> ports;
    kov::EnumerateComPorts(dir, ports);
    const kov::Settings settings(dir);
    kov::ApplyLinkSettings(link, ports, settings.ReadLinkSettings());
    link.SetPort(std::make_unique<kov::SystemPort>(dir));
    if (link.Open())
        std::cout << "link open on COM" << link.portNumber << std::endl;
    else
        std::cerr << "link closed (COM" << link.portNumber << "): drags send nothing" << std::endl;
}

// Builds a column with a header row (the title, an optional extra widget, then a stretch) above
// the body. The body gets stretch factor 1, so it takes all the height the header does not use.
// The box is returned without a parent and is owned by whichever layout the caller adds it to.
QWidget* Titled(const QString& title, QWidget* body, QWidget* extra = nullptr) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(title));
    if (extra != nullptr)
        row->addWidget(extra);
    row->addStretch();
    column->addLayout(row);
    column->addWidget(body, 1);
    return box;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("diagram-viewer");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Shows the input and the output diagram of a program "
        "directory side by side.");
    parser.addHelpOption();
    const QCommandLineOption dirOption("dir", "The program directory.", "path");
    parser.addOption(dirOption);
    parser.process(app);
    // Without --dir, the program's own directory is used.
    const std::filesystem::path dir =
        parser.isSet(dirOption) ? std::filesystem::path(parser.value(dirOption).toStdString())
                                : kov::ProgramDirectory();

    kov::CardConfiguration config;
    // A configuration or defaults file that cannot be read is reported but does not stop the
    // viewer, which then shows whatever the records hold.
    if (!kov::ReadCardConfiguration(dir / kov::kBoardConfigFileName, config))
        std::cerr << "cannot read " << (dir / kov::kBoardConfigFileName) << std::endl;
    kov::CardRecords records;
    if (!records.Load(config, dir))
        std::cerr << "cannot read " << (dir / kov::kDefaultsFileName) << std::endl;

    kov::CSerialComm link;
    OpenLink(link, dir);

    kov::Language language(dir);
    kov::AutoResetEvent stateChanged;
    kov::ui::QtOperatorDialogs dialogs;
    kov::ui::DesktopDocumentOpener documents;
    // The same directory serves as both the program folder and the shipped folder.
    kov::ui::AppContext context{dir,      dir,          link,    records,  config,
                                language, stateChanged, dialogs, documents};
    SelectionPrinter printer(records);

    QWidget window;
    window.setWindowTitle(QString("Diagrams of %1").arg(QString::fromStdString(dir.string())));
    // Both diagrams end up as children of the window, which is declared after the printer, so they
    // are deleted before the printer they report to.
    auto* input = new kov::ui::CInPutFieldDlg(context, &printer);
    auto* output = new kov::ui::COutPutFieldDLg(context, &printer);

    auto* resolutions = new QComboBox;
    for (const kov::ListItem& item : kov::ResolutionListItems())
        resolutions->addItem(QString::fromStdString(item.label), item.data);
    // The lambda runs only for changes made after the list is filled, because the connection is
    // made after the items are added. It is tied to the input diagram, so it is dropped when that
    // diagram is deleted.
    QObject::connect(resolutions, &QComboBox::currentIndexChanged, input, [input, resolutions] {
        input->SetResolutionCode(resolutions->currentData().toInt());
        input->Refresh();
    });

    // The screen size is read once, so the output title does not follow later edits.
    const kov::WholeScreen screen = records.ScreenCopy();
    std::vector<int> inputIds;
    std::vector<int> outputIds;
    // The card ids are copied out inside Read, so the loops further down work on plain vectors and
    // do not go through the records' view.
    records.Read([&](const kov::RecordsView& view) {
        inputIds = kov::diagram::CardIds(view.input);
        outputIds = kov::diagram::CardIds(view.output);
    });

    auto* row = new QHBoxLayout(&window);
    row->addWidget(Titled("Input frame", input, resolutions), 1);
    row->addWidget(
        Titled(QString("Whole screen %1 x %2").arg(screen.width).arg(screen.height), output), 1);

    // Every listed card is unhidden after the diagrams are built, so every cell is shown whatever
    // hidden state the build left.
    input->Build();
    output->Initialise();
    for (const int id : inputIds)
        input->Picture().SetCardHidden(id, false);
    for (const int id : outputIds)
        output->Picture().SetCardHidden(id, false);

    window.resize(1400, 640);
    window.show();
    const int result = QApplication::exec();
    // The link is closed only once the event loop has returned.
    link.Close();
    return result;
}
