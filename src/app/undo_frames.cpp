/*
 * Computes the frames that move the device between two record snapshots for undo and redo, sending
 * a parameter only when its frame would differ. TransitionFrames pairs cards by cardId and hands
 * each pair to the Add helpers, which compare frame by frame. DeviceAfter takes step.after with
 * each card the step reset put back to its baseline. Undo goes from there to step.before, and redo
 * sends the Reset frames, then goes from step.before (with the same baselines) to that state.
 */
#include "app/undo_frames.h"

#include <algorithm>
#include <cstdint>

#include "core/link/commands.h"

namespace kov {
namespace {

std::uint8_t AddressOf(std::int32_t cardId) {
    // Uses the same low-byte addressing as the synchronisation, since the cast drops all but bits
    // 0-7.
    return static_cast<std::uint8_t>(cardId);
}

// Adds the frame as `to` has it when it differs from the frame as `from` has it.
void AddIfChanged(std::vector<CommandFrame>& frames, const CommandFrame& from,
                  const CommandFrame& to) {
    // Whole frames are compared, so a change in any value a frame carries sends it, and identical
    // frames send nothing.
    if (from != to)
        frames.push_back(to);
}

// Handles only the four items that share one pattern, while the callers compare colour temperature
// and gamma themselves; the arrays must follow kItems' order of brightness, contrast, saturation,
// definition.
void AddPictureValues(std::vector<CommandFrame>& frames, std::uint8_t a, CardKind kind,
                      const std::int32_t (&from)[4], const std::int32_t (&to)[4]) {
    constexpr PictureItem kItems[] = {PictureItem::kBrightness, PictureItem::kContrast,
                                      PictureItem::kSaturation, PictureItem::kDefinition};
    for (std::size_t i = 0; i < 4; ++i)
        AddIfChanged(frames, PictureQualityFrame(a, kind, kItems[i], from[i]),
                     PictureQualityFrame(a, kind, kItems[i], to[i]));
}

void AddInputCard(std::vector<CommandFrame>& frames, const InputCardRecord& f,
                  const InputCardRecord& t) {
    // Identical records add nothing, so an unchanged card costs no frames.
    if (f == t)
        return;
    const std::uint8_t a = AddressOf(t.cardId);
    constexpr CardKind kKind = CardKind::kInput;
    AddIfChanged(frames, ResolutionFrame(a, f.inputResolution.code),
                 ResolutionFrame(a, t.inputResolution.code));
    AddIfChanged(frames, BaseMapWindowFrame(a, BaseMapWindowOf(f)),
                 BaseMapWindowFrame(a, BaseMapWindowOf(t)));
    const CommandFrame display = InputPictureDisplayFrame(a, t.inputPicShow != 0, t.inputtranspy);
    const CommandFrame capture = CaptureWindowFrame(a, CaptureWindowOf(t));
    // When shown/hidden flips, the display and capture frames both go out regardless, display
    // first; otherwise each goes only if it changed, capture first.
    if ((f.inputPicShow != 0) != (t.inputPicShow != 0)) {
        frames.push_back(display);
        frames.push_back(capture);
    } else {
        AddIfChanged(frames, CaptureWindowFrame(a, CaptureWindowOf(f)), capture);
        AddIfChanged(frames, InputPictureDisplayFrame(a, f.inputPicShow != 0, f.inputtranspy),
                     display);
    }
    const std::int32_t fromValues[4] = {f.inputFrameLight, f.inputFrameContrast,
                                        f.inputFrameSaturation, f.inputFrameDefinition};
    const std::int32_t toValues[4] = {t.inputFrameLight, t.inputFrameContrast,
                                      t.inputFrameSaturation, t.inputFrameDefinition};
    AddPictureValues(frames, a, kKind, fromValues, toValues);
    AddIfChanged(
        frames,
        PictureQualityFrame(a, kKind, PictureItem::kColorTemperature, f.inputFrameColorTemperation),
        PictureQualityFrame(a, kKind, PictureItem::kColorTemperature,
                            t.inputFrameColorTemperation));
    AddIfChanged(frames, SelectSourceFrame(a, kInputLayerBaseMap, f.baseMapinputSrc),
                 SelectSourceFrame(a, kInputLayerBaseMap, t.baseMapinputSrc));
    AddIfChanged(frames, SelectSourceFrame(a, kInputLayerPicture, f.inputSrc),
                 SelectSourceFrame(a, kInputLayerPicture, t.inputSrc));
    // A word that is off on both sides shows nothing; its colours wait for the switch.
    if (f.picWordOnoff != 0 || t.picWordOnoff != 0)
        AddIfChanged(frames, PictureWordFrame(a, PictureWordOf(f)),
                     PictureWordFrame(a, PictureWordOf(t)));
}

void AddOutputCard(std::vector<CommandFrame>& frames, const OutputCardRecord& f,
                   const OutputCardRecord& t) {
    if (f == t)
        return;
    const std::uint8_t a = AddressOf(t.cardId);
    constexpr CardKind kKind = CardKind::kOutput;
    AddIfChanged(frames, ResolutionFrame(a, f.outputReso.code),
                 ResolutionFrame(a, t.outputReso.code));
    AddIfChanged(frames, OutputWindowFrame(a, OutputWindowOf(f)),
                 OutputWindowFrame(a, OutputWindowOf(t)));
    AddIfChanged(frames, Picture2WindowFrame(a, Picture2WindowOf(f)),
                 Picture2WindowFrame(a, Picture2WindowOf(t)));
    // The second picture's transparency reaches the device only while it is shown.
    if (f.isOn != t.isOn || (t.isOn != 0 && f.doublePictranspy != t.doublePictranspy))
        frames.push_back(OutputPictureDisplayFrame(a, t.isOn, t.doublePictranspy));
    const std::int32_t fromValues[4] = {f.outputFrameLight, f.outputFrameContrast,
                                        f.outputFrameSaturation, f.outputFrameDefinition};
    const std::int32_t toValues[4] = {t.outputFrameLight, t.outputFrameContrast,
                                      t.outputFrameSaturation, t.outputFrameDefinition};
    AddPictureValues(frames, a, kKind, fromValues, toValues);
    AddIfChanged(frames,
                 PictureQualityFrame(a, kKind, PictureItem::kColorTemperature,
                                     f.outputFrameColorTemperation),
                 PictureQualityFrame(a, kKind, PictureItem::kColorTemperature,
                                     t.outputFrameColorTemperation));
    AddIfChanged(frames, PictureQualityFrame(a, kKind, PictureItem::kGamma, f.outputFrameGamma),
                 PictureQualityFrame(a, kKind, PictureItem::kGamma, t.outputFrameGamma));
    AddIfChanged(frames, SelectSourceFrame(a, kOutputLayerPicture1, f.OutPutinputSrc),
                 SelectSourceFrame(a, kOutputLayerPicture1, t.OutPutinputSrc));
    AddIfChanged(frames, SelectSourceFrame(a, kOutputLayerPicture2, f.DoublePicinputSrc),
                 SelectSourceFrame(a, kOutputLayerPicture2, t.DoublePicinputSrc));
    const CommandFrame horizontal = HorizontalSpliceFrame(a, HorizontalSpliceOf(t));
    const CommandFrame vertical = VerticalSpliceFrame(a, VerticalSpliceOf(t));
    // A flip of outputPicshow sends the show frame followed by both splice frames regardless;
    // without a flip only changed splice frames go and the show frame is not sent.
    if ((f.outputPicshow != 0) != (t.outputPicshow != 0)) {
        frames.push_back(ShowOutputPictureFrame(a, t.outputPicshow != 0));
        frames.push_back(horizontal);
        frames.push_back(vertical);
    } else {
        AddIfChanged(frames, HorizontalSpliceFrame(a, HorizontalSpliceOf(f)), horizontal);
        AddIfChanged(frames, VerticalSpliceFrame(a, VerticalSpliceOf(f)), vertical);
    }
    AddIfChanged(frames, Picture2SpliceFrame(a, f.isSpliceDouble),
                 Picture2SpliceFrame(a, t.isSpliceDouble));
    AddIfChanged(frames, Picture2HorizontalSpliceFrame(a, Picture2HorizontalSpliceOf(f)),
                 Picture2HorizontalSpliceFrame(a, Picture2HorizontalSpliceOf(t)));
    AddIfChanged(frames, Picture2VerticalSpliceFrame(a, Picture2VerticalSpliceOf(f)),
                 Picture2VerticalSpliceFrame(a, Picture2VerticalSpliceOf(t)));
}

// A linear search by cardId that returns the first match, or null when the card is absent.
template <class Record>
const Record* FindCard(const std::vector<Record>& records, std::int32_t cardId) {
    const auto it = std::find_if(records.begin(), records.end(),
                                 [cardId](const Record& r) { return r.cardId == cardId; });
    return it == records.end() ? nullptr : &*it;
}

template <class Record>
void ReplaceCard(std::vector<Record>& records, const Record& replacement) {
    // Every record with that cardId is replaced, and an ID that is not in records changes nothing.
    for (Record& r : records) {
        if (r.cardId == replacement.cardId)
            r = replacement;
    }
}

// The records with every card reset in the step at its baseline.
RecordsSnapshot WithBaselines(RecordsSnapshot records, const UndoStep& step) {
    for (const CardResetNote& reset : step.resets) {
        // A reset note may carry an input baseline, an output baseline, both or neither, and each
        // is applied to its own list.
        if (reset.inputBaseline)
            ReplaceCard(records.inputs, *reset.inputBaseline);
        if (reset.outputBaseline)
            ReplaceCard(records.outputs, *reset.outputBaseline);
    }
    return records;
}

}  // namespace

std::vector<CommandFrame> TransitionFrames(const RecordsSnapshot& from, const RecordsSnapshot& to) {
    std::vector<CommandFrame> frames;
    // A card present in only one of the snapshots produces no frames; inputs go before outputs,
    // each in to's order.
    for (const InputCardRecord& t : to.inputs) {
        if (const InputCardRecord* f = FindCard(from.inputs, t.cardId))
            AddInputCard(frames, *f, t);
    }
    for (const OutputCardRecord& t : to.outputs) {
        if (const OutputCardRecord* f = FindCard(from.outputs, t.cardId))
            AddOutputCard(frames, *f, t);
    }
    return frames;
}

RecordsSnapshot DeviceAfter(const UndoStep& step) {
    // This is where both undo starts and redo ends: the after records with each reset card at its
    // baseline.
    return WithBaselines(step.after, step);
}

std::vector<CommandFrame> UndoFrames(const UndoStep& step) {
    // Undo sends no Reset frames; it only moves parameters back from DeviceAfter to step.before.
    return TransitionFrames(DeviceAfter(step), step.before);
}

std::vector<CommandFrame> RedoFrames(const UndoStep& step) {
    std::vector<CommandFrame> frames;
    // Each reset note gives a Reset frame, then a Resolution frame when the note holds a
    // resolution code, in note order and ahead of every parameter frame.
    for (const CardResetNote& reset : step.resets) {
        frames.push_back(ResetFrame(AddressOf(reset.cardId)));
        if (reset.resolutionCode)
            frames.push_back(ResolutionFrame(AddressOf(reset.cardId), *reset.resolutionCode));
    }
    // A reset card stands at its baseline on both sides here, so it gets no further frames, while
    // the other cards go from before to after.
    const std::vector<CommandFrame> rest =
        TransitionFrames(WithBaselines(step.before, step), DeviceAfter(step));
    frames.insert(frames.end(), rest.begin(), rest.end());
    return frames;
}

}  // namespace kov
