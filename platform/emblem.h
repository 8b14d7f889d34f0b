#pragma once

// The program's artwork: an emblem (a sun over a green playing field, with a thermometer) drawn
// from one SVG resource, used as the window icon and as the screens' picture control.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QWidget>

namespace pyrelle {

// The program's icon (the emblem at the usual icon sizes).
QIcon ProgramIcon();

// The emblem rendered at `size` pixels (aspect kept, centred, transparent around).
QPixmap EmblemPixmap(const QSize& size);

// A picture control showing the emblem scaled to its own size. A click on the picture is not a
// click on the frame it stands on (FramePanel::Clicked).
class EmblemPicture : public QWidget {
    Q_OBJECT

public:
    explicit EmblemPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pyrelle
