#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace pyrelle {

namespace {
    constexpr qreal kFallbackDpi = 96.0;

    QScreen* ScreenOf(const QWidget* widget)
    {
        if (widget != nullptr && widget->screen() != nullptr)
            return widget->screen();
        return QGuiApplication::primaryScreen();
    }
} // namespace

qreal LogicalDpiX(const QWidget* widget)
{
    const QScreen* screen = ScreenOf(widget);
    return screen != nullptr ? screen->logicalDotsPerInchX() : kFallbackDpi;
}

qreal LogicalDpiY(const QWidget* widget)
{
    const QScreen* screen = ScreenOf(widget);
    return screen != nullptr ? screen->logicalDotsPerInchY() : kFallbackDpi;
}

int TwipsToWholePixels(int twips, qreal dpi)
{
    return static_cast<int>(std::lround(rtf::TwipsToPixels(twips, dpi)));
}

qreal DocumentDpi() { return LogicalDpiX(nullptr); }

QRect TwipsRect(int left, int top, int width, int height, const QWidget* widget)
{
    const qreal dpiX = LogicalDpiX(widget);
    const qreal dpiY = LogicalDpiY(widget);
    const int x0 = TwipsToWholePixels(left, dpiX);
    const int y0 = TwipsToWholePixels(top, dpiY);
    const int x1 = TwipsToWholePixels(left + width, dpiX);
    const int y1 = TwipsToWholePixels(top + height, dpiY);
    return QRect(QPoint(x0, y0), QSize(x1 - x0, y1 - y0));
}

} // namespace pyrelle
