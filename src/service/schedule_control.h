#pragma once
// SCHEDULE for remote clients: the online schedule run of the serving process lives on its
// main thread (the window's, or kovctl serve's), so each call is carried there.

#include <QObject>

#include "app/control_commands.h"

namespace kov {
class Language;
class ScheduleRun;
}  // namespace kov

namespace kov::service {

class QueuedScheduleControl final : public ScheduleControl {
public:
    // owner: an object of the thread the run lives on.
    QueuedScheduleControl(QObject& owner, ScheduleRun& run, const Language& language)
        : owner_(owner), run_(run), language_(language) {}

    bool StartSchedule(const std::filesystem::path& file, std::string& error) override;
    void StopSchedule() override;
    std::string DescribeSchedule() const override;

private:
    QObject& owner_;
    ScheduleRun& run_;
    const Language& language_;
};

}  // namespace kov::service
