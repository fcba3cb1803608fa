#pragma once

#include <array>

// Control IDs of the schedule dialogs. The same number can mean different controls in
// different dialogs, so each dialog has its own namespace.

// The online schedule editor.
namespace kov::ui::ids::schedule_editor {
inline constexpr int kNew = 1111;
inline constexpr int kOpen = 1112;
inline constexpr int kSave = 1213;
inline constexpr int kClose = 1190;
inline constexpr int kFileName = 1021;
inline constexpr int kTime = 1108;
inline constexpr int kDaily = 1102;
inline constexpr int kOnce = 1103;
inline constexpr int kWeekly = 1104;
inline constexpr int kDate = 1101;
// Weekday check boxes, Monday first.
inline constexpr std::array<int, 7> kWeekdays = {1109, 1049, 1050, 1051, 1052, 1053, 1054};
inline constexpr int kRunScript = 1077;
inline constexpr int kChannelSwitch = 1078;
inline constexpr int kScriptPath = 1015;
inline constexpr int kBrowse = 1028;
inline constexpr int kCardList = 1105;
inline constexpr int kPictureList = 1106;
inline constexpr int kSourceList = 1110;
inline constexpr int kAppend = 1029;
inline constexpr int kInsert = 1030;
inline constexpr int kDelete = 1031;
inline constexpr int kDeleteAll = 1032;
inline constexpr int kMoveUp = 1033;
inline constexpr int kMoveDown = 1034;
inline constexpr int kScheduleList = 1107;
}  // namespace kov::ui::ids::schedule_editor

// The online schedule runner.
namespace kov::ui::ids::schedule_runner {
inline constexpr int kSchedulePath = 1019;
inline constexpr int kBrowse = 1215;
inline constexpr int kStartStop = 1217;
inline constexpr int kClose = 1216;
inline constexpr int kScheduleList = 1016;
inline constexpr int kClock = 1015;
}  // namespace kov::ui::ids::schedule_runner

// The offline schedule dialog: tasks kept in the device.
namespace kov::ui::ids::offline_schedule {
inline constexpr int kNumber = 1019;
inline constexpr int kDaily = 1102;
inline constexpr int kOnce = 1103;
inline constexpr int kWeekly = 1104;
inline constexpr int kInvalid = 1105;
inline constexpr int kTime = 1113;
inline constexpr int kDate = 1114;
// Weekday check boxes, Monday first.
inline constexpr std::array<int, 7> kWeekdays = {1115, 1116, 1117, 1118, 1119, 1120, 1121};
inline constexpr int kTemplateNumber = 1021;
inline constexpr int kModify = 1209;
inline constexpr int kDownload = 1210;
inline constexpr int kRead = 1212;
inline constexpr int kSetDeviceTime = 1027;
inline constexpr int kReadDeviceTime = 1214;
inline constexpr int kDeviceTime = 1020;
inline constexpr int kExit = 1211;
inline constexpr int kTaskList = 1016;
// When the tasks in the list were read from the device.
inline constexpr int kReadAt = 1300;
}  // namespace kov::ui::ids::offline_schedule
