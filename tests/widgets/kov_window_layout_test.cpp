// The main window on a small screen: it can be made as small as a 1280 × 720 laptop screen
// allows, in both languages and with either card page showing; every control of the card
// pages can then be scrolled into view and is not cut off; and the window keeps the size it
// has when the page or the language changes.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

#include "fixtures/started_window.h"
#include "ui/diagram/diagram_ctrl.h"
#include "ui/input/input_page.h"
#include "ui/kit/relabel.h"
#include "ui/output/output_page.h"

using kov::test::Started;

namespace {

constexpr int kChineseCommand = 32800;
constexpr int kEnglishCommand = 32801;

// The smallest screen the window is made for, less the room a desktop takes for the
// window's title bar and a panel.
constexpr QSize kSmallScreen(1280, 720);
constexpr int kDesktopHeight = 64;
constexpr QSize kLaptopScreen(1366, 768);

constexpr int kOutputSlot = 2;
constexpr int kInputSlot = 6;

struct Shape {
    const char* language;
    int languageCommand;
    bool inputPage;
};

// Both languages, with either card page showing.
constexpr Shape kShapes[] = {{"english", kEnglishCommand, true},
                             {"english", kEnglishCommand, false},
                             {"chinese", kChineseCommand, true},
                             {"chinese", kChineseCommand, false}};

void AddShapes() {
    QTest::addColumn<int>("languageCommand");
    QTest::addColumn<bool>("inputPage");
    for (const Shape& shape : kShapes) {
        QTest::addRow("%s, %s page", shape.language, shape.inputPage ? "input" : "output")
            << shape.languageCommand << shape.inputPage;
    }
}

void Prepare(Started& s, int languageCommand, bool inputPage) {
    s.window->MenuAction(languageCommand)->trigger();
    s.window->SelectCard(inputPage ? kInputSlot : kOutputSlot);
    QCoreApplication::sendPostedEvents();
}

kov::ui::CardPageFrame& VisiblePage(const Started& s, bool inputPage) {
    if (inputPage)
        return *s.window->InputPage();
    return *s.window->OutputPage();
}

bool HoldsControls(const QWidget& w) {
    for (const QWidget* child : w.findChildren<QWidget*>()) {
        if (kov::ui::ControlId(child) != 0)
            return true;
    }
    return false;
}

// Every control of the page that the operator could use now: visible, carrying a control
// id and holding no controls itself (a group frame may be taller than the room there is;
// what is in it must not be).
std::vector<QWidget*> Controls(QWidget& page) {
    std::vector<QWidget*> controls;
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (kov::ui::ControlId(w) != 0 && w->isVisible() && !HoldsControls(*w))
            controls.push_back(w);
    }
    return controls;
}

// The scroll areas between widget and the window, innermost first.
std::vector<QScrollArea*> ScrollAreasAround(QWidget* widget) {
    std::vector<QScrollArea*> areas;
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w))
            areas.push_back(area);
    }
    return areas;
}

// Scrolls every area around control so that all of it shows, innermost first (an area's
// ensureWidgetVisible would only bring an edit box's cursor into view); then the whole of
// the control must be on the window.
bool Reachable(QWidget* control, QString& why) {
    for (QScrollArea* area : ScrollAreasAround(control)) {
        const QPoint centre = control->mapTo(area->widget(), control->rect().center());
        area->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
                            control->height() / 2 + 1);
    }
    QCoreApplication::processEvents();
    const QRect shown = control->visibleRegion().boundingRect();
    if (shown == control->rect())
        return true;
    why = QStringLiteral("control %1 (%2) shows %3,%4 %5x%6 of %7x%8")
              .arg(kov::ui::ControlId(control))
              .arg(control->metaObject()->className())
              .arg(shown.x())
              .arg(shown.y())
              .arg(shown.width())
              .arg(shown.height())
              .arg(control->width())
              .arg(control->height());
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        const QRect r(control->mapTo(w->parentWidget(), QPoint(0, 0)), control->size());
        why += QStringLiteral("\n  %1 %2 in %3: %4,%5 %6x%7 parent %8x%9")
                   .arg(w->metaObject()->className())
                   .arg(w->objectName())
                   .arg(w->parentWidget()->metaObject()->className())
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .arg(w->parentWidget()->width())
                   .arg(w->parentWidget()->height());
    }
    return false;
}

}  // namespace

class KovWindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void windowCanBeAsSmallAsALaptopScreen_data() { AddShapes(); }

    void windowCanBeAsSmallAsALaptopScreen() {
        QFETCH(int, languageCommand);
        QFETCH(bool, inputPage);
        Started s;
        s.Show();
        Prepare(s, languageCommand, inputPage);
        const QSize hint = s.window->minimumSizeHint();
        const QSize minimum = s.window->minimumSize();
        QVERIFY2(hint.width() <= kSmallScreen.width() &&
                     hint.height() <= kSmallScreen.height() - kDesktopHeight,
                 qPrintable(QStringLiteral("%1x%2").arg(hint.width()).arg(hint.height())));
        QVERIFY(minimum.width() <= kSmallScreen.width() &&
                minimum.height() <= kSmallScreen.height() - kDesktopHeight);
    }

    // At the smallest size and on the small screen, every control of every tab of the card
    // page can be scrolled to and is then whole.
    void everyCardPageControlCanBeReached_data() {
        QTest::addColumn<int>("languageCommand");
        QTest::addColumn<bool>("inputPage");
        QTest::addColumn<bool>("smallest");
        for (bool smallest : {false, true}) {
            for (const Shape& shape : kShapes) {
                QTest::addRow("%s, %s page, %s", shape.language,
                              shape.inputPage ? "input" : "output",
                              smallest ? "smallest window" : "1280 x 656")
                    << shape.languageCommand << shape.inputPage << smallest;
            }
        }
    }

    void everyCardPageControlCanBeReached() {
        QFETCH(int, languageCommand);
        QFETCH(bool, inputPage);
        QFETCH(bool, smallest);
        Started s;
        s.Show();
        Prepare(s, languageCommand, inputPage);
        s.window->resize(smallest
                             ? QSize(1, 1)
                             : QSize(kSmallScreen.width(), kSmallScreen.height() - kDesktopHeight));
        QCoreApplication::processEvents();
        if (!smallest)  // the window takes the whole small screen, not more
            QCOMPARE(s.window->size(),
                     QSize(kSmallScreen.width(), kSmallScreen.height() - kDesktopHeight));
        kov::ui::CardPageFrame& page = VisiblePage(s, inputPage);
        QVERIFY(page.isVisible());
        int checked = 0;
        for (int tab = 0; tab < page.SubPages()->count(); ++tab) {
            page.SubPages()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            for (QWidget* control : Controls(page)) {
                QString why;
                QVERIFY2(Reachable(control, why), qPrintable(why));
                ++checked;
            }
        }
        QVERIFY(checked > 20);
        // The diagram of the page's kind has shrunk to fit its tab.
        QWidget& host = *s.window->Tabs()->currentWidget();
        const auto pictures = host.findChildren<kov::ui::DiagramCtrl*>();
        QVERIFY(!pictures.isEmpty());
        for (const kov::ui::DiagramCtrl* picture : pictures) {
            QVERIFY(picture->width() > 100);
            QVERIFY(QRect(QPoint(0, 0), host.size())
                        .contains(QRect(picture->mapTo(&host, QPoint(0, 0)), picture->size())));
        }
        // The status area stays whole below the page.
        QCOMPARE(s.window->statusBar()->visibleRegion().boundingRect(),
                 s.window->statusBar()->rect());
    }

    // On a 1366 x 768 laptop the whole card page shows without scrolling, its Reset Card and
    // Auto Adjust buttons included; only a tab's own rows may scroll within the tab.
    void cardPageNeedsNoScrollingOnA1366By768Screen_data() { AddShapes(); }

    void cardPageNeedsNoScrollingOnA1366By768Screen() {
        QFETCH(int, languageCommand);
        QFETCH(bool, inputPage);
        Started s;
        s.Show();
        Prepare(s, languageCommand, inputPage);
        s.window->resize(kLaptopScreen.width(), kLaptopScreen.height() - kDesktopHeight);
        QCoreApplication::processEvents();
        auto* area = s.window->findChild<QScrollArea*>("CardPageArea");
        QVERIFY(area);
        QVERIFY2(area->verticalScrollBar()->maximum() == 0,
                 qPrintable(QStringLiteral("the page scrolls by %1 pixels")
                                .arg(area->verticalScrollBar()->maximum())));
        kov::ui::CardPageFrame& page = VisiblePage(s, inputPage);
        for (QPushButton* button : page.findChildren<QPushButton*>()) {
            if (button->isVisible() && !page.SubPages()->isAncestorOf(button))
                QCOMPARE(button->visibleRegion().boundingRect(), button->rect());
        }
    }

    // The window keeps the size it was given when the page or the language changes.
    void sizeStaysWhenThePageOrTheLanguageChanges() {
        Started s;
        s.Show();
        const QSize size = s.window->size();
        struct Step {
            const char* what;
            int languageCommand;
            int slot;
        };
        for (const Step& step :
             {Step{"output page", 0, kOutputSlot}, Step{"Chinese", kChineseCommand, 0},
              Step{"input page", 0, kInputSlot}, Step{"output page, Chinese", 0, kOutputSlot},
              Step{"English", kEnglishCommand, 0}, Step{"input page, English", 0, kInputSlot}}) {
            if (step.languageCommand != 0)
                s.window->MenuAction(step.languageCommand)->trigger();
            if (step.slot != 0)
                s.window->SelectCard(step.slot);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QVERIFY2(s.window->size() == size, step.what);
        }
    }
};

QTEST_MAIN(KovWindowLayoutTest)
#include "kov_window_layout_test.moc"
