#include "platform/hazard_banner.h"

#include "platform/accessibility.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QPalette>

namespace pyrelle {

namespace {
    const QColor kStaleBackground { 224, 224, 224 };
    const QColor kStaleForeground { 64, 64, 64 };
} // namespace

HazardBanner::HazardBanner(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFrameShape(QFrame::Box);
    setMargin(4);
    setAutoFillBackground(true);
    setAccessibleDescription(QStringLiteral("Hazard banner"));
    announcement_ = new Announcement(this);
    Render(palette().color(QPalette::Window), palette().color(QPalette::WindowText));
}

void HazardBanner::ShowLines(
    const QStringList& lines, const QColor& background, const QColor& foreground)
{
    lines_ = lines;
    outOfDate_ = false;
    mark_.clear();
    background_ = background;
    foreground_ = foreground;
    Render(background_, foreground_);
}

void HazardBanner::MarkOutOfDate(const QString& mark)
{
    if (lines_.isEmpty() || outOfDate_)
        return;
    outOfDate_ = true;
    mark_ = mark;
    Render(kStaleBackground, kStaleForeground);
    Announce();
}

void HazardBanner::Clear()
{
    lines_.clear();
    mark_.clear();
    outOfDate_ = false;
    Render(parentWidget() != nullptr ? parentWidget()->palette().color(QPalette::Window)
                                     : palette().color(QPalette::Window),
        palette().color(QPalette::WindowText));
}

void HazardBanner::Render(const QColor& background, const QColor& foreground)
{
    QStringList shown = lines_;
    if (outOfDate_)
        shown.prepend(mark_);
    const QString joined = shown.join(QLatin1Char('\n'));
    shownText_ = joined;
    // The first line, the mark or the level, is read at a glance: larger and bold.
    QStringList html;
    for (const QString& line : shown)
        html.append(line.toHtmlEscaped());
    if (!html.isEmpty())
        html.first() = QStringLiteral("<b style=\"font-size:large\">%1</b>").arg(html.first());
    setText(html.join(QStringLiteral("<br>")));
    setAccessibleName(joined.isEmpty() ? QStringLiteral("Hazard banner") : joined);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, foreground);
    setPalette(colours);
}

void HazardBanner::Announce()
{
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    SendAccessibleEvent(nameChanged);
    // Screen readers drop an alert from a label without focus; they speak a notification.
    const QStringList said = outOfDate_ ? QStringList { mark_ } : lines_.mid(0, 2);
    announcement_->Say(said.join(QLatin1Char('\n')));
}

QString HazardBanner::Announced() const { return announcement_->Said(); }

} // namespace pyrelle
