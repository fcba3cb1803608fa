/*
 * Lets the operator choose which slots hold output cards and which hold input cards, or has the
 * device report them on a worker thread, and writes the result to the board configuration file.
 * The constructor builds the widgets and shows the rack as the file configures it. It leaves the
 * boxes and OK locked until manual configure unlocks them. Auto configure sets detecting_, runs
 * detection off the UI thread and posts the outcome back to FinishDetection, which joins the
 * thread and unlocks the configure buttons; done() refuses to close in the meantime. Both paths
 * emit configurationWritten with the number of filled slots, and only after the write succeeded.
 */
#include "ui/dialogs/card_config_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/detection.h"
#include "core/link/serial_comm.h"
#include "core/store/file_io.h"
#include "core/store/language.h"
#include "core/store/profile.h"
#include "ui/dialogs/card_config_ids.h"
#include "ui/kit/app_context.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {

constexpr int kDialogId = 164;
constexpr int kCloseId = 2;  // the dialog's cancel button: closes it like its close box
// Pixel width of each of the three list columns. The last column does not stretch, so the columns
// keep this width however wide the list grows.
constexpr int kColumnWidth = 100;

namespace config_ids = ids::card_config;
// BuildLayout reads the ID arrays at every index from 0 to kSlotCount-1. This check stops a change
// in the slot count from indexing past their ends.
static_assert(config_ids::kOutputSlotBoxes.size() == static_cast<std::size_t>(kSlotCount) &&
              config_ids::kInputSlotBoxes.size() == static_cast<std::size_t>(kSlotCount));

// A named text, or the given caption when the language has none.
QString NamedOr(const Language& language, std::string_view key, const char* fallback) {
    // An empty lookup result is what triggers the fallback, so a name that exists but is empty
    // also gets the built-in caption.
    const QString text = ToQString(language.Named(key));
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// The number of slots that hold a card.
int ConfiguredCards(const std::array<int, kSlotCount>& ids) {
    // For example, {5, 0, 12, 0, ...} counts 2. Only zero means an empty slot; the IDs themselves
    // are not checked.
    return static_cast<int>(std::count_if(ids.begin(), ids.end(), [](int id) { return id != 0; }));
}

// Why the card configuration could not be stored: the file is missing (it is never
// created here), or it is there and could not be rewritten (a full disk, a read-only
// folder), which is no missing file.
const char* WriteFailureKey(const std::filesystem::path& file) {
    return IsReadable(file) ? "IDS_CONFIG_WRITE_FAILED" : "IDS_CONFIGURE_FILE";
}

}  // namespace

CConfigCardDlg::CConfigCardDlg(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("CConfigCardDlg");
    setWindowTitle(QStringLiteral("CardConfig"));
    // Must come first: SetBoxesAndOkEnabled and RelabelDialog both work on the widgets it creates
    // and on the control IDs it assigns.
    BuildLayout();
    // Boxes and OK stay locked until manual configure is chosen, so OK can only write boxes the
    // operator has deliberately unlocked.
    SetBoxesAndOkEnabled(false);
    ids_.fill(0);
    RelabelDialog(this, kDialogId, context_.language);
    ShowConfiguredRack();
}

void CConfigCardDlg::ShowConfiguredRack() {
    // Reads into a local copy of the running configuration, so context_.config itself is never
    // changed here. Whatever the read leaves untouched is shown as the program runs it.
    CardConfiguration configured = context_.config;
    ReadCardConfiguration(context_.programDir / kBoardConfigFileName, configured);
    std::array<int, kSlotCount> ids{};
    for (const auto& [slot, id] : configured.slotMap) {
        // Slots outside 1..kSlotCount are dropped, and slot 1 lands at index 0. Slots the map does
        // not name stay 0 and show as empty.
        if (slot >= 1 && slot <= kSlotCount)
            ids[static_cast<std::size_t>(slot - 1)] = DecimalValue(id);
    }
    // Only the list shows this rack; ids_ keeps its zeros until OK or a detection sets it.
    ShowRows(ids);
}

