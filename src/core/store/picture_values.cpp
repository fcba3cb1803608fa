/*
 * Moves a card's picture settings between its input or output record and one PictureValues, and
 * reaches the records through CardRecords. PictureOf copies the fields out and SetPicture writes
 * them back; UpdatePicture joins the two into one read, change and write done inside EditInput or
 * EditOutput. FindPicture and FirstPicture work on the copies that CardRecords hands out, so the
 * pictures they return are not tied to the stored record.
 */
#include "core/store/picture_values.h"

#include "core/store/card_records.h"

namespace kov {
// An input record has no gamma, so its picture always carries gamma 0; SetPicture for an input
// record never reads that field.
PictureValues PictureOf(const InputCardRecord& r) {
    return {
        {r.inputFrameLight, r.inputFrameContrast, r.inputFrameSaturation, r.inputFrameDefinition},
        r.inputFrameColorTemperation,
        r.colorTemperatureText,
        0};
}

PictureValues PictureOf(const OutputCardRecord& r) {
    return {{r.outputFrameLight, r.outputFrameContrast, r.outputFrameSaturation,
             r.outputFrameDefinition},
            r.outputFrameColorTemperation,
            r.colorTemperatureText,
            r.outputFrameGamma};
}

void SetPicture(InputCardRecord& r, const PictureValues& p) {
    r.inputFrameLight = p.values[0];
    r.inputFrameContrast = p.values[1];
    r.inputFrameSaturation = p.values[2];
    r.inputFrameDefinition = p.values[3];
    // Gamma is left alone here, whatever the picture holds.
    r.inputFrameColorTemperation = p.colorTemperature;
    r.colorTemperatureText = p.colorTemperatureText;
}

void SetPicture(OutputCardRecord& r, const PictureValues& p) {
    r.outputFrameLight = p.values[0];
    r.outputFrameContrast = p.values[1];
    r.outputFrameSaturation = p.values[2];
    r.outputFrameDefinition = p.values[3];
    r.outputFrameColorTemperation = p.colorTemperature;
    r.colorTemperatureText = p.colorTemperatureText;
    r.outputFrameGamma = p.gamma;
}

std::optional<PictureValues> FindPicture(const CardRecords& records, CardKind kind, int cardId) {
    if (kind == CardKind::kInput) {
        const auto record = records.InputCopy(cardId);
        // Input and output card IDs are looked up in separate tables, so kind decides which table
        // is searched.
        return record ? std::optional(PictureOf(*record)) : std::nullopt;
    }
    const auto record = records.OutputCopy(cardId);
    return record ? std::optional(PictureOf(*record)) : std::nullopt;
}

std::optional<PictureValues> FirstPicture(const CardRecords& records, CardKind kind) {
    if (kind == CardKind::kInput) {
        const auto record = records.InputCopyOrFirst(0);
        return record ? std::optional(PictureOf(*record)) : std::nullopt;
    }
    const auto record = records.OutputCopyOrFirst(0);
    return record ? std::optional(PictureOf(*record)) : std::nullopt;
}

PictureValues DefaultPicture(const CardRecords& records, CardKind kind) {
    return kind == CardKind::kInput ? PictureOf(records.InputDefault())
                                    : PictureOf(records.OutputDefault());
}

bool UpdatePicture(CardRecords& records, CardKind kind, int cardId,
                   const std::function<void(PictureValues&)>& change) {
    // The generic lambda serves both record types, and overloading picks the matching PictureOf
    // and SetPicture. The change works on a copy of the picture, and only its result is written
    // back once the change returns.
    const auto apply = [&change](auto& record) {
        PictureValues picture = PictureOf(record);
        change(picture);
        SetPicture(record, picture);
    };
    // The Edit call's result is returned as it is, so false means the change never ran.
    return kind == CardKind::kInput ? records.EditInput(cardId, apply)
                                    : records.EditOutput(cardId, apply);
}

}  // namespace kov
