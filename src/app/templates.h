#pragma once
// Device templates: fifteen numbered set-ups that the device stores and recalls by itself.
// The program keeps a copy of each in the program directory ("Mode1.ini" ... "Mode15.ini",
// project format), so that after a recall its records hold what the device now shows.

#include <filesystem>
#include <string>

#include "core/store/card_records.h"
#include "core/store/project_file.h"
#include "core/store/template_files.h"

namespace kov {

class CSerialComm;

// Sends Recall template n (result not looked at), then reads programDir/Mode<n>.ini into the
// records with the project-file reader. A template that was never stored from this program
// has no file: the report's `opened` is false and the records stay as they were, while the
// device has recalled its own template all the same. The caller refreshes its windows in
// either case. A number outside 1-15 is refused: nothing is sent, nothing is read and the
// report says not opened (check IsTemplateNumber first to tell the two apart).
ProjectReadReport RecallTemplate(CSerialComm& link, CardRecords& records,
                                 const std::filesystem::path& programDir, int n);

// Sends Store template n (result not looked at), then writes a snapshot of the records to
// programDir/Mode<n>.ini, replacing the file atomically. True when the file was written.
// A number outside 1-15 is refused: nothing is sent or written and the result is false.
bool StoreTemplate(CSerialComm& link, const CardRecords& records,
                   const std::filesystem::path& programDir, int n);

}  // namespace kov
