#pragma once
// Runs work on the thread of a Qt object and waits for it, but never longer than a bound:
// a command of a remote client must not hang when that thread is busy or has stopped its
// event loop (the program is closing).

#include <chrono>
#include <functional>

class QObject;

namespace kov::service {

// True when work ran on context's thread (at once when that is this thread); false when it
// did not start within timeout, and then it never will.
bool CallOnThreadOf(QObject* context, const std::function<void()>& work,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace kov::service
