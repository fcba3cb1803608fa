/*
 * Presents a TrafficHistory as a four-column table, while rows_ keeps, oldest first, the numbers
 * of the entries that pass filter_. data looks each entry up by number and formats only the cells
 * a view asks for. Add appends records to the history, drops rows whose entries the history no
 * longer holds, and appends rows for new entries that match. SetFilter and Clear rebuild the rows
 * under a model reset. SetTexts replaces the direction words and headings and tells views which
 * columns to redraw.
 */
#include "ui/dialogs/traffic_model.h"

#include "core/link/frame_text.h"

namespace kov::ui {

// The capacity goes to the history, which bounds how many entries, and therefore rows, can exist.
TrafficModel::TrafficModel(std::size_t capacity, QObject* parent)
    : QAbstractTableModel(parent), history_(capacity) {}

int TrafficModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: a valid parent index has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TrafficModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TrafficModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TrafficEntry& entry = Entry(index.row());
    // Tooltips are checked before the display-role filter, so hovering the meaning or byte cells
    // shows their full text.
    if (role == Qt::ToolTipRole && index.column() == kMeaning)
        return QString::fromStdString(DescribeBytes(entry.Bytes()));
    if (role == Qt::ToolTipRole && index.column() == kBytes)
        return QString::fromStdString(HexOf(entry.Bytes()));
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
        case kTime:
            return QString::fromStdString(TimeWithMillis(entry.time));
        case kDirection:
            return entry.sent ? sent_ : received_;
        case kBytes:
            return QString::fromStdString(HexOf(entry.Bytes()));
        case kMeaning:
            return QString::fromStdString(DescribeBytes(entry.Bytes()));
        default:
            return {};
    }
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Headings stay empty strings until SetTexts supplies them.
    return headings_[static_cast<std::size_t>(section)];
}

void TrafficModel::Add(std::span<const TrafficRecord> records) {
    if (records.empty())
        return;
    // The number the first new entry is expected to take: one past the newest entry before the
    // call, or 0 for an empty history. For example, a newest entry of 41 gives 42.
    const std::uint64_t first =
        history_.Entries().empty() ? 0 : history_.Entries().back().number + 1;
    history_.Add(records);
    // Rows of entries that made room go from the top.
    const auto& entries = history_.Entries();
    std::size_t gone = 0;
    // rows_ is ascending, so the gone rows are a leading run below the oldest remaining entry; for
    // example, with entries now starting at 10, rows {8, 9, 12} give gone = 2.
    while (gone < rows_.size() && rows_[gone] < entries.front().number)
        ++gone;
    if (gone > 0) {
        beginRemoveRows({}, 0, static_cast<int>(gone) - 1);
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(gone));
        endRemoveRows();
    }
    std::vector<std::uint64_t> added;
    // Starting at the later of first and the oldest entry skips new records that were already
    // pushed out within this call; for example, first 42 with the oldest entry now 50 starts at
    // 50.
    for (std::uint64_t number = std::max(first, entries.front().number);
         number <= entries.back().number; ++number) {
        if (filter_.Matches(*history_.Find(number)))
            added.push_back(number);
    }
    if (added.empty())
        return;
    // New rows go after the existing ones, inside begin/endInsertRows so views learn the exact
    // range.
    const int at = rowCount();
    beginInsertRows({}, at, at + static_cast<int>(added.size()) - 1);
    rows_.insert(rows_.end(), added.begin(), added.end());
    endInsertRows();
}

void TrafficModel::Clear() {
    // A reset is used because every row may change at once.
    beginResetModel();
    history_.Clear();
    rows_.clear();
    endResetModel();
}

void TrafficModel::SetFilter(const TrafficFilter& filter) {
    // Changing the filter rebuilds rows_ from every entry still in the history, not only from new
    // ones.
    beginResetModel();
    filter_ = filter;
    rows_.clear();
    for (const TrafficEntry& entry : history_.Entries()) {
        if (filter_.Matches(entry))
            rows_.push_back(entry.number);
    }
    endResetModel();
}

void TrafficModel::SetTexts(QString sent, QString received,
                            std::array<QString, kColumnCount> headings) {
    sent_ = std::move(sent);
    received_ = std::move(received);
    headings_ = std::move(headings);
    // Only the direction column uses sent_ and received_, so only that column of each row is
    // reported as changed.
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    if (!rows_.empty())
        emit dataChanged(index(0, kDirection), index(rowCount() - 1, kDirection));
}

const TrafficEntry& TrafficModel::Entry(int row) const {
    // The row must be in range; Add keeps rows_ to numbers the history still holds.
    return *history_.Find(rows_[static_cast<std::size_t>(row)]);
}

std::string TrafficModel::Line(int row) const {
    // The line carries the current direction words, so copies follow the window's language.
    return TrafficLine(Entry(row), sent_.toStdString(), received_.toStdString());
}

}  // namespace kov::ui
