#include "service/latest_sender.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "core/link/latest_frames.h"
#include "core/link/serial_comm.h"

namespace kov::service {

LatestSender::LatestSender(CardEditor& editor, CSerialComm& link, QObject* parent)
    : QObject(parent), editor_(editor), link_(link), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &LatestSender::Pump);
    editor_.AddPump(*this);
}

LatestSender::~LatestSender() {
    editor_.RemovePump(*this);
    FlushLatest(link_);
}

void LatestSender::Wake() {
    // A remote client's edit wakes the pump from the service's thread; the timer is ours.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { Wake(); }, Qt::QueuedConnection);
        return;
    }
    if (!timer_->isActive())
        ScheduleIn(link_.LineBusyFor());
}

void LatestSender::Pump() {
    if (const auto due = PumpLatest(link_))
        ScheduleIn(*due - link_.GetClock().Now());
}

void LatestSender::ScheduleIn(std::chrono::nanoseconds delay) {
    using std::chrono::milliseconds;
    // Rounded up, so the pump never comes before the line is idle and finds nothing to do.
    const auto ms = std::chrono::ceil<milliseconds>(std::max(delay, decltype(delay)::zero()));
    timer_->start(static_cast<int>(std::clamp<milliseconds::rep>(ms.count(), 1, 1000)));
}

}  // namespace kov::service
