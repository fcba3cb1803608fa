#pragma once
// Another thread holding the link's exchange lock, as a synchronisation or an offline-task
// read does, until the test lets it go (or the holder ends).

#include <future>
#include <thread>

#include "core/link/serial_comm.h"

namespace kov::test {

class LinkHeldElsewhere {
public:
    explicit LinkHeldElsewhere(CSerialComm& link) {
        std::promise<void> held;
        worker_ = std::thread([this, &link, &held] {
            auto lock = link.LockExchange();
            held.set_value();
            release_.get_future().wait();
        });
        held.get_future().wait();
    }
    ~LinkHeldElsewhere() { Release(); }
    LinkHeldElsewhere(const LinkHeldElsewhere&) = delete;
    LinkHeldElsewhere& operator=(const LinkHeldElsewhere&) = delete;

    // Lets the link go and waits until the other thread has ended.
    void Release() {
        if (!worker_.joinable())
            return;
        release_.set_value();
        worker_.join();
    }

private:
    std::promise<void> release_;
    std::thread worker_;
};

}  // namespace kov::test
