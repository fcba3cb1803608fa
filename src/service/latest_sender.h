#pragma once
// The pump of the card editor's paced frames (values that change faster than the line
// carries them, see core/link/latest_frames.h) on the thread of the process that owns the
// link, the window's or kovctl serve's: a precise timer sends the frames left waiting as
// soon as the line is free. Whatever still waits when it goes away is written then.

#include <QObject>

#include <chrono>

#include "app/card_editor.h"

class QTimer;

namespace kov {
class CSerialComm;
}

namespace kov::service {

class LatestSender final : public QObject, public LatestPump {
    Q_OBJECT

public:
    LatestSender(CardEditor& editor, CSerialComm& link, QObject* parent = nullptr);
    ~LatestSender() override;

    void Wake() override;

private:
    void Pump();
    void ScheduleIn(std::chrono::nanoseconds delay);

    CardEditor& editor_;
    CSerialComm& link_;
    QTimer* timer_;
};

}  // namespace kov::service
