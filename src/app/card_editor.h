#pragma once
// Every change of a card record goes through the card editor: it applies the field's rule,
// writes the record under the records' lock, signals the state-changed event (so the state
// file follows), sends the frames that tell the device in the order the device expects,
// and then tells every subscriber what changed. The window's pages and diagrams, the
// schedules and remote clients all edit through it; none of them composes a frame.
// It also keeps the window's undo history: every edit the window makes is a step that
// Undo and Redo take back and forth, sending the frames that bring the device along.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "app/undo_history.h"
#include "core/diagram/cell_binding.h"
#include "core/link/commands.h"
#include "core/link/frame.h"
#include "core/platform/clock.h"
#include "core/store/card_record.h"
#include "core/store/resolution.h"
#include "core/store/value_rules.h"
#include "core/store/whole_screen.h"

namespace kov {

class AutoResetEvent;
class CardRecords;
class CSerialComm;

// Who asked for an edit; the window's own controls already show what they changed. kUndo:
// the window's Undo or Redo put the records back, so every view shows them afresh.
enum class EditOrigin { kWindow, kRemote, kSchedule, kUndo };

// The part of a record an edit changed.
enum class CardPart {
    kSource,
    kTransparency,
    kWindow,
    kPicture,
    kPictureWord,
    kSplice,
    kPicture2,
    kShown,
    kReset,
    kWholeScreen,
    kResolution,
    kRecords,  // every record replaced at once: a template recalled, a project opened
};

struct CardChange {
    int cardId = 0;  // 0: every card of the rack
    CardPart part = CardPart::kSource;
    EditOrigin origin = EditOrigin::kWindow;
};

// The picture layers whose source a card switches.
enum class SourceLayer { kInputPicture, kBaseMap, kOutputPicture1, kOutputPicture2 };

// The windows and splices of a record that a value box sets.
enum class CardWindow { kCapture, kBaseMap, kOutput, kSplice, kPicture2, kPicture2Splice };

// The four switches of the picture word and its three colour values, as record fields.
enum class PictureWordFlag { kState, kMode, kCompare, kCondition };
inline constexpr std::array<std::uint8_t InputCardRecord::*, 4> kPictureWordFlagFields = {
    &InputCardRecord::picWordOnoff, &InputCardRecord::picWordMode, &InputCardRecord::picWordAboveOn,
    &InputCardRecord::picWordAndOr};
inline constexpr std::array<std::int32_t InputCardRecord::*, 3> kPictureWordColourFields = {
    &InputCardRecord::picWordRed, &InputCardRecord::picWordGreen, &InputCardRecord::picWordBlue};

// Wakes whoever sends the latest-value frames once the line is free (the window's timer).
class LatestPump {
public:
    virtual ~LatestPump() = default;
    virtual void Wake() = 0;
};

// A typed whole-screen size: the size stored, and whether it differed from the old one.
struct WholeScreenEdit {
    std::int32_t stored = 0;
    bool changed = false;
};

class CardEditor {
public:
    using Listener = std::function<void(const CardChange&)>;

    // clock times the undo history's steps (consecutive changes of a control merge).
    CardEditor(CardRecords& records, CSerialComm& link, AutoResetEvent& stateChanged,
               Clock& clock = SystemClock());
    CardEditor(const CardEditor&) = delete;
    CardEditor& operator=(const CardEditor&) = delete;

    CardRecords& Records() { return records_; }

    // One undo step around whatever edits happen while it lives (on the window's thread
    // for the window's own edits): each edit method opens one, and a caller that makes
    // several edits, or changes the records directly (a project read, a template
    // recalled), opens an outer one so they are undone together. A step of the window
    // that changed nothing is not kept. A step of a remote client or a schedule is never
    // kept: when it changed a record, the history is cleared, since undoing the window's
    // earlier steps would now undo their change too.
    class Step {
    public:
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        friend class CardEditor;
        Step(CardEditor& editor, EditOrigin origin, const UndoKey& key);

        CardEditor& editor_;
        EditOrigin origin_;
        UndoKey key_;
        bool counted_ = false;  // a window step: the depth was raised
        std::uint64_t generation_ = 0;
        std::optional<RecordsSnapshot> before_;  // only for a step that may be kept
    };
    [[nodiscard]] Step BeginStep(EditOrigin origin = EditOrigin::kWindow);

    // Takes the last step back (Undo) or makes the last undone step again (Redo): the
    // records are put back under the lock, the state file follows, the frames that bring
    // the device there are sent (UndoFrames / RedoFrames), and every subscriber is told
    // kRecords with origin kUndo (and kReset for each card a redo reset again). The
    // number of frames sent; nothing when there was nothing to undo or redo.
    std::optional<int> Undo();
    std::optional<int> Redo();
    UndoHistory& History() { return history_; }

    // Listeners are called on the editing thread after the frames went out, outside the
    // records' lock; once Unsubscribe returns, its listener is not running and never runs
    // again. The number identifies the subscription.
    int Subscribe(Listener listener);
    void Unsubscribe(int subscription);

    // Paced edits (slider drags) send only the latest frame of each kind once the line is
    // free; the pump added last is woken after each. Without a pump the frames wait for
    // the next flush.
    void AddPump(LatestPump& pump);
    void RemovePump(LatestPump& pump);

    // Signals the state-changed event without a record edit (a page that shows a card
    // afresh lets the state file catch up).
    void MarkChanged();

    // Every record was replaced at once (a template recalled, a project read): the state
    // file follows and every view shows the records afresh. Replaced by a remote client or
    // a schedule, the undo history is cleared.
    void RecordsReplaced(EditOrigin origin);

