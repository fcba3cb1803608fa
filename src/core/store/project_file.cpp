#include "core/store/project_file.h"

#include <algorithm>

#include "core/store/file_io.h"
#include "core/store/profile.h"
#include "core/store/text_codec.h"

namespace kov {
namespace {

// ---- Writing ----

template <class Record>
void AppendSection(std::string& text, const Record& record,
                   std::span<const ProjectKey<Record>> keys) {
    text += "[CardSlot";
    text += std::to_string(record.slot);
    text += "]\r\n";
    for (const ProjectKey<Record>& key : keys) {
        text += key.name;
        text += '=';
        text += std::to_string(StoredValue(record, key));
        text += "\r\n";
    }
}

// ---- Reading ----

// Longest line of 8-bit text the reader takes at once, like a line reader with a buffer
// of 4096 bytes.
constexpr std::size_t kMaxNarrowLineBytes = 4095;

struct TextLine {
    std::string_view text;
    int number = 0;  // physical line, counted from 1
};

// Splits text into lines at LF. With a maxBytes limit (8-bit text), lines are read like a
// line reader with a fixed buffer reads them: a line longer than maxBytes comes out in pieces
// of maxBytes bytes, and every piece, the rest of the line included, is handled as a line of
// its own (with the physical line number it came from). We keep the rest rather than skip it
// so that a file gives the same records as in a reader with a 4096-byte line buffer; a valid
// project file never has such lines (its longest line has about 40 bytes). Text after a NUL
// character is not part of the line (a C-string line ends there), and one trailing CR LF, CR
// or LF is removed.
class LineSplitter {
public:
    LineSplitter(std::string_view text, std::size_t maxBytes) : text_(text), max_(maxBytes) {}

    bool Next(TextLine& line) {
        if (pos_ >= text_.size())
            return false;
        const std::size_t lf = text_.find('\n', pos_);
        std::size_t end = lf == std::string_view::npos ? text_.size() : lf + 1;
        if (max_ != 0 && end - pos_ > max_)
            end = pos_ + max_;
        std::string_view piece = text_.substr(pos_, end - pos_);
        line.number = number_;
        if (piece.back() == '\n')
            ++number_;
        pos_ = end;

        piece = piece.substr(0, piece.find('\0'));
        if (piece.ends_with("\r\n")) {
            piece.remove_suffix(2);
        } else if (piece.ends_with('\r') || piece.ends_with('\n')) {
            piece.remove_suffix(1);
        }
        line.text = piece;
        return true;
    }

private:
    std::string_view text_;
    std::size_t max_;
    std::size_t pos_ = 0;
    int number_ = 1;
};

bool IsBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

template <class Record>
const ProjectKey<Record>* FindKey(std::span<const ProjectKey<Record>> keys, std::string_view name) {
    for (const ProjectKey<Record>& key : keys) {
        if (key.name == name)
            return &key;
    }
    return nullptr;
}

// Applies the lines of decoded text; the caller holds the records' lock.
class ProjectApplier {
public:
    ProjectApplier(CardTable<InputCardRecord>& inputs, CardTable<OutputCardRecord>& outputs,
                   WholeScreen& screen, ProjectReadReport& report)
        : inputs_(inputs), outputs_(outputs), screen_(screen), report_(report) {}

    // False when reading must stop.
    bool Apply(const TextLine& line) {
        if (IsBlank(line.text) || line.text.front() == '[')
            return true;
        const std::size_t eq = line.text.find('=');
        if (eq == std::string_view::npos) {
            Ignore(line, line.text, IgnoredReason::kNoEquals);
            return true;
        }
        const std::string_view key = line.text.substr(0, eq);
        const std::string_view value = line.text.substr(eq + 1);
        const ProjectKey<InputCardRecord>* inputKey = FindKey(InputProjectKeys(), key);
        if (inputKey != nullptr && inputKey->role == KeyRole::kCardId) {
            return SelectCard(line, DecimalValue(value));
        }
        if (inputKey != nullptr)
            return Store(line, input_, *inputKey, key, value);
        if (const ProjectKey<OutputCardRecord>* outputKey = FindKey(OutputProjectKeys(), key)) {
            return Store(line, output_, *outputKey, key, value);
        }
        Ignore(line, key, IgnoredReason::kUnknownKey);
        return true;
    }

private:
    bool SelectCard(const TextLine& line, int cardId) {
        // The other kind's current record stays as it is.
        bool found = false;
        if (IsInputCardId(cardId)) {
            input_ = inputs_.Find(cardId);
            found = input_ != nullptr;
        } else {
            output_ = outputs_.Find(cardId);
            found = output_ != nullptr;
        }
        if (!found) {
            report_.stopped = ReadStop{line.number, cardId};
            return false;
        }
        ++report_.appliedKeys;
        return true;
    }

