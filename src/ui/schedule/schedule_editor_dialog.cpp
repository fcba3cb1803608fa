/*
 * Lets the operator build a list of timed actions from controls and keep it in ".smfx" files.
 * EntryFromControls checks the controls and turns them into one ScheduleEntry: a time, a cycle
 * (daily, once on a date, or weekly on chosen days), and either a script path or a channel switch
 * of card, picture and source. Add, Delete and Move change schedule_, and each change is followed
 * by ShowList, which redraws the whole list. saved_ holds the schedule as last opened or saved, so
 * Modified compares the two. New, Open and reject all pass through MayDiscard before unsaved rows
 * can be lost.
 */
#include "ui/schedule/schedule_editor_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "core/schedule/schedule_file.h"
#include "core/schedule/schedule_list.h"
#include "core/store/file_io.h"
#include "core/store/language.h"
#include "core/store/tables.h"
#include "ui/kit/app_context.h"
#include "ui/kit/editor_page.h"
#include "ui/kit/list_fill.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"
#include "ui/kit/time_boxes.h"
#include "ui/schedule/schedule_ids.h"
#include "ui/schedule/schedule_list_widget.h"

namespace kov::ui {
namespace {

constexpr int kDialogId = 159;
namespace editor_ids = ids::schedule_editor;

// Gives `none` when nothing is chosen (index -1), otherwise the int stored with the chosen entry.
// For example, an empty card list with `none` = 0 gives 0.
int SelectedData(const QComboBox& list, int none) {
    return list.currentIndex() < 0 ? none : list.currentData().toInt();
}

// QString::toStdString yields UTF-8, and u8path reads it back as UTF-8, so paths with non-ASCII
// characters keep their meaning.
std::filesystem::path PathOf(const QString& text) {
    return std::filesystem::u8path(text.toStdString());
}

}  // namespace

// BuildLayout must run first because it creates the widgets that the relabel calls name and that
// Reset fills. Reset leaves schedule_ empty, and saved_ also starts empty, so a fresh dialog is
// not Modified.
CCUSTOMSCHEDULEDLG::CCUSTOMSCHEDULEDLG(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("CCUSTOMSCHEDULEDLG");
    setWindowTitle("CustomSchedule");
    BuildLayout();
    RelabelDialog(this, kDialogId, context_.language);
    LabelScheduleList(*list_, context_.language);
    Reset();
}

void CCUSTOMSCHEDULEDLG::BuildLayout() {
    const auto button = [this](int id) {
        auto* b = WithId(new QPushButton(this), id);
        b->setAutoDefault(false);  // Enter presses no button
        return b;
    };
    // The label's text comes from a language key, and the buddy links the label to the control it
    // names.
    const auto caption = [this](const char* key, QWidget* buddy) {
        auto* label = new QLabel(this);
        SetCaptionKey(label, key);
        label->setBuddy(buddy);
        return label;
    };
    auto* newButton = button(editor_ids::kNew);
    auto* openButton = button(editor_ids::kOpen);
    auto* saveButton = button(editor_ids::kSave);
    auto* closeButton = button(editor_ids::kClose);
    fileName_ = WithId(new QLineEdit(this), editor_ids::kFileName);
    fileName_->setReadOnly(true);

    // The time and date boxes start at the moment the dialog is built.
    time_ = WithId(new QTimeEdit(QTime::currentTime(), this), editor_ids::kTime);
    time_->setDisplayFormat("HH:mm:ss");
    daily_ = WithId(new QRadioButton(this), editor_ids::kDaily);
    once_ = WithId(new QRadioButton(this), editor_ids::kOnce);
    weekly_ = WithId(new QRadioButton(this), editor_ids::kWeekly);
    date_ = WithId(new QDateEdit(QDate::currentDate(), this), editor_ids::kDate);
    date_->setDisplayFormat("yyyy-MM-dd");
    SelectPartOnClick(*time_);
    SelectPartOnClick(*date_);
    // days_ is filled in kWeekdays order, Monday first. EntryFromControls copies the checks into
    // WeekdayFields by the same index, so the two orders must match.
    for (std::size_t d = 0; d < days_.size(); ++d)
        days_[d] = WithId(new QCheckBox(this), editor_ids::kWeekdays[d]);
    script_ = WithId(new QRadioButton(this), editor_ids::kRunScript);
    channel_ = WithId(new QRadioButton(this), editor_ids::kChannelSwitch);
    scriptPath_ = WithId(new QLineEdit(this), editor_ids::kScriptPath);
    browse_ = button(editor_ids::kBrowse);
    cards_ = WithId(new QComboBox(this), editor_ids::kCardList);
    pictures_ = WithId(new QComboBox(this), editor_ids::kPictureList);
    sources_ = WithId(new QComboBox(this), editor_ids::kSourceList);
    list_ = MakeScheduleList(this, editor_ids::kScheduleList, kEditorColumnWidths);
    // The two groups make the radio buttons exclusive: one cycle out of daily, once and weekly,
    // and one method out of script and channel switch.
    auto* cycles = new QButtonGroup(this);
    for (QRadioButton* b : {daily_, once_, weekly_})
        cycles->addButton(b);
    auto* methods = new QButtonGroup(this);
    methods->addButton(script_);
    methods->addButton(channel_);

    auto* files = new QHBoxLayout;
    files->addWidget(newButton);
    files->addWidget(openButton);
    files->addWidget(saveButton);
    files->addWidget(fileName_, 1);

    auto* form = new QGridLayout;
    form->addWidget(caption("IDS_1108", time_), 0, 0);
    form->addWidget(time_, 0, 1);
    form->addWidget(daily_, 1, 0);
    form->addWidget(once_, 1, 1);
    form->addWidget(caption("IDS_1101", date_), 1, 2);
    form->addWidget(date_, 1, 3);
    form->addWidget(weekly_, 2, 0);
    auto* dayRow = new QHBoxLayout;
    for (QCheckBox* day : days_)
        dayRow->addWidget(day);
    form->addLayout(dayRow, 2, 1, 1, 5);
    form->addWidget(script_, 3, 0);
    form->addWidget(scriptPath_, 3, 1, 1, 4);
    form->addWidget(browse_, 3, 5);
    form->addWidget(channel_, 4, 0);
    auto* channelRow = new QHBoxLayout;
    for (auto [key, list] : {std::pair<const char*, QComboBox*>{"IDS_LABEL_SCHEDULE_CARD", cards_},
                             {"IDS_1106", pictures_},
                             {"IDS_1110", sources_}}) {
        channelRow->addWidget(caption(key, list));
        channelRow->addWidget(list, 1);
    }
    form->addLayout(channelRow, 4, 1, 1, 5);

    auto* edits = new QHBoxLayout;
    QPushButton* appendButton = button(editor_ids::kAppend);
    QPushButton* insertButton = button(editor_ids::kInsert);
    QPushButton* deleteButton = button(editor_ids::kDelete);
    QPushButton* deleteAllButton = button(editor_ids::kDeleteAll);
    QPushButton* upButton = button(editor_ids::kMoveUp);
    QPushButton* downButton = button(editor_ids::kMoveDown);
    for (QPushButton* b :
         {appendButton, insertButton, deleteButton, deleteAllButton, upButton, downButton})
        edits->addWidget(b);
    edits->addStretch(1);
    edits->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addLayout(form);
    layout->addLayout(edits);
    layout->addWidget(list_, 1);
    resize(820, 560);

    connect(newButton, &QPushButton::clicked, this, &CCUSTOMSCHEDULEDLG::New);
    connect(openButton, &QPushButton::clicked, this, &CCUSTOMSCHEDULEDLG::Open);
    connect(saveButton, &QPushButton::clicked, this, &CCUSTOMSCHEDULEDLG::Save);
    connect(closeButton, &QPushButton::clicked, this, &CCUSTOMSCHEDULEDLG::reject);
    connect(appendButton, &QPushButton::clicked, this, [this] { Add(false); });
    connect(insertButton, &QPushButton::clicked, this, [this] { Add(true); });
    connect(deleteButton, &QPushButton::clicked, this, &CCUSTOMSCHEDULEDLG::Delete);
    connect(deleteAllButton, &QPushButton::clicked, this, &CCUSTOMSCHEDULEDLG::DeleteAll);
    connect(upButton, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(downButton, &QPushButton::clicked, this, [this] { Move(1); });
    connect(browse_, &QPushButton::clicked, this, &CCUSTOMSCHEDULEDLG::Browse);
    // This uses `clicked`, not `toggled`, so setChecked calls made from code do not reach
    // ApplyEnabling. That is why Reset calls ApplyEnabling itself.
    for (QRadioButton* b : {daily_, once_, weekly_, script_, channel_})
        connect(b, &QRadioButton::clicked, this, &CCUSTOMSCHEDULEDLG::ApplyEnabling);
    // Input cards and output cards offer different sources, so choosing another card rebuilds the
    // source list.
    connect(cards_, &QComboBox::currentIndexChanged, this, &CCUSTOMSCHEDULEDLG::FillSources);
}

// Reset brings back the defaults (daily, run script), rebuilds the card list from input slots then
// output slots, offers pictures 1 and 2, and empties the list. It leaves saved_ alone, so after a
// reset Modified still compares against the last opened or saved file.
void CCUSTOMSCHEDULEDLG::Reset() {
    daily_->setChecked(true);
    script_->setChecked(true);
    // The lists name cards and pictures in the operator's language; the entries keep the
    // card ID and the picture number, as the files do.
    const Language& language = context_.language;
    std::vector<ListItem> cards;
    for (const CardSlot& slot : context_.config.inputCards)
        cards.push_back({ScheduleCardText(slot.cardId, language, &context_.names), slot.cardId});
    for (const CardSlot& slot : context_.config.outputCards)
        cards.push_back({ScheduleCardText(slot.cardId, language, &context_.names), slot.cardId});
    FillList(*cards_, cards);
    // With no cards configured nothing is chosen, and a channel switch is then refused with
    // IDS_SCHEDULE_NOCARD.
    cards_->setCurrentIndex(cards.empty() ? -1 : 0);
    FillList(*pictures_,
             {{SchedulePictureText(1, language), 1}, {SchedulePictureText(2, language), 2}});
    pictures_->setCurrentIndex(0);
    FillSources();
    ApplyEnabling();
    schedule_.clear();
    ShowList(-1);
}

// The sources of the chosen card's kind; with no card chosen, those of an input card.
void CCUSTOMSCHEDULEDLG::FillSources() {
    // Card IDs of 128 and above get the input source list, and lower IDs get the output list. For
    // example, card 130 gives input sources and card 5 gives output sources. The fallback of 128
    // picks the input list when no card is chosen.
    const int card = SelectedData(*cards_, 128);
    FillList(*sources_, card >= 128 ? InputSourceListItems() : OutputSourceListItems());
    sources_->setCurrentIndex(sources_->count() > 0 ? 0 : -1);
}

// Disabling a control keeps its value. EntryFromControls still reads the date and the weekday
// boxes whatever cycle is chosen.
void CCUSTOMSCHEDULEDLG::ApplyEnabling() {
    date_->setEnabled(once_->isChecked());
    for (QCheckBox* day : days_)
        day->setEnabled(weekly_->isChecked());
    const bool script = script_->isChecked();
    scriptPath_->setEnabled(script);
    browse_->setEnabled(script);
    cards_->setEnabled(!script);
    pictures_->setEnabled(!script);
    sources_->setEnabled(!script);
}

// On the first check that fails, this tells the operator which one and returns nothing. The weekly
// rule is checked first, then the rules of the chosen method. Date and weekday flags are always
// stored, so a daily entry still carries the date box's date and the day checks.
std::optional<ScheduleEntry> CCUSTOMSCHEDULEDLG::EntryFromControls() {
    const bool anyDay =
        std::any_of(days_.begin(), days_.end(), [](const QCheckBox* d) { return d->isChecked(); });
    if (weekly_->isChecked() && !anyDay) {
        Tell("IDS_ONEDAY");
        return std::nullopt;
    }
    ScheduleEntry entry;
    if (channel_->isChecked()) {
        // The runner could not carry out a switch without a card, picture or source.
        if (cards_->currentIndex() < 0) {
            Tell("IDS_SCHEDULE_NOCARD");
            return std::nullopt;
        }
        if (sources_->currentIndex() < 0 || pictures_->currentIndex() < 0) {
            Tell("IDS_SOURCE");
            return std::nullopt;
        }
        entry.method = kMethodChannelSwitch;
        entry.source = SelectedData(*sources_, kNoSource);
        entry.cardKey = SelectedData(*cards_, 0);
        entry.picture = SelectedData(*pictures_, 0);
    } else {
        // The script must be readable now, when the entry is made. A file that is moved later is
        // not caught here.
        const std::string path = scriptPath_->text().toStdString();
        if (path.empty() || !IsReadable(std::filesystem::u8path(path))) {
            Tell("IDS_SCRIPT");
            return std::nullopt;
        }
        // A comma or an over-long path would not survive the file's reader.
        if (ScriptPathProblem(path)) {
            Tell("IDS_SCHEDULE_BADPATH");
            return std::nullopt;
        }
        entry.method = kMethodScript;
        entry.scriptPath = path;
    }
    const QDate date = date_->date();
    const QTime time = time_->time();
    entry.year = date.year();
    entry.month = date.month();
    entry.day = date.day();
    entry.hour = time.hour();
    entry.minute = time.minute();
    entry.second = time.second();
    // Anything that is neither daily nor once counts as weekly. One of the three is always
    // checked, because Reset checks daily and the group keeps exactly one checked.
    entry.cycle = daily_->isChecked()  ? kCycleDaily
                  : once_->isChecked() ? kCycleOnce
                                       : kCycleWeekly;
    // WeekdayFields points at the entry's seven day flags in the same Monday-first order as days_.
    // Each flag is set to 1 or 0.
    const auto flags = WeekdayFields(entry);
    for (std::size_t d = 0; d < flags.size(); ++d)
        *flags[d] = days_[d]->isChecked() ? 1 : 0;
    return entry;
}

// Gives -1 when no row is current.
int CCUSTOMSCHEDULEDLG::Mark() const {
    return list_->indexOfTopLevelItem(list_->currentItem());
}

// Append puts the entry at the end; insert puts it before the marked row, which keeps the
// mark, so repeated inserts land in order before it.
void CCUSTOMSCHEDULEDLG::Add(bool atMark) {
    const auto entry = EntryFromControls();
    if (!entry)
        return;
    // Inserting with mark 2 puts the new entry at 2 and pushes the old row to 3. The mark becomes
    // 3, so the selection stays on that old row. Appending keeps the mark unchanged, and inserting
    // with no mark appends.
    int mark = Mark();
    if (atMark && mark >= 0) {
        schedule_.insert(schedule_.begin() + mark, *entry);
        ++mark;
    } else {
        schedule_.push_back(*entry);
    }
    ShowList(mark);
}

void CCUSTOMSCHEDULEDLG::Delete() {
    if (schedule_.empty())
        return Tell("IDS_LST_NOCONTENT");
    const int mark = Mark();
    if (mark < 0)
        return Tell("IDS_PLS_SELONE");
    schedule_.erase(schedule_.begin() + mark);
    // After a delete no row is left selected.
    ShowList(-1);
}

void CCUSTOMSCHEDULEDLG::DeleteAll() {
    // Uses Reset, so the controls also return to their defaults and the card and picture lists are
    // rebuilt, not only the list emptied.
    if (context_.dialogs.Question(this, ToQString(context_.language.Named("IDS_SURE_DELALL"))))
        Reset();
}

// Swaps the marked entry with its neighbour, and the selection follows the moved entry. For
// example, mark 3 with step -1 swaps rows 3 and 2 and selects row 2. Mark 0 with step -1 gives
// target -1 and returns.
void CCUSTOMSCHEDULEDLG::Move(int step) {
    const int mark = Mark();
    const int target = mark + step;
    // Moving the first row up or the last row down changes nothing.
    if (mark < 0 || target < 0 || target >= static_cast<int>(schedule_.size()))
        return;
    std::swap(schedule_[static_cast<std::size_t>(mark)],
              schedule_[static_cast<std::size_t>(target)]);
    ShowList(target);
    list_->setFocus();
}

void CCUSTOMSCHEDULEDLG::New() {
    if (!MayDiscard())
        return;
    Reset();
    // Clearing saved_ makes the empty list count as unchanged. Clearing the file name makes the
    // next Save ask for a path.
    saved_.clear();
    fileName_->clear();
}

void CCUSTOMSCHEDULEDLG::Open() {
    if (!MayDiscard())
        return;
    // Nothing changes if the operator cancels the file chooser or the file fails to load.
    const QString path = context_.dialogs.OpenFile(this, "KOV-Q730 Schedule File(*.smfx)", "smfx");
    if (path.isEmpty())
        return;
    Schedule loaded;
    if (!LoadSchedule(PathOf(path), loaded))
        return Tell("IDS_FILEOPEN_FAILED");
    // Reset empties schedule_, so it must run before the loaded entries are put in. Setting both
    // schedule_ and saved_ leaves the dialog unmodified.
    Reset();
    schedule_ = saved_ = loaded;
    ShowList(-1);
    fileName_->setText(path);
}

void CCUSTOMSCHEDULEDLG::Save() {
    if (schedule_.empty())
        return Tell("IDS_LST_NOCONTENT");
    // When a file name is shown, Save writes there without asking. Otherwise it asks for a path
    // and WithScheduleExtension adds the schedule extension.
    QString path = fileName_->text();
    if (path.isEmpty()) {
        path = context_.dialogs.SaveFile(this, "KOV-Q730 Schedule File(*.smfx)", "smfx");
        if (path.isEmpty())
            return;
        path = QString::fromStdString(WithScheduleExtension(PathOf(path)).string());
    }
    // On failure the file name is cleared so the next Save asks again, and saved_ is left as it
    // was, so the list still shows as modified.
    if (!SaveSchedule(PathOf(path), schedule_)) {
        fileName_->clear();
        context_.dialogs.Message(
            this, ToQString(TextWithFile(context_.language.Text("IDS_SAVE_FAILED"), PathOf(path))),
            MessageIcon::kWarning);
        return;
    }
    saved_ = schedule_;
    fileName_->setText(path);
    Tell("IDS_SAVE_SUCCESS");
}

// Only fills the path box. The script is checked when an entry is added.
void CCUSTOMSCHEDULEDLG::Browse() {
    const QString path = context_.dialogs.OpenFile(this, "KOV-Q730 File(*.scpx)", "scpx");
    if (!path.isEmpty())
        scriptPath_->setText(path);
}

// If the operator declines to discard unsaved changes, the dialog stays open.
void CCUSTOMSCHEDULEDLG::reject() {
    if (MayDiscard())
        QDialog::reject();
}

// Asks only when the list differs from saved_.
bool CCUSTOMSCHEDULEDLG::MayDiscard() {
    return !Modified() || context_.dialogs.Question(
                              this, ToQString(context_.language.Text("IDS_SCHEDULE_DISCARD")));
}

// Rebuilds every row. A mark of -1 selects nothing.
void CCUSTOMSCHEDULEDLG::ShowList(int mark) {
    FillScheduleList(*list_, schedule_, context_.language, context_.names, mark);
}

void CCUSTOMSCHEDULEDLG::Tell(const char* key, bool warning) {
    context_.dialogs.Message(this, ToQString(context_.language.Text(key)),
                             warning ? MessageIcon::kWarning : MessageIcon::kInformation);
}

void CCUSTOMSCHEDULEDLG::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape never press a button or close the editor; Space still types into
    // the path box and presses the focused button.
    if (IsSwallowedKey(*event))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

}  // namespace kov::ui
