#include "platform/emblem.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// Resources compiled into a static library are registered only when something names them.
static void InitPyrelleResources() { Q_INIT_RESOURCE(pyrelle); }

namespace pyrelle {

namespace {
    QSvgRenderer& EmblemRenderer()
    {
        static QSvgRenderer* renderer = [] {
            InitPyrelleResources();
            return new QSvgRenderer(QStringLiteral(":/pyrelle/emblem.svg"));
        }();
        return *renderer;
    }

    // The emblem's square, centred in `area`.
    QRectF SquareIn(const QRectF& area)
    {
        const qreal side = qMin(area.width(), area.height());
        return QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    }
} // namespace

QPixmap EmblemPixmap(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    if (size.isEmpty())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    EmblemRenderer().render(&painter, SquareIn(QRectF(QPointF(0, 0), QSizeF(size))));
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int side : { 16, 24, 32, 48, 64 })
        icon.addPixmap(EmblemPixmap(QSize(side, side)));
    return icon;
}

EmblemPicture::EmblemPicture(QWidget* parent)
    : QWidget(parent)
{
}

QSize EmblemPicture::sizeHint() const { return QSize(90, 90); }

void EmblemPicture::paintEvent(QPaintEvent*)
{
    // Drawn once per size in device pixels and kept: the start-up screen shows four alike, and
    // at a scale factor of 2 the picture is drawn at twice the pixels, so it stays sharp.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const QString key
        = QStringLiteral("pyrelle-emblem-%1x%2").arg(pixels.width()).arg(pixels.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = EmblemPixmap(pixels);
        QPixmapCache::insert(key, pixmap);
    }
    pixmap.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap);
}

} // namespace pyrelle
