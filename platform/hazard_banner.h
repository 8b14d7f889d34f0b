#pragma once

// A calculator's hazard banner: read-only lines of text on a coloured band. The text carries
// everything the colour says. Screen readers see it as one static text whose name is its lines;
// each new result is announced: the level and action lines, or the out-of-date mark. Results that
// no longer belong to the readings on screen keep their lines under an out-of-date mark, on a grey
// band.

#include <QColor>
#include <QLabel>
#include <QStringList>

namespace pyrelle {

class Announcement;

class HazardBanner : public QLabel {
    Q_OBJECT

public:
    explicit HazardBanner(QWidget* parent = nullptr);

    // New lines on a band of `background` with `foreground` text; clears the out-of-date mark.
    void ShowLines(const QStringList& lines, const QColor& background, const QColor& foreground);

    // Puts `mark` above the lines shown, once, and announces it; an empty banner stays empty.
    void MarkOutOfDate(const QString& mark);

    // Tells screen readers the banner's text changed and has them say its first two lines (the
    // level and the action), or the out-of-date mark when it is there.
    void Announce();
    // What the last announcement said.
    QString Announced() const;

    // No lines, no mark.
    void Clear();

    bool IsOutOfDate() const { return outOfDate_; }
    bool IsEmpty() const { return lines_.isEmpty(); }
    // The lines as shown, one per line, the mark first when there is one.
    QString ShownText() const { return shownText_; }

private:
    void Render(const QColor& background, const QColor& foreground);

    Announcement* announcement_ = nullptr;
    QStringList lines_;
    QString shownText_;
    QString mark_;
    QColor background_;
    QColor foreground_;
    bool outOfDate_ = false;
};

} // namespace pyrelle
