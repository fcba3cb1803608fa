/*
 * Pairs a template frame sent to the device with reading or writing the matching template file; an
 * invalid number stops both.
 */
#include "app/templates.h"

#include "core/link/commands.h"
#include "core/link/exchange.h"

namespace kov {

ProjectReadReport RecallTemplate(CSerialComm& link, CardRecords& records,
                                 const std::filesystem::path& programDir, int n) {
    if (!IsTemplateNumber(n))
        return {};
    // The send's result is ignored, so the file is read even if the frame was lost.
    SendCommand(link, RecallTemplateFrame(n));
    return ReadProjectFile(programDir / TemplateFileName(n), records);
}

bool StoreTemplate(CSerialComm& link, const CardRecords& records,
                   const std::filesystem::path& programDir, int n) {
    if (!IsTemplateNumber(n))
        return false;
    SendCommand(link, StoreTemplateFrame(n));
    return WriteProjectFile(programDir / TemplateFileName(n), records.Snapshot());
}

}  // namespace kov
