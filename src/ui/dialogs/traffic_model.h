#pragma once
// The rows of the communication monitor: the entries of a traffic history that pass the
// filter, as time, direction, hex and meaning. Only the rows on screen are put into words.

#include <QAbstractTableModel>
#include <QString>

#include <deque>
#include <span>

#include "core/link/traffic_history.h"

namespace kov::ui {

class TrafficModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kTime, kDirection, kBytes, kMeaning, kColumnCount };

    explicit TrafficModel(std::size_t capacity = kTrafficHistory, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Adds records at the end; rows whose entries fell out of the history go from the top.
    void Add(std::span<const TrafficRecord> records);
    void Clear();
    void SetFilter(const TrafficFilter& filter);

    // The words of the direction column and the headings, in the window's language.
    void SetTexts(QString sent, QString received, std::array<QString, kColumnCount> headings);

    // The entry a row shows.
    const TrafficEntry& Entry(int row) const;
    // The row as one line of text (for copying and saving).
    std::string Line(int row) const;
    const TrafficHistory& History() const { return history_; }

private:
    TrafficHistory history_;
    TrafficFilter filter_;
    std::deque<std::uint64_t> rows_;  // numbers of the entries shown, oldest first
    QString sent_ = QStringLiteral("sent");
    QString received_ = QStringLiteral("received");
    std::array<QString, kColumnCount> headings_;
};

}  // namespace kov::ui
