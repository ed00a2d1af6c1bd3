#include "platform/ui/WindowTitles.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>

namespace marovia::ui {

int titleBarWidth(const QString& title, const QFont& font) {
    QFont bold(font);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // A title bar is about a line and a half high; its icon and three
    // buttons take about that much each, and the title has some air.
    const int button = metrics.height() * 3 / 2;
    return metrics.horizontalAdvance(title) + 5 * button;
}

void fitWidthToTitle(QWidget* window) {
    if (!window || !window->isWindow() || !qobject_cast<QDialog*>(window)) return;
    const Qt::WindowFlags flags = window->windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint) || window->windowType() == Qt::Popup ||
        window->windowType() == Qt::ToolTip || window->windowType() == Qt::SplashScreen)
        return;
    if (window->isMaximized() || window->isFullScreen() || window->windowTitle().isEmpty()) return;
    int need = titleBarWidth(window->windowTitle(), QApplication::font());
    if (const QScreen* screen = window->screen()) need = qMin(need, screen->availableGeometry().width());
    if (window->minimumWidth() < need) window->setMinimumWidth(need);
    if (window->width() < need) window->resize(need, window->height());
}

namespace {

class TitleWidthFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::WindowTitleChange) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && window->isWindow() && window->isVisible()) fitWidthToTitle(window);
        return false;
    }
};

}  // namespace

void keepTitlesWhole() {
    static QPointer<TitleWidthFilter> filter;
    if (filter || !qApp) return;
    filter = new TitleWidthFilter(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace marovia::ui
