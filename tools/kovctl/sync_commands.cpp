/*
 * Runs the sync and template commands, which load the program's card records, open the link and
 * exchange those records with the device. sync can first read a project FILE into the records,
 * then sends a snapshot of all of them. template recall N and template store N move one numbered
 * template between the device and its file in the context directory. Records are loaded before the
 * link is opened, and a failure at either step returns kExitFailed before anything is exchanged.
 */
#include "sync_commands.h"

#include <iostream>

#include "app/synchronise.h"
#include "app/templates.h"
#include "core/store/card_records.h"
#include "core/store/project_file.h"
#include "link_commands.h"
#include "project_commands.h"

namespace kovctl {
namespace {

int RunRecall(Context& context, int n) {
    kov::CardRecords records;
    if (!LoadProgramRecords(context, records))
        return kExitFailed;
    kov::CSerialComm* link = context.OpenLink();
    if (link == nullptr)
        return kExitFailed;
    // A missing template file does not fail the command: report.opened only chooses between "read"
    // and "missing" in the printed line.
    const kov::ProjectReadReport report = kov::RecallTemplate(*link, records, context.Dir(), n);
    WarnStopped(report);
    std::cout << "template " << n << " recalled; " << kov::TemplateFileName(n) << ": "
              << (report.opened ? "read" : "missing") << '\n';
    return kExitOk;
}

int RunStore(Context& context, int n) {
    kov::CardRecords records;
    if (!LoadProgramRecords(context, records))
        return kExitFailed;
    kov::CSerialComm* link = context.OpenLink();
    if (link == nullptr)
        return kExitFailed;
    const auto file = context.Dir() / kov::TemplateFileName(n);
    // A false result is reported as the file not being written, while the message still says the
    // device stored the template.
    if (!kov::StoreTemplate(*link, records, context.Dir(), n))
        return Fail("template " + std::to_string(n) + " stored, but cannot write " + file.string());
    std::cout << "template " << n << " stored; " << kov::TemplateFileName(n) << ": written\n";
    return kExitOk;
}

}  // namespace

int RunSync(Context& context, const std::vector<std::string>& args) {
    if (args.size() > 1)
        return WrongArguments("sync takes at most one FILE, got " + std::to_string(args.size()) +
                              " arguments");
    // With no argument a null file is passed, so the records are sent as they were loaded.
    return SynchroniseFile(context, args.empty() ? nullptr : &args[0]);
}

int SynchroniseFile(Context& context, const std::string* file) {
    kov::CardRecords records;
    if (!LoadProgramRecords(context, records))
        return kExitFailed;
    if (file != nullptr) {
        // A file that cannot be opened stops the command before the link is opened; a file that
        // opens is read into the records and WarnStopped is called with its report.
        const kov::ProjectReadReport report = kov::ReadProjectFile(*file, records);
        if (!report.opened)
            return Fail("the file cannot be found or cannot be read: " + *file);
        WarnStopped(report);
    }
    kov::CSerialComm* link = context.OpenLink();
    if (link == nullptr)
        return kExitFailed;
    // For example, 37 frames sent of 40 prints "synchronised: 37 frames" and then fails with "3 of
    // 40 frames could not be written".
    const kov::SyncResult result = kov::SynchroniseRecords(*link, records.Snapshot());
    std::cout << "synchronised: " << result.sent << " frames\n";
    // A script must know that the device did not get the whole state.
    if (result.sent < result.total) {
        return context.FailExchange(std::to_string(result.total - result.sent) + " of " +
                                    std::to_string(result.total) + " frames could not be written");
    }
    return kExitOk;
}

int RunTemplate(Context& context, const std::vector<std::string>& args) {
    if (args.size() != 2 || (args[0] != "recall" && args[0] != "store"))
        return WrongArguments("template wants recall N or store N");
    // N is checked against kFirstTemplate to kLastTemplate; a word such as "abc" gets the same
    // range message.
    const auto n = ParseNumber(args[1], kov::kFirstTemplate, kov::kLastTemplate);
    if (!n)
        return WrongArguments("template " + args[1] + " is out of range 1-15");
    return args[0] == "recall" ? RunRecall(context, *n) : RunStore(context, *n);
}

}  // namespace kovctl
