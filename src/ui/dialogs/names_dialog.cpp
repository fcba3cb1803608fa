/*
 * Builds the Names dialog: a card table of the configured input and output cards sorted by slot,
 * and a template table with one row per number from kFirstTemplate to kLastTemplate. In both
 * tables only the name column can be edited, and it is seeded from context_.names. On OK, accept
 * first commits any name still being typed. TableNames then applies the cells to a copy of the
 * program's names and stops at the first refused name, showing a message and the offending cell.
 * The names file is written only when the result differs, and context_.names takes the new names
 * only after a successful write.
 */
#include "ui/dialogs/names_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "core/store/card_inventory.h"
#include "core/store/language.h"
#include "core/store/template_files.h"
#include "ui/dialogs/names_ids.h"
#include "ui/kit/app_context.h"
#include "ui/kit/editor_page.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {

// Passed with the language to RelabelDialog at the end of the constructor.
constexpr int kDialogId = 172;
namespace names_ids = ids::names;

// Columns of the card table and of the template table; the name is the last of each.
constexpr int kCardNameColumn = 3;
constexpr int kTemplateNameColumn = 2;
// The slot cell of each card row keeps the raw card ID under this role, because the ID column
// shows a shifted number for input cards and the rows are reordered by slot.
constexpr int kCardIdRole = Qt::UserRole;

// The table starts with zero rows and one column per heading; FillCards and FillTemplates set the
// row counts. Single-cell selection and the edit triggers let typing start an edit, and only cells
// made by NameCell accept one.
QTableWidget* MakeTable(QWidget* parent, int controlId, const QStringList& headings) {
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    SetControlId(table, controlId);
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    table->horizontalHeader()->setStretchLastSection(true);
    // On an empty table this fits the headings only; both fill methods resize again once the rows
    // exist.
    table->resizeColumnsToContents();
    return table;
}

// A cell that shows a fact of the row and cannot be edited.
QTableWidgetItem* FixedCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // ItemIsEditable is left out, so the table's edit triggers open no editor on these cells.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The name cell, editable.
QTableWidgetItem* NameCell(const std::string& name) {
    auto* item = new QTableWidgetItem(ToQString(name));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return item;
}

}  // namespace

CNamesDlg::CNamesDlg(AppContext& context, int focusCardId, QWidget* parent)
    : QDialog(parent), context_(context), focusCardId_(focusCardId) {
    setObjectName("CNamesDlg");
    setWindowTitle(QStringLiteral("Names"));
    BuildLayout();
    FillCards();
    FillTemplates();
    RelabelDialog(this, kDialogId, context_.language);
}

void CNamesDlg::BuildLayout() {
    const Language& language = context_.language;
    // Shorthand that turns a language key into a heading.
    const auto text = [&language](const char* key) { return ToQString(language.Text(key)); };
    cards_ = MakeTable(this, names_ids::kCardTable,
                       {text("IDS_CARD_SLOT"), text("IDS_CARD_TYPE"), text("IDS_CARD_ID"),
                        text("IDS_NAMES_NAME")});
    templates_ = MakeTable(
        this, names_ids::kTemplateTable,
        {text("IDS_NAMES_TEMPLATE"), text("IDS_NAMES_STORED_AT"), text("IDS_NAMES_NAME")});

    auto* cardsFrame = WithId(new QGroupBox(QStringLiteral("Cards"), this), names_ids::kCardsFrame);
    auto* cardsLayout = new QVBoxLayout(cardsFrame);
    cardsLayout->addWidget(cards_);
    auto* templatesFrame =
        WithId(new QGroupBox(QStringLiteral("Templates"), this), names_ids::kTemplatesFrame);
    auto* templatesLayout = new QVBoxLayout(templatesFrame);
    templatesLayout->addWidget(templates_);

    auto* hint = WithId(new QLabel(this), names_ids::kHint);
    hint->setWordWrap(true);
    auto* ok = WithId(new QPushButton(QStringLiteral("OK"), this), names_ids::kOk);
    auto* cancel = WithId(new QPushButton(QStringLiteral("Cancel"), this), names_ids::kCancel);
    // Enter finishes a name and Escape drops the typing of one; neither ends the dialog.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CNamesDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CNamesDlg::reject);

    auto* tables = new QHBoxLayout;
    // Stretch factors 4 and 3 give the card table the larger share of the width.
    tables->addWidget(cardsFrame, 4);
    tables->addWidget(templatesFrame, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tables, 1);
    layout->addLayout(buttons);
    resize(900, 520);
}