    template <class Record>
    bool Store(const TextLine& line, Record* current, const ProjectKey<Record>& key,
               std::string_view name, std::string_view value) {
        if (current == nullptr) {
            Ignore(line, name, IgnoredReason::kNoCurrentRecord);
        } else if (!StoreNumber(*current, key, DecimalValue(value), screen_)) {
            Ignore(line, name, IgnoredReason::kUnknownResolution);
        } else {
            ++report_.appliedKeys;
        }
        return true;
    }

    void Ignore(const TextLine& line, std::string_view key, IgnoredReason reason) {
        report_.ignored.push_back({line.number, std::string(key), reason});
    }

    CardTable<InputCardRecord>& inputs_;
    CardTable<OutputCardRecord>& outputs_;
    WholeScreen& screen_;
    ProjectReadReport& report_;
    InputCardRecord* input_ = nullptr;
    OutputCardRecord* output_ = nullptr;
};

}  // namespace

std::string ProjectFileBytes(const RecordsSnapshot& snapshot) {
    std::string text;
    text.reserve((snapshot.inputs.size() + snapshot.outputs.size()) * 800);
    for (const InputCardRecord& record : snapshot.inputs) {
        AppendSection(text, record, InputProjectKeys());
    }
    for (const OutputCardRecord& record : snapshot.outputs) {
        AppendSection(text, record, OutputProjectKeys());
    }
    return std::string(kUtf16Bom) + Utf8ToUtf16Le(text);
}

bool WriteProjectFile(const std::filesystem::path& path, const RecordsSnapshot& snapshot) {
    return WriteFileAtomically(path, ProjectFileBytes(snapshot));
}

ProjectReadReport ApplyProjectBytes(std::string_view bytes, CardRecords& records) {
    ProjectReadReport report;
    report.opened = true;
    // A file with the byte-order mark is UTF-16LE (an odd last byte is dropped); any other
    // file, including one shorter than two bytes, is 8-bit text with limited line length.
    const bool utf16 = HasUtf16Bom(bytes);
    const std::string decoded = utf16 ? Utf16LeToUtf8(bytes.substr(2)) : std::string();
    LineSplitter lines(utf16 ? std::string_view(decoded) : bytes, utf16 ? 0 : kMaxNarrowLineBytes);

    records.WithTables([&](CardTable<InputCardRecord>& inputs, CardTable<OutputCardRecord>& outputs,
                           WholeScreen& screen) {
        ProjectApplier applier(inputs, outputs, screen, report);
        TextLine line;
        while (lines.Next(line)) {
            if (!applier.Apply(line))
                break;
        }
    });
    return report;
}

ProjectReadReport ReadProjectFile(const std::filesystem::path& path, CardRecords& records) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes)
        return {};
    return ApplyProjectBytes(*bytes, records);
}

std::string_view IgnoredReasonText(IgnoredReason reason) {
    switch (reason) {
        case IgnoredReason::kNoEquals:
            return "no \"=\" in the line";
        case IgnoredReason::kUnknownKey:
            return "unknown key";
        case IgnoredReason::kNoCurrentRecord:
            return "no card selected by an ID line before it";
        case IgnoredReason::kUnknownResolution:
            return "resolution code not in the table";
    }
    return "ignored";
}

}  // namespace kov
