/*
 * Builds a synchronisation's frame list from a records snapshot and sends it over the link under
 * the link's exchange lock. SynchroniseFrames sets the order: an optional device-wide resolution
 * frame, then each input card's frames, then each output card's frames, produced by the two Append
 * helpers. Synchronise paces the sends and counts what went out, and SynchroniseRecords supplies
 * the hidden flags that HiddenCellsOf derives.
 */
#include "app/synchronise.h"

#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/link/serial_comm.h"

namespace kov {
namespace {

// The device address of a card: the low 8 bits of its card ID.
std::uint8_t AddressOf(std::int32_t cardId) {
    // The cast keeps only the low 8 bits: card ID 261 (0x105) gives address 0x05.
    return static_cast<std::uint8_t>(cardId);
}

bool IsHidden(const std::vector<bool>& hidden, std::size_t index) {
    // A vector shorter than the card list leaves the remaining cards shown, and an empty vector
    // shows every card.
    return index < hidden.size() && hidden[index];
}

// Pushes exactly kSyncFramesPerInput (12) frames; adding or removing one here means
// SynchroniseFrameCount no longer matches the list it sizes.
void AppendInputCard(std::vector<CommandFrame>& frames, const InputCardRecord& r, bool hidden) {
    const std::uint8_t a = AddressOf(r.cardId);
    constexpr CardKind kKind = CardKind::kInput;
    frames.push_back(ResolutionFrame(a, r.inputResolution.code));
    frames.push_back(BaseMapWindowFrame(a, BaseMapWindowOf(r)));
    frames.push_back(CaptureWindowFrame(a, CaptureWindowOf(r)));
    // Only the display byte follows hidden: the record's inputPicShow is not read here, so the
    // caller's flags decide.
    frames.push_back(InputPictureDisplayFrame(a, !hidden, r.inputtranspy));
    frames.push_back(PictureQualityFrame(a, kKind, PictureItem::kBrightness, r.inputFrameLight));
    frames.push_back(PictureQualityFrame(a, kKind, PictureItem::kContrast, r.inputFrameContrast));
    frames.push_back(
        PictureQualityFrame(a, kKind, PictureItem::kSaturation, r.inputFrameSaturation));
    frames.push_back(
        PictureQualityFrame(a, kKind, PictureItem::kDefinition, r.inputFrameDefinition));
    frames.push_back(PictureQualityFrame(a, kKind, PictureItem::kColorTemperature,
                                         r.inputFrameColorTemperation));
    frames.push_back(SelectSourceFrame(a, kInputLayerBaseMap, r.baseMapinputSrc));
    frames.push_back(SelectSourceFrame(a, kInputLayerPicture, r.inputSrc));
    frames.push_back(PictureWordFrame(a, PictureWordOf(r)));
}

// Pushes exactly kSyncFramesPerOutput (18) frames, addressed by the low byte of cardId as for
// input cards.
void AppendOutputCard(std::vector<CommandFrame>& frames, const OutputCardRecord& r, bool hidden) {
    const std::uint8_t a = AddressOf(r.cardId);
    constexpr CardKind kKind = CardKind::kOutput;
    frames.push_back(ResolutionFrame(a, r.outputReso.code));
    frames.push_back(OutputWindowFrame(a, OutputWindowOf(r)));
    frames.push_back(Picture2WindowFrame(a, Picture2WindowOf(r)));
    // This frame carries picture 2's on switch from isOn and does not use the hidden flag, which
    // reaches only ShowOutputPictureFrame below.
    frames.push_back(OutputPictureDisplayFrame(a, r.isOn, r.doublePictranspy));
    frames.push_back(PictureQualityFrame(a, kKind, PictureItem::kBrightness, r.outputFrameLight));
    frames.push_back(PictureQualityFrame(a, kKind, PictureItem::kContrast, r.outputFrameContrast));
    frames.push_back(
        PictureQualityFrame(a, kKind, PictureItem::kSaturation, r.outputFrameSaturation));
    frames.push_back(
        PictureQualityFrame(a, kKind, PictureItem::kDefinition, r.outputFrameDefinition));
    frames.push_back(PictureQualityFrame(a, kKind, PictureItem::kColorTemperature,
                                         r.outputFrameColorTemperation));
    frames.push_back(PictureQualityFrame(a, kKind, PictureItem::kGamma, r.outputFrameGamma));
    frames.push_back(SelectSourceFrame(a, kOutputLayerPicture1, r.OutPutinputSrc));
    frames.push_back(SelectSourceFrame(a, kOutputLayerPicture2, r.DoublePicinputSrc));
    frames.push_back(ShowOutputPictureFrame(a, !hidden));
    frames.push_back(HorizontalSpliceFrame(a, HorizontalSpliceOf(r)));
    frames.push_back(VerticalSpliceFrame(a, VerticalSpliceOf(r)));
    frames.push_back(Picture2SpliceFrame(a, r.isSpliceDouble));
    frames.push_back(Picture2HorizontalSpliceFrame(a, Picture2HorizontalSpliceOf(r)));
    frames.push_back(Picture2VerticalSpliceFrame(a, Picture2VerticalSpliceOf(r)));
}

}  // namespace

int SynchroniseFrameCount(int inputCards, int outputCards) {
    // The device-wide frame exists only when there is an input card: 2 inputs and 3 outputs give 1
    // + 24 + 54 = 79 frames, while 0 inputs and 3 outputs give 54.
    const int deviceFrames = inputCards > 0 ? 1 : 0;
    return deviceFrames + kSyncFramesPerInput * inputCards + kSyncFramesPerOutput * outputCards;
}

HiddenCells HiddenCellsOf(const RecordsSnapshot& records) {
    HiddenCells hidden;
    for (const InputCardRecord& r : records.inputs)
        hidden.inputs.push_back(r.inputPicShow == 0);
    for (const OutputCardRecord& r : records.outputs)
        hidden.outputs.push_back(r.outputPicshow == 0);
    return hidden;
}

std::vector<CommandFrame> SynchroniseFrames(const RecordsSnapshot& records,
                                            const std::vector<bool>& inputHidden,
                                            const std::vector<bool>& outputHidden) {
    std::vector<CommandFrame> frames;
    frames.reserve(static_cast<std::size_t>(SynchroniseFrameCount(
        static_cast<int>(records.inputs.size()), static_cast<int>(records.outputs.size()))));
    // The whole device takes the first input card's resolution; with no input card there
    // is none to send, and the list starts with the output cards.
    if (!records.inputs.empty())
        frames.push_back(
            ResolutionFrame(kDeviceAddress, records.inputs.front().inputResolution.code));
    // Inputs go before outputs, each kind in the records' own order, and hidden is looked up by
    // the same index.
    for (std::size_t i = 0; i < records.inputs.size(); ++i)
        AppendInputCard(frames, records.inputs[i], IsHidden(inputHidden, i));
    for (std::size_t i = 0; i < records.outputs.size(); ++i)
        AppendOutputCard(frames, records.outputs[i], IsHidden(outputHidden, i));
    return frames;
}

SyncResult Synchronise(CSerialComm& link, const RecordsSnapshot& records,
                       const std::vector<bool>& inputHidden, const std::vector<bool>& outputHidden,
                       const std::function<void(int done, int total)>& progress) {
    const std::vector<CommandFrame> frames = SynchroniseFrames(records, inputHidden, outputHidden);
    SyncResult result;
    // total counts every listed frame, so with no cards the loop never runs and progress is never
    // called.
    result.total = static_cast<int>(frames.size());
    // The lock is held until return, through the final drain, so no other exchange starts while
    // frames are still leaving.
    auto lock = link.LockExchange();
    int done = 0;
    for (const CommandFrame& frame : frames) {
        // At most one frame waits behind the one on the wire, so the progress follows what
        // has really left the computer while the line never idles.
        link.WaitUntilSent(link.WireTime(static_cast<int>(kFrameSize)));
        // Fire and forget: a lost frame is not retried and does not stop the run.
        if (SendCommand(link, frame))
            ++result.sent;
        // done also counts lost frames, so it always reaches total, while sent may stay lower.
        ++done;
        if (progress)
            progress(done, result.total);
    }
    // Waits for the last frame to leave before the lock is released.
    link.WaitUntilSent();
    return result;
}

SyncResult SynchroniseRecords(CSerialComm& link, const RecordsSnapshot& records) {
    // The flags come from inputPicShow and outputPicshow, so each vector has one entry per card.
    const HiddenCells hidden = HiddenCellsOf(records);
    return Synchronise(link, records, hidden.inputs, hidden.outputs);
}

}  // namespace kov
