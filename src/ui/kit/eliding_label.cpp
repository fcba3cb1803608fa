/*
 * Keeps the whole text in full_ and shows a cut copy in a child QLabel that covers the widget.
 * setText, resizes, and font or style changes all end in Elide, which rebuilds the shown text from
 * the label's current width. The tooltip joins the whole text with the detail lines. The size hint
 * asks for the whole text's width.
 */
#include "ui/kit/eliding_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace kov::ui {

ElidingLabel::ElidingLabel(QWidget* parent) : QWidget(parent), shown_(new QLabel(this)) {
    shown_->setTextFormat(Qt::PlainText);
    shown_->setWordWrap(false);
    shown_->setIndent(0);
    // The field's own tooltip answers wherever the pointer rests on it.
    shown_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidingLabel::setText(const QString& text) {
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The comparison comes after newlines are replaced, so "a\nb" following "a b" changes nothing
    // and skips the tooltip and geometry updates.
    if (line == full_)
        return;
    full_ = line;
    if (hiddenWhenEmpty_)
        setVisible(!full_.isEmpty());
    UpdateToolTip();
    // sizeHint depends on full_, so the layout must ask again.
    updateGeometry();
    Elide();
}

void ElidingLabel::SetHiddenWhenEmpty(bool hide) {
    hiddenWhenEmpty_ = hide;
    if (hide)
        setVisible(!full_.isEmpty());
}

void ElidingLabel::SetToolTipDetail(const QString& detail) {
    detail_ = detail;
    UpdateToolTip();
}

QString ElidingLabel::ShownText() const {
    return shown_->text();
}

void ElidingLabel::UpdateToolTip() {
    if (detail_.isEmpty())
        setToolTip(full_);
    else if (full_.isEmpty())
        setToolTip(detail_);
    else
        setToolTip(full_ + QLatin1Char('\n') + detail_);
}

QSize ElidingLabel::sizeHint() const {
    // The whole text, and a pixel of slack so that a text that just fits is not cut.
    return {shown_->fontMetrics().horizontalAdvance(full_) + 2 * shown_->margin() + 1,
            shown_->sizeHint().height()};
}

QSize ElidingLabel::minimumSizeHint() const {
    // Room for a few letters and the ellipsis.
    const int few = shown_->fontMetrics().horizontalAdvance(QStringLiteral("MMM…"));
    // The min keeps a short text such as "ab" from asking for more than its own width.
    return {std::min(sizeHint().width(), few), shown_->minimumSizeHint().height()};
}

void ElidingLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The label is kept at the widget's full rectangle before eliding, so Elide measures the new
    // width.
    shown_->setGeometry(rect());
    Elide();
}

void ElidingLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Elide();
}

void ElidingLabel::Elide() {
    // Margins wider than the contents would give a negative width, so it is clamped to 0.
    const int width = shown_->contentsRect().width() - 2 * shown_->margin();
    shown_->setText(shown_->fontMetrics().elidedText(full_, Qt::ElideRight, std::max(width, 0)));
}

}  // namespace kov::ui
