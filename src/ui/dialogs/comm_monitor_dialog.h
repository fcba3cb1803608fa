#pragma once
// The communication monitor (dialog 171): every frame the link writes and every reply it
// reads, as it happens, with its time to the millisecond, direction, bytes and meaning.
// Filters by card and command, pause, clear, copy and save as text. It watches the line only
// while it is open: the exchanges hand their bytes over and go on, and the window collects
// them ten times a second, so neither the line nor the window waits for the other.

#include <QDialog>

#include <vector>

#include "core/link/line_traffic.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace kov::ui {

struct AppContext;
class TrafficModel;

class CCommMonitorDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CCommMonitorDlg(AppContext& context, QWidget* parent = nullptr);
    ~CCommMonitorDlg() override;

    // Captions, headings and filter items in the program's current language.
    void ApplyTexts();
    // Takes what the line has seen since the last time (the timer calls it too).
    void CollectNow();

    TrafficModel& Model() const { return *model_; }
    QTableView* List() const { return list_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillCardFilter();
    void FillCommandFilter();
    void ApplyFilter();
    void SetPaused(bool paused);
    void CopySelection();
    void SaveView();
    void ShowCount();

    AppContext& context_;
    TrafficModel* model_ = nullptr;
    QTableView* list_ = nullptr;
    QComboBox* cards_ = nullptr;
    QComboBox* commands_ = nullptr;
    QPushButton* pause_ = nullptr;
    QLabel* count_ = nullptr;
    QTimer* timer_ = nullptr;
    // Collected while paused, shown when the operator goes on.
    std::vector<TrafficRecord> held_;
};

}  // namespace kov::ui