CConfigCardDlg::~CConfigCardDlg() {
    // The worker posts its result to this object; joining here, before the QObject part is
    // destroyed, lets that post finish first, and the destruction then discards it.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void CConfigCardDlg::BuildLayout() {
    const Language& language = context_.language;

    list_ = new QTreeWidget(this);
    SetControlId(list_, config_ids::kCardList);
    list_->setColumnCount(3);
    list_->setHeaderLabels({ToQString(language.Named("IDS_CARD_ID")),
                            ToQString(language.Named("IDS_CARD_SLOT")),
                            ToQString(language.Named("IDS_CARD_TYPE"))});
    for (int column = 0; column < 3; ++column) {
        list_->setColumnWidth(column, kColumnWidth);
    }
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(false);

    autoButton_ = new QPushButton(QStringLiteral("自动配置"), this);
    manualButton_ = new QPushButton(QStringLiteral("手动配置"), this);
    okButton_ = new QPushButton(QStringLiteral("确定"), this);
    auto* closeButton = new QPushButton(ToQString(language.Text("IDS_CARD_CLOSE")), this);
    // The close button goes through reject and therefore through done(), which keeps the dialog
    // open while a detection runs.
    SetControlId(closeButton, kCloseId);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    SetControlId(autoButton_, config_ids::kAutoConfigure);
    SetControlId(manualButton_, config_ids::kManualConfigure);
    SetControlId(okButton_, config_ids::kOk);
    connect(autoButton_, &QPushButton::clicked, this, &CConfigCardDlg::OnAutoConfigure);
    connect(manualButton_, &QPushButton::clicked, this, &CConfigCardDlg::OnManualConfigure);
    connect(okButton_, &QPushButton::clicked, this, &CConfigCardDlg::OnOk);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(autoButton_);
    buttons->addWidget(manualButton_);
    buttons->addWidget(okButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(buttons);

    // One row of output boxes and one row of input boxes, each box captioned with its slot.
    auto* boxes = new QGridLayout;
    const QString outputCaption = NamedOr(language, "IDS_TREE_OUTPUTCARDLIST", "输出卡");
    const QString inputCaption = NamedOr(language, "IDS_TREE_INPUTCARDLIST", "输入卡");
    boxes->addWidget(new QLabel(outputCaption, this), 0, 0);
    boxes->addWidget(new QLabel(inputCaption, this), 1, 0);
    for (int i = 0; i < kSlotCount; ++i) {
        // Slot numbers start at 1. The grid column equals the slot number, which leaves column 0
        // for the row captions.
        const int slot = i + 1;
        const QString caption = QString::number(slot);
        outputBoxes_[i] = new QCheckBox(caption, this);
        inputBoxes_[i] = new QCheckBox(caption, this);
        SetControlId(outputBoxes_[i], config_ids::kOutputSlotBoxes[i]);
        SetControlId(inputBoxes_[i], config_ids::kInputSlotBoxes[i]);
        boxes->addWidget(outputBoxes_[i], 0, slot);
        boxes->addWidget(inputBoxes_[i], 1, slot);
        // Each lambda captures its own slot by value, and the second argument marks the output
        // row. clicked fires only on a user click, never on setChecked.
        connect(outputBoxes_[i], &QCheckBox::clicked, this,
                [this, slot](bool checked) { OnBoxClicked(slot, true, checked); });
        connect(inputBoxes_[i], &QCheckBox::clicked, this,
                [this, slot](bool checked) { OnBoxClicked(slot, false, checked); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(boxes);
}

void CConfigCardDlg::done(int result) {
    // Returning without calling the base class leaves the dialog open and its result unchanged.
    if (detecting_) {
        return;
    }
    QDialog::done(result);
}

void CConfigCardDlg::SetBoxesAndOkEnabled(bool enabled) {
    for (QCheckBox* box : outputBoxes_) {
        box->setEnabled(enabled);
    }
    for (QCheckBox* box : inputBoxes_) {
        box->setEnabled(enabled);
    }
    okButton_->setEnabled(enabled);
}

void CConfigCardDlg::OnBoxClicked(int slot, bool output, bool checked) {
    // A slot holds one kind of card: ticking one box of a slot clears and locks the other.
    QCheckBox* other = output ? inputBoxes_[slot - 1] : outputBoxes_[slot - 1];
    // Unticking a box re-enables the other box of its slot. setChecked emits no clicked signal, so
    // clearing the other box does not call back into this method.
    if (checked) {
        other->setChecked(false);
    }
    other->setEnabled(!checked);
}

void CConfigCardDlg::OnManualConfigure() {
    // The boxes keep their earlier ticks. The list is emptied, so rows from a detection or from
    // the file are not shown while the boxes are being edited.
    SetBoxesAndOkEnabled(true);
    list_->clear();
}

void CConfigCardDlg::OnOk() {
    std::array<bool, kSlotCount> outputs{};
    std::array<bool, kSlotCount> inputs{};
    for (int i = 0; i < kSlotCount; ++i) {
        outputs[i] = outputBoxes_[i]->isChecked();
        inputs[i] = inputBoxes_[i]->isChecked();
    }
    // ids_ takes the IDs built from the ticked boxes even if the write below fails.
    ids_ = ManualConfiguration(outputs, inputs);
    const std::filesystem::path file = context_.programDir / kBoardConfigFileName;
    if (!WriteCardConfiguration(file, ids_)) {
        context_.dialogs.Message(
            this, ToQString(TextWithFile(context_.language.Text(WriteFailureKey(file)), file)),
            MessageIcon::kError);
        // After a failed write the dialog stays open with the boxes as they were, so OK can be
        // pressed again; no signal is emitted.
        return;
    }
    // A successful write does not close the dialog either; closing is left to the close button.
    emit configurationWritten(ConfiguredCards(ids_));
}

void CConfigCardDlg::OnAutoConfigure() {
    // These are locked even when the port turns out to be closed, so unlocking them again takes
    // manual configure.
    SetBoxesAndOkEnabled(false);
    list_->clear();
    // With the port closed, only the message is shown: detecting_ is never set and no thread
    // starts.
    if (!context_.link.IsOpen()) {
        context_.dialogs.Message(this, ToQString(context_.language.Named("IDS_OPENPORT")),
                                 MessageIcon::kInformation);
        return;
    }
    // Only one detection at a time, and no manual writing of the same file meanwhile.
    detecting_ = true;
    autoButton_->setEnabled(false);
    manualButton_->setEnabled(false);
    // Assigning to a joinable std::thread calls std::terminate, so any earlier worker is joined
    // before it is replaced. Normally FinishDetection has already joined it.
    if (worker_.joinable()) {
        worker_.join();
    }
    CSerialComm& link = context_.link;
    const std::filesystem::path file = context_.programDir / kBoardConfigFileName;
    // file is copied into the thread, while link is shared by reference with the UI thread for the
    // length of the detection.
    worker_ = std::thread([this, &link, file] {
        const DetectionOutcome outcome = DetectAndWriteConfiguration(link, file);
        // The worker never touches a widget: the result goes to the UI thread.
        QMetaObject::invokeMethod(
            this, [this, outcome] { FinishDetection(outcome); }, Qt::QueuedConnection);
    });
}

void CConfigCardDlg::FinishDetection(const DetectionOutcome& outcome) {
    // The worker has already posted its result, so this join only waits for the thread function to
    // return.
    if (worker_.joinable()) {
        worker_.join();
    }
    detecting_ = false;
    // Only the two configure buttons are unlocked here; the boxes and OK stay locked from
    // OnAutoConfigure.
    autoButton_->setEnabled(true);
    manualButton_->setEnabled(true);
    if (outcome.result != DetectResult::kOk) {
        // Nothing usable came back; "Board Config.ini" was left as it was.
        context_.dialogs.Message(this, ToQString(context_.language.Named("IDS_DETECT_FAILED")),
                                 MessageIcon::kWarning);
    } else {
        // The detected rack is shown even when the file could not be written, so the operator
        // still sees what the device reported.
        ids_ = outcome.ids;
        ShowRows(ids_);
        if (!outcome.written) {
            const std::filesystem::path file = context_.programDir / kBoardConfigFileName;
            context_.dialogs.Message(
                this, ToQString(TextWithFile(context_.language.Text(WriteFailureKey(file)), file)),
                MessageIcon::kError);
        } else {
            emit configurationWritten(ConfiguredCards(ids_));
        }
    }
    // Emitted for every outcome: a failed detection, a write error or a success.
    emit detectionFinished();
}

void CConfigCardDlg::ShowRows(const std::array<int, kSlotCount>& ids) {
    list_->clear();
    // Each row carries the ID to show, its slot and whether it is an input card. Column 2 shows
    // the card kind in the current language.
    for (const DetectedRow& row : DetectedRows(ids)) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::number(row.shownId));
        item->setText(1, QString::number(row.slot));
        item->setText(
            2, ToQString(context_.language.Text(row.input ? "IDS_CARD_INPUT" : "IDS_CARD_OUTPUT")));
    }
}

}  // namespace kov::ui
