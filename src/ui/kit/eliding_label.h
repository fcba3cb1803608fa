#pragma once
// A one-line text field for a status bar: it shows as much of its text as fits, ending in
// "…" when cut, and its tooltip holds the whole text, so a narrow window never lets one
// field's text run over another's. A style sheet set on the field colours its text.

#include <QString>
#include <QWidget>

class QLabel;

namespace kov::ui {

class ElidingLabel final : public QWidget {
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // The whole text; line breaks are shown as spaces.
    void setText(const QString& text);
    QString text() const { return full_; }
    void clear() { setText(QString()); }

    // A field that hides while it has no text takes no room in its status bar.
    void SetHiddenWhenEmpty(bool hide);

    // Further lines of the tooltip below the whole text (empty: none).
    void SetToolTipDetail(const QString& detail);
    QString ToolTipDetail() const { return detail_; }

    // What the field shows now: the text, or its start and "…" when it does not fit.
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Elide();
    void UpdateToolTip();

    QLabel* shown_;
    QString full_;
    QString detail_;
    bool hiddenWhenEmpty_ = false;
};

}  // namespace kov::ui
