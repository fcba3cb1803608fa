/*
 * Lays out a card page top to bottom: number box, field grid, tab control (which gets the stretch)
 * and button row. Derived pages fill the grid and the button row and add tabs. SetCard records the
 * card ID, writes the box and emits cardShown. SetPrefix rewrites the box only once a card is set.
 * FollowChanges turns editor changes into calls of a show callback.
 */
#include "ui/kit/card_page_frame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/kit/card_change_relay.h"
#include "ui/kit/relabel.h"

namespace kov::ui {

CardPageFrame::CardPageFrame(int numberBoxId, int tabId, int idOffset, QWidget* parent)
    : EditorPage(parent),
      number_(new QLineEdit(this)),
      fields_(new QGridLayout()),
      tabs_(new QTabWidget(this)),
      buttons_(new QHBoxLayout()),
      idOffset_(idOffset) {
    // The box only displays the card; it takes neither input nor focus.
    number_->setReadOnly(true);
    number_->setFocusPolicy(Qt::NoFocus);
    SetControlId(number_, numberBoxId);
    SetControlId(tabs_, tabId);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(number_);
    layout->addLayout(fields_);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons_);
}

void CardPageFrame::AddSubPage(QWidget* page) {
    auto* area = new QScrollArea(tabs_);
    // Named after the sub-page it scrolls, so automation finds both.
    area->setObjectName(page->objectName() + QStringLiteral("Area"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(page);
    tabs_->addTab(area, QString());
}

void CardPageFrame::SetCard(int cardId) {
    currentCard_ = cardId;
    // The shown number is the ID minus idOffset: with offset 128, card 130 shows the prefix
    // followed by 2.
    number_->setText(prefix_ + QString::number(cardId - idOffset_));
    emit cardShown(cardId);
}

void CardPageFrame::SetPrefix(const QString& prefix) {
    prefix_ = prefix;
    // Without a card the box stays blank instead of showing 0 - 128 = -128.
    if (currentCard_ != 0)
        number_->setText(prefix_ + QString::number(currentCard_ - idOffset_));
}

void CardPageFrame::FollowChanges(CardEditor& editor, std::function<void(int cardId)> show) {
    // The relay is a child of the page, so it is deleted with the page and its destructor ends the
    // editor subscription.
    connect(new CardChangeRelay(editor, this), &CardChangeRelay::changed, this,
            [this, show = std::move(show)](int cardId, int) {
                const int shown = CurrentCardId();
                // cardId 0 stands for every card. show is called with the page's own card, not the
                // changed ID, and not at all while the page shows none.
                if (shown != 0 && (cardId == 0 || cardId == shown))
                    show(shown);
            });
}

}  // namespace kov::ui
