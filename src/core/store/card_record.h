/*
 * Declares the stored parameter sets for input and output cards. Each holds fixed-width integer
 * settings, a ResolutionEntry, and the card's own ID and slot. CardTable fills cardId and slot
 * when it builds a table from the card configuration. The other fields come from the default
 * record. Defaulted equality compares every member, which lets whole RecordsSnapshot values be
 * compared.
 */
#pragma once
// The parameters the program keeps for each fitted card. Field names are the keys the
// project files store them under.

#include <cstdint>
#include <string>

#include "core/store/resolution.h"

namespace kov {

enum class CardKind { kInput, kOutput };

// Members use fixed-width types, so the uint8_t fields hold 0 to 255 and inputtranspy holds 0 to
// 65535; larger values assigned to them wrap.
struct InputCardRecord {
    std::int32_t inputPicShow = 0;
    ResolutionEntry inputResolution;
    std::int32_t inputSrc = 0;
    std::uint16_t inputtranspy = 0;
    std::int32_t inputHLocation = 0;
    std::int32_t inputHWidth = 0;
    std::int32_t inputVLocation = 0;
    std::int32_t inputVHeight = 0;
    std::int32_t inputFrameLight = 0;
    std::int32_t inputFrameContrast = 0;
    std::int32_t inputFrameSaturation = 0;
    std::int32_t inputFrameDefinition = 0;
    std::uint8_t inputFrameColorTemperation = 0;
    std::string colorTemperatureText;  // never shown, sent or stored
    std::int32_t picWordRed = 0;
    std::int32_t picWordGreen = 0;
    std::int32_t picWordBlue = 0;
    std::uint8_t picWordOnoff = 0;
    std::uint8_t picWordMode = 0;
    std::uint8_t picWordAboveOn = 0;
    std::uint8_t picWordAndOr = 0;
    std::int32_t baseMapinputSrc = 0;
    std::int32_t baseMapHLocation = 0;
    std::int32_t baseMapHWidth = 0;
    std::int32_t baseMapVLocation = 0;
    std::int32_t baseMapVHeight = 0;
    // Set by CardTable::Build from the configured card; CardTable::Find never matches a cardId of
    // 0.
    std::int32_t cardId = 0;
    std::int32_t slot = 0;

    // Compares every member in declaration order, including colorTemperatureText.
    friend bool operator==(const InputCardRecord&, const InputCardRecord&) = default;
};

struct OutputCardRecord {
    std::int32_t outputPicshow = 0;
    std::int32_t OutPutinputSrc = 0;
    ResolutionEntry outputReso;
    std::int32_t outputHparam = 0;
    std::int32_t outputVparam = 0;
    std::int32_t spliceHLocation = 0;
    std::int32_t spliceHWidth = 0;
    std::int32_t spliceVLocation = 0;
    std::int32_t spliceVHeight = 0;
    std::int32_t outputHLocation = 0;
    std::int32_t outputHWidth = 0;
    std::int32_t outputVLocation = 0;
    std::int32_t outputVHeight = 0;
    std::int32_t outputFrameLight = 0;
    std::int32_t outputFrameContrast = 0;
    std::int32_t outputFrameSaturation = 0;
    std::int32_t outputFrameDefinition = 0;
    std::uint8_t outputFrameColorTemperation = 0;
    std::string colorTemperatureText;  // never shown, sent or stored
    std::uint8_t outputFrameGamma = 0;
    std::uint8_t isOn = 0;
    std::int32_t DoublePicinputSrc = 0;
    std::int32_t doublePicHLocation = 0;
    std::int32_t doublePicHWidth = 0;
    std::int32_t doublePicVLocation = 0;
    std::int32_t doublePicVHeight = 0;
    // Like inputtranspy, a 16-bit value, unlike the neighbouring 32-bit position fields.
    std::uint16_t doublePictranspy = 0;
    std::uint8_t isSpliceDouble = 0;
    std::int32_t doubleSpliceHparam = 0;
    std::int32_t doubleSpliceVparam = 0;
    std::int32_t doubleSpliceHLocation = 0;
    std::int32_t doubleSpliceHWidth = 0;
    std::int32_t doubleSpliceVLocation = 0;
    std::int32_t doubleSpliceVHeight = 0;
    // Overwritten by CardTable::Build together with slot; every other field is copied from the
    // output defaults.
    std::int32_t cardId = 0;
    std::int32_t slot = 0;

    // Compares every member, so two records differing only in colorTemperatureText are unequal.
    friend bool operator==(const OutputCardRecord&, const OutputCardRecord&) = default;
};

}  // namespace kov