void CNamesDlg::FillCards() {
    // Input cards are copied, output cards appended and the whole sorted by slot, so the rows
    // follow rack order whatever the kind.
    std::vector<CardSlot> rack = context_.config.inputCards;
    rack.insert(rack.end(), context_.config.outputCards.begin(), context_.config.outputCards.end());
    std::sort(rack.begin(), rack.end(),
              [](const CardSlot& a, const CardSlot& b) { return a.slot < b.slot; });
    const Language& language = context_.language;
    cards_->setRowCount(static_cast<int>(rack.size()));
    for (int row = 0; row < static_cast<int>(rack.size()); ++row) {
        const CardSlot& card = rack[static_cast<std::size_t>(row)];
        // The kind decides both the kind text and the shown ID: an input card with ID 130 shows 2,
        // while an output card shows its ID unchanged.
        const bool input = IsInputCardId(card.cardId);
        auto* slot = FixedCell(QString::number(card.slot));
        // TableNames reads this value to know which card a row names.
        slot->setData(kCardIdRole, card.cardId);
        cards_->setItem(row, 0, slot);
        cards_->setItem(
            row, 1,
            FixedCell(ToQString(language.Text(input ? "IDS_CARD_INPUT" : "IDS_CARD_OUTPUT"))));
        // Input cards are numbered from 1 as the card configuration lists them.
        cards_->setItem(row, 2,
                        FixedCell(QString::number(input ? card.cardId - 128 : card.cardId)));
        cards_->setItem(row, kCardNameColumn, NameCell(context_.names.Card(card.cardId)));
        // The focus card's name cell becomes current; showEvent then opens the editor on it. If no
        // row matches, no cell is made current here.
        if (card.cardId == focusCardId_)
            cards_->setCurrentCell(row, kCardNameColumn);
    }
    cards_->resizeColumnsToContents();
}

void CNamesDlg::FillTemplates() {
    const Language& language = context_.language;
    // One row per template number: template kFirstTemplate lands in row 0, and row n -
    // kFirstTemplate holds template n.
    templates_->setRowCount(kLastTemplate - kFirstTemplate + 1);
    for (int n = kFirstTemplate; n <= kLastTemplate; ++n) {
        const int row = n - kFirstTemplate;
        // An empty result shows the "not stored" text in place of a time.
        const auto stored = TemplateStoredAt(context_.programDir, n);
        templates_->setItem(row, 0, FixedCell(QString::number(n)));
        templates_->setItem(row, 1,
                            FixedCell(ToQString(stored ? LocalMinuteText(*stored)
                                                       : language.Text("IDS_NAMES_NOT_STORED"))));
        templates_->setItem(row, kTemplateNameColumn, NameCell(context_.names.Template(n)));
    }
    templates_->resizeColumnsToContents();
}

void CNamesDlg::keyPressEvent(QKeyEvent* event) {
    // Keys chosen by IsSwallowedKey are accepted here and never reach QDialog::keyPressEvent,
    // where Escape would reject the dialog and Enter would press a default button.
    if (IsSwallowedKey(*event))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

void CNamesDlg::showEvent(QShowEvent* event) {
    // The base handler runs first so the dialog is visible before focus moves and an editor opens.
    QDialog::showEvent(event);
    // Opened for one card (F2 in the card tree): its name is ready to be typed.
    if (focusCardId_ != 0 && cards_->currentItem() != nullptr) {
        cards_->setFocus();
        cards_->editItem(cards_->currentItem());
    }
}

std::optional<Names> CNamesDlg::TableNames() {
    // Starting from a copy of the program's names keeps entries that no table row covers.
    Names names = context_.names;
    // A missing item reads as an empty name. When the setter refuses the text, the cell is made
    // current and focused, and the message reports kMaxNameLength with the refused text.
    const auto take = [this](QTableWidget& table, int row, int column, auto&& set) {
        QTableWidgetItem* item = table.item(row, column);
        const std::string text = item ? item->text().toStdString() : std::string();
        if (set(text))
            return true;
        table.setCurrentCell(row, column);
        table.setFocus();
        context_.dialogs.Message(this,
                                 ToQString(FillText(context_.language.Text("IDS_NAMES_INVALID"),
                                                    {std::to_string(kMaxNameLength), text})),
                                 MessageIcon::kWarning);
        return false;
    };
    for (int row = 0; row < cards_->rowCount(); ++row) {
        // Every card row has its slot cell, since FillCards sets column 0 for every row.
        const int cardId = cards_->item(row, 0)->data(kCardIdRole).toInt();
        if (!take(*cards_, row, kCardNameColumn,
                  [&](const std::string& text) { return names.SetCard(cardId, text); }))
            return std::nullopt;
    }
    // Templates are checked only after every card name passes; the first refusal stops both loops.
    for (int n = kFirstTemplate; n <= kLastTemplate; ++n) {
        if (!take(*templates_, n - kFirstTemplate, kTemplateNameColumn,
                  [&](const std::string& text) { return names.SetTemplate(n, text); }))
            return std::nullopt;
    }
    return names;
}

void CNamesDlg::accept() {
    // A name still being typed counts: leaving its cell commits it.
    for (QTableWidget* table : {cards_, templates_}) {
        const QModelIndex current = table->currentIndex();
        if (current.isValid()) {
            // Moving the current index away makes the view close an open editor and write its text
            // into the item; restoring the index keeps the operator's place in case a name is
            // refused.
            table->setCurrentIndex(QModelIndex());
            table->setCurrentIndex(current);
        }
    }
    const std::optional<Names> names = TableNames();
    if (!names)
        return;
    // Unchanged names skip the write, and the dialog still closes with OK.
    if (*names != context_.names) {
        const std::filesystem::path file = context_.programDir / kNamesFileName;
        // On a failed write context_.names stays as it was and the dialog stays open.
        if (!WriteNames(file, *names)) {
            context_.dialogs.Message(
                this, ToQString(TextWithFile(context_.language.Text("IDS_SAVE_FAILED"), file)),
                MessageIcon::kError);
            return;
        }
        context_.names = *names;
    }
    QDialog::accept();
}

}  // namespace kov::ui
