#include "screens/banner_content.h"

#include "screens/calculator_boxes.h"

#include <QPalette>
#include <QStringList>

namespace pyrelle {

namespace {
    struct Band {
        QColor background;
        QColor foreground;
    };

    Band BandOf(BannerColour colour, const QPalette& palette)
    {
        switch (colour) {
        case BannerColour::Green:
            return { QColor(46, 125, 50), Qt::white };
        case BannerColour::Yellow:
            return { QColor(255, 214, 0), Qt::black };
        case BannerColour::Orange:
            return { QColor(245, 124, 0), Qt::black };
        case BannerColour::Red:
            return { QColor(198, 40, 40), Qt::white };
        case BannerColour::Black:
            return { Qt::black, Qt::white };
        case BannerColour::Neutral:
            break;
        }
        return { palette.color(QPalette::Window), palette.color(QPalette::WindowText) };
    }
} // namespace

void ShowBannerContent(HazardBanner& banner, const HazardBannerContent& content)
{
    QStringList lines;
    for (const std::string& line : content.lines)
        lines.append(TextFromEngine(line));
    const Band band = BandOf(content.colour, banner.palette());
    banner.ShowLines(lines, band.background, band.foreground);
}

} // namespace pyrelle
