#pragma once

// Screen measures: every place and size of a window or control is given in twips, 1440 to the
// inch. This is the one place that turns them into pixels, at the logical DPI of the screen the
// widget is on (96 on a standard desktop, so 15 twips make a pixel).

#include "platform/rtf/units.h"

#include <QRect>

class QWidget;

namespace pyrelle {

// Logical DPI (x, y) of the screen `widget` is on; the primary screen's when `widget` is null.
qreal LogicalDpiX(const QWidget* widget = nullptr);
qreal LogicalDpiY(const QWidget* widget = nullptr);

// Twips to whole pixels at `dpi`, rounded to nearest (halves away from zero). For fractional
// measures (document margins) use rtf::TwipsToPixels, on which this rests.
int TwipsToWholePixels(int twips, qreal dpi);

// The DPI at which document measures (paragraph indents) are turned into pixels; the same the
// RTF reader uses: the primary screen's logical DPI, 96 without a screen.
qreal DocumentDpi();

// A left, top, width x height place in twips as a pixel rectangle for `widget`'s screen. Each edge
// is rounded on its own, so controls that touch in twips also touch in pixels.
QRect TwipsRect(int left, int top, int width, int height, const QWidget* widget = nullptr);

} // namespace pyrelle
