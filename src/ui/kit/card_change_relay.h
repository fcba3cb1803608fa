#pragma once
// Brings the card editor's notifications into the window's thread: a change made by
// anyone but the window's own controls (a schedule, a remote client, an undo) arrives as a
// signal,
// so the page or diagram that shows the card can show it afresh.

#include <QObject>

namespace kov {
class CardEditor;
}

namespace kov::ui {

class CardChangeRelay final : public QObject {
    Q_OBJECT

public:
    explicit CardChangeRelay(CardEditor& editor, QObject* parent = nullptr);
    ~CardChangeRelay() override;

signals:
    // cardId 0: every card (a whole-screen size or a resolution changed, every record
    // replaced); part is a CardPart, origin an EditOrigin.
    void changed(int cardId, int part, int origin);

private:
    CardEditor& editor_;
    int subscription_ = 0;
};

}  // namespace kov::ui