    // Each edit returns false (or nothing) when no record has that card ID; then nothing
    // is stored, signalled, sent or told.
    bool SetSource(int cardId, SourceLayer layer, int source,
                   EditOrigin origin = EditOrigin::kWindow);
    // Stores an input card's transparency; the device learns it with the card's display
    // frame (SendInputDisplay).
    bool SetInputTransparency(int cardId, int transparency,
                              EditOrigin origin = EditOrigin::kWindow);
    bool SendInputDisplay(int cardId, bool shown);
    // Stores the second picture's transparency; sent at once only while it is shown.
    bool SetPicture2Transparency(int cardId, int transparency, bool picture2Shown,
                                 EditOrigin origin = EditOrigin::kWindow);
    // A typed window or splice field, fitted by the field's rule: the value stored.
    std::optional<std::int32_t> SetWindowField(int cardId, CardWindow window, WindowField field,
                                               std::int32_t value,
                                               EditOrigin origin = EditOrigin::kWindow);
    // A typed total of the second picture's splice along axis; extentShown is what the
    // extent box beside it shows.
    std::optional<SpliceTotal> SetPicture2Total(int cardId, ScreenAxis axis, std::int32_t typed,
                                                std::int32_t extentShown,
                                                EditOrigin origin = EditOrigin::kWindow);
    // A cell dragged or resized in a diagram.
    bool ApplyDiagramChange(CardKind kind, const diagram::RecordChange& change,
                            EditOrigin origin = EditOrigin::kWindow);

    // Brightness, contrast, saturation or definition (index 0-3): paced.
    bool SetPictureValue(int cardId, CardKind kind, std::size_t index, std::int32_t value,
                         EditOrigin origin = EditOrigin::kWindow);
    bool SetColorTemperature(int cardId, CardKind kind, int code,
                             EditOrigin origin = EditOrigin::kWindow);
    bool SetGamma(int cardId, int code, EditOrigin origin = EditOrigin::kWindow);
    // Colour temperature (and gamma when withGamma) 0 to the device, the default picture
    // into the record.
    bool ResetPicture(int cardId, CardKind kind, bool withGamma,
                      EditOrigin origin = EditOrigin::kWindow);

    // The state switch always sends; the other switches and the colours (paced) only
    // while the word is on.
    bool SetPictureWordFlag(int cardId, PictureWordFlag flag, int value,
                            EditOrigin origin = EditOrigin::kWindow);
    bool SetPictureWordColour(int cardId, std::size_t colour, std::int32_t value,
                              EditOrigin origin = EditOrigin::kWindow);
    // Every switch and colour of the word to 0 (records only).
    bool ClearPictureWord(int cardId, EditOrigin origin = EditOrigin::kWindow);

    // Every input card's base map back to the internal bus (records only).
    void ResetBaseMapSources(EditOrigin origin = EditOrigin::kWindow);

    // A card back to its defaults, with resolution when given (then its windows fill the
    // new frame); sends Reset and, with a resolution, Resolution. refresh, when given, runs
    // once the record is stored and before the frames: the window's controls go back to
    // their initial values there, and the values they send must reach the device first.
    bool ResetCard(int cardId, const ResolutionEntry* resolution,
                   const std::function<void()>& refresh = {},
                   EditOrigin origin = EditOrigin::kWindow);
    // A typed whole-screen width or height; every splice is rescaled with it. The same
    // size again stores and signals nothing.
    WholeScreenEdit ChangeWholeScreen(ScreenAxis axis, std::int32_t typed,
                                      EditOrigin origin = EditOrigin::kWindow);
    // The second picture of an output card on or off, and its splice.
    bool SetPicture2Shown(int cardId, bool on, EditOrigin origin = EditOrigin::kWindow);
    bool SetPicture2Splice(int cardId, bool on, EditOrigin origin = EditOrigin::kWindow);
    // Shows or hides a card's picture on the wall.
    bool SetCardShown(int cardId, bool shown, EditOrigin origin = EditOrigin::kWindow);
    // One resolution for every card: windows fill the new frame.
    void ChangeResolution(const ResolutionEntry& entry, EditOrigin origin = EditOrigin::kWindow);
    // Sends the splices of the given output cards again, in table order.
    void ResendSplices(const std::vector<int>& cardIds);
    // The same for every output card whose record says it is shown.
    void ResendShownSplices();

    // Device commands that change no record. Fade is false when the time is out of range.
    void AutoAdjust(int cardId);
    void AutoAdjustDevice();
    bool Fade(FadeTarget target, int seconds);
    // Also clears the undo history: the device forgot everything the steps would restore.
    void FactoryResetDevice();
    void ResetInternalBus();

private:
    void Changed(const CardChange& change);
    void SendPaced(const CommandFrame& frame);
    Step Record(EditOrigin origin, int cardId, CardPart part, int detail = 0);
    void StepEnded(Step& step);
    void NoteReset(int cardId, const ResolutionEntry* resolution);
    std::optional<int> ApplyStep(const std::optional<UndoStep>& step, bool undo);

    CardRecords& records_;
    CSerialComm& link_;
    AutoResetEvent& stateChanged_;
    std::vector<LatestPump*> pumps_;
    std::recursive_mutex listenersMutex_;  // held while listeners run; guards the pumps too
    std::vector<std::pair<int, Listener>> listeners_;
    int nextSubscription_ = 1;
    UndoHistory history_;
    std::mutex stepMutex_;                      // guards the two below
    int windowDepth_ = 0;                       // window steps open, outermost first
    std::vector<CardResetNote> pendingResets_;  // cards reset in the open window step
};

}  // namespace kov
