#include "service/thread_call.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace kov::service {

bool CallOnThreadOf(QObject* context, const std::function<void()>& work,
                    std::chrono::milliseconds timeout) {
    if (QThread::currentThread() == context->thread()) {
        work();
        return true;
    }
    struct Call {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        std::function<void()> work;
    };
    auto call = std::make_shared<Call>();
    call->work = work;
    QMetaObject::invokeMethod(
        context,
        [call] {
            // The work runs under the lock, so the caller either sees it finished or,
            // having given up first, knows it never runs.
            std::lock_guard lock(call->mutex);
            if (call->abandoned)
                return;
            call->work();
            call->finished = true;
            call->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(call->mutex);
    if (!call->done.wait_for(lock, timeout, [&] { return call->finished; }))
        call->abandoned = true;
    return call->finished;
}

}  // namespace kov::service
