/*
 * Defines the two field tables, one constant array per card kind, and hands them out as spans to
 * the file writers, the readers and the defaults reader. Each row ties a key to a record member
 * and to a KeyRole that decides how StoreNumber treats the number. Each row also holds a
 * DefaultsKey naming where InitInfo.ini keeps the field's default. Array order is file order: the
 * writer walks the rows front to back and the reader looks keys up by name, so reordering rows
 * changes the files written.
 */
#include "core/store/record_fields.h"

namespace kov {
namespace {

using In = InputCardRecord;
using Out = OutputCardRecord;
using R = KeyRole;

// The sections of "InitInfo.ini".
constexpr std::string_view kInInfo = "InPutCardInfo";
constexpr std::string_view kInLocation = "InPutLocation";
constexpr std::string_view kInAdjust = "InPutFrameAdjust";
constexpr std::string_view kInWord = "InPutPicWord";
constexpr std::string_view kInBaseMap = "InPutBaseMap";
constexpr std::string_view kOutInfo = "OutPutCardInfo";
constexpr std::string_view kScreen = "ScreenParam";
constexpr std::string_view kSplice = "SpliceParam";
constexpr std::string_view kOutSetting = "OutPutSetting";
constexpr std::string_view kOutFrame = "OutPutFrame";
constexpr std::string_view kOutDouble = "OutPutDoublePic";

// The shown flag of both card kinds has its default under one key of the input section.
constexpr DefaultsKey kPicShow{kInInfo, "picshow"};

// 26 rows. ID comes first and has no DefaultsKey. Because files are written in row order, the ID
// line in each section selects the current record before any other key of that section is read.
// The defaults file gives no ID.
constexpr RecordField<In> kInputFields[] = {
    {"ID", &In::cardId, R::kCardId},
    {"inputResolution", &In::inputResolution, R::kResolution, {kInInfo}},
    {"inputSrc", &In::inputSrc, R::kSource, {kInInfo}},
    {"inputtranspy", &In::inputtranspy, R::kNumber, {kInInfo}},
    {"inputPicShow", &In::inputPicShow, R::kNumber, kPicShow},
    {"inputHLocation", &In::inputHLocation, R::kNumber, {kInLocation}},
    {"inputHWidth", &In::inputHWidth, R::kNumber, {kInLocation}},
    {"inputVLocation", &In::inputVLocation, R::kNumber, {kInLocation}},
    {"inputVHeight", &In::inputVHeight, R::kNumber, {kInLocation}},
    {"inputFrameLight", &In::inputFrameLight, R::kNumber, {kInAdjust}},
    {"inputFrameContrast", &In::inputFrameContrast, R::kNumber, {kInAdjust}},
    {"inputFrameSaturation", &In::inputFrameSaturation, R::kNumber, {kInAdjust}},
    {"inputFrameDefinition", &In::inputFrameDefinition, R::kNumber, {kInAdjust}},
    {"inputFrameColorTemperation", &In::inputFrameColorTemperation, R::kNumber, {kInAdjust}},
    {"picWordOnoff", &In::picWordOnoff, R::kNumber, {kInWord}},
    {"picWordMode", &In::picWordMode, R::kNumber, {kInWord}},
    {"picWordAboveOn", &In::picWordAboveOn, R::kNumber, {kInWord}},
    {"picWordAndOr", &In::picWordAndOr, R::kNumber, {kInWord}},
    {"picWordRed", &In::picWordRed, R::kNumber, {kInWord}},
    {"picWordGreen", &In::picWordGreen, R::kNumber, {kInWord}},
    {"picWordBlue", &In::picWordBlue, R::kNumber, {kInWord}},
    // The defaults file gives the base map's source as one byte.
    {"baseMapinputSrc", &In::baseMapinputSrc, R::kSource, {kInBaseMap, {}, true}},
    {"baseMapHLocation", &In::baseMapHLocation, R::kNumber, {kInBaseMap}},
    {"baseMapHWidth", &In::baseMapHWidth, R::kNumber, {kInBaseMap}},
    {"baseMapVLocation", &In::baseMapVLocation, R::kNumber, {kInBaseMap}},
    {"baseMapVHeight", &In::baseMapVHeight, R::kNumber, {kInBaseMap}},
};

// 34 rows, again led by ID so that a section read back selects its record first.
constexpr RecordField<Out> kOutputFields[] = {
    {"ID", &Out::cardId, R::kCardId},
    {"OutPutinputSrc", &Out::OutPutinputSrc, R::kSource, {kOutInfo}},
    {"outputReso", &Out::outputReso, R::kResolution, {kOutInfo}},
    {"outputPicshow", &Out::outputPicshow, R::kNumber, kPicShow},
    {"outputHparam", &Out::outputHparam, R::kScreenWidth, {kScreen}},
    {"outputVparam", &Out::outputVparam, R::kScreenHeight, {kScreen}},
    {"spliceHLocation", &Out::spliceHLocation, R::kNumber, {kSplice}},
    {"spliceHWidth", &Out::spliceHWidth, R::kNumber, {kSplice}},
    {"spliceVLocation", &Out::spliceVLocation, R::kNumber, {kSplice}},
    {"spliceVHeight", &Out::spliceVHeight, R::kNumber, {kSplice}},
    {"outputHLocation", &Out::outputHLocation, R::kNumber, {kOutSetting}},
    {"outputHWidth", &Out::outputHWidth, R::kNumber, {kOutSetting}},
    {"outputVLocation", &Out::outputVLocation, R::kNumber, {kOutSetting}},
    {"outputVHeight", &Out::outputVHeight, R::kNumber, {kOutSetting}},
    {"outputFrameLight", &Out::outputFrameLight, R::kNumber, {kOutFrame}},
    {"outputFrameContrast", &Out::outputFrameContrast, R::kNumber, {kOutFrame}},
    {"outputFrameSaturation", &Out::outputFrameSaturation, R::kNumber, {kOutFrame}},
    {"outputFrameDefinition", &Out::outputFrameDefinition, R::kNumber, {kOutFrame}},
    {"outputFrameColorTemperation", &Out::outputFrameColorTemperation, R::kNumber, {kOutFrame}},
    {"outputFrameGamma", &Out::outputFrameGamma, R::kNumber, {kOutFrame}},
    {"isOn", &Out::isOn, R::kNumber, {kOutDouble}},
    {"DoublePicinputSrc", &Out::DoublePicinputSrc, R::kSource, {kOutDouble}},
    {"doublePicHLocation", &Out::doublePicHLocation, R::kNumber, {kOutDouble}},
    {"doublePicHWidth", &Out::doublePicHWidth, R::kNumber, {kOutDouble}},
    {"doublePicVLocation", &Out::doublePicVLocation, R::kNumber, {kOutDouble}},
    {"doublePicVHeight", &Out::doublePicVHeight, R::kNumber, {kOutDouble}},
    {"doublePictranspy", &Out::doublePictranspy, R::kNumber, {kOutDouble}},
    {"isSpliceDouble", &Out::isSpliceDouble, R::kNumber, {kOutDouble}},
    {"doubleSpliceHparam", &Out::doubleSpliceHparam, R::kNumber, {kOutDouble}},
    {"doubleSpliceVparam", &Out::doubleSpliceVparam, R::kNumber, {kOutDouble}},
    {"doubleSpliceHLocation", &Out::doubleSpliceHLocation, R::kNumber, {kOutDouble}},
    {"doubleSpliceHWidth", &Out::doubleSpliceHWidth, R::kNumber, {kOutDouble}},
    {"doubleSpliceVLocation", &Out::doubleSpliceVLocation, R::kNumber, {kOutDouble}},
    {"doubleSpliceVHeight", &Out::doubleSpliceVHeight, R::kNumber, {kOutDouble}},
};

}  // namespace

// The spans view static arrays, so they stay valid for the whole run and every caller sees the
// same rows.
std::span<const RecordField<InputCardRecord>> InputRecordFields() {
    return kInputFields;
}
std::span<const RecordField<OutputCardRecord>> OutputRecordFields() {
    return kOutputFields;
}

}  // namespace kov
