#include "screens/support/banner_content.h"

#include "platform/twips.h"
#include "screens/support/calculator_boxes.h"

#include <QLineEdit>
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

HazardBanner* AddBannerBeneath(QWidget& screen)
{
    auto* banner = new HazardBanner(&screen);
    banner->setObjectName(QStringLiteral("hazardBanner"));
    QFont font = banner->font();
    font.setPointSizeF(10);
    font.setBold(false);
    banner->setFont(font);
    // Room for the mark, three lines of level, action and driver, and three warnings; wrapped
    // lines take the room of warnings that are not there.
    constexpr int kLines = 7;
    const QRect spacing = TwipsRect(0, 0, 240, 120, &screen);
    const int bannerHeight = banner->fontMetrics().lineSpacing() * kLines + 2 * banner->margin()
        + 2 * banner->frameWidth();
    const QSize before = screen.size();
    banner->setGeometry(spacing.width(), before.height() + spacing.height(),
        before.width() - 2 * spacing.width(), bannerHeight);
    const QSize after(before.width(), before.height() + 2 * spacing.height() + bannerHeight);
    if (screen.minimumSize() == screen.maximumSize())
        screen.setFixedSize(after);
    else
        screen.resize(after);
    banner->show();
    return banner;
}

} // namespace pyrelle
