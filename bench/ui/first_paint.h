#pragma once

// Watches a window for its first paint: the moment its pixels are drawn and handed to the window
// system, which is what "shown" means to a user.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace pyrelle::bench {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& window)
        : window_(window)
    {
        window_.installEventFilter(this);
    }
    ~FirstPaint() override { window_.removeEventFilter(this); }

    bool Painted() const { return painted_; }

    // Runs the event loop until the window has painted, or `limitMs` has passed; true if painted.
    bool Wait(qint64 limitMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!painted_ && timer.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The children paint in the same pass as their window; let that pass finish.
        QCoreApplication::processEvents();
        return painted_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    QWidget& window_;
    bool painted_ = false;
};

} // namespace pyrelle::bench
