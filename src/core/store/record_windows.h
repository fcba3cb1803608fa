/*
 * Names, for each window and splice of the two card kinds, the four record members that hold it,
 * always in the same member order: horizontal location, horizontal width, vertical location,
 * vertical height. FillFrame resets a card's windows to match a new resolution. IsHorizontal
 * separates the two horizontal fields from the rest.
 */
#pragma once
// The record fields that hold each window and splice of a card, in WindowField order.

#include "core/store/card_record.h"
#include "core/store/value_rules.h"

namespace kov {

inline constexpr WindowMembers<InputCardRecord> kCaptureWindow = {
    &InputCardRecord::inputHLocation, &InputCardRecord::inputHWidth,
    &InputCardRecord::inputVLocation, &InputCardRecord::inputVHeight};
inline constexpr WindowMembers<InputCardRecord> kBaseMapWindow = {
    &InputCardRecord::baseMapHLocation, &InputCardRecord::baseMapHWidth,
    &InputCardRecord::baseMapVLocation, &InputCardRecord::baseMapVHeight};
inline constexpr WindowMembers<OutputCardRecord> kOutputWindow = {
    &OutputCardRecord::outputHLocation, &OutputCardRecord::outputHWidth,
    &OutputCardRecord::outputVLocation, &OutputCardRecord::outputVHeight};
inline constexpr WindowMembers<OutputCardRecord> kSplice = {
    &OutputCardRecord::spliceHLocation, &OutputCardRecord::spliceHWidth,
    &OutputCardRecord::spliceVLocation, &OutputCardRecord::spliceVHeight};
inline constexpr WindowMembers<OutputCardRecord> kPicture2Window = {
    &OutputCardRecord::doublePicHLocation, &OutputCardRecord::doublePicHWidth,
    &OutputCardRecord::doublePicVLocation, &OutputCardRecord::doublePicVHeight};
inline constexpr WindowMembers<OutputCardRecord> kPicture2Splice = {
    &OutputCardRecord::doubleSpliceHLocation, &OutputCardRecord::doubleSpliceHWidth,
    &OutputCardRecord::doubleSpliceVLocation, &OutputCardRecord::doubleSpliceVHeight};

// A card given a resolution: the resolution is stored and the card's windows fill its frame
// from the top left.
inline void FillFrame(InputCardRecord& record, const ResolutionEntry& entry) {
    // Example: a 1920x1080 entry puts both the capture window and the base map at 0,0 with width
    // 1920 and height 1080, whatever they held before.
    record.inputResolution = entry;
    record.inputHLocation = record.inputVLocation = 0;
    record.inputHWidth = entry.width;
    record.inputVHeight = entry.height;
    record.baseMapHLocation = record.baseMapVLocation = 0;
    record.baseMapHWidth = entry.width;
    record.baseMapVHeight = entry.height;
}
// Only the output window follows the resolution; the splice and the second picture's window and
// splice keep their values.
inline void FillFrame(OutputCardRecord& record, const ResolutionEntry& entry) {
    record.outputReso = entry;
    record.outputHLocation = record.outputVLocation = 0;
    record.outputHWidth = entry.width;
    record.outputVHeight = entry.height;
}

// Horizontal location and width give true; any other field gives false.
inline bool IsHorizontal(WindowField field) {
    return field == WindowField::kHLocation || field == WindowField::kHWidth;
}

}  // namespace kov
