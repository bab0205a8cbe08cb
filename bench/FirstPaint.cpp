#include "FirstPaint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace {

[[noreturn]] void Leave(const std::function<bool()>& ready)
{
    if (!ready()) {
        std::fputs("start-up probe: the window was painted without what it should show\n", stderr);
        std::_Exit(1);
    }
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    std::_Exit(0);
}

// The window's paint event comes first in a repaint; its children follow and
// the result is flushed to the screen before control returns to the event
// loop. A zero timer started at the paint therefore fires after the flush.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<bool()> ready)
        : QObject(&window)
        , ready_(std::move(ready))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] { Leave(ready_); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> ready_;
    bool seen_ = false;
};

} // namespace

void ExitAfterFirstPaint(QWidget& window, std::function<bool()> ready)
{
    window.installEventFilter(new FirstPaintWatch(window, std::move(ready)));
}
