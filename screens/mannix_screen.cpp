#include "screens/mannix_screen.h"

#include "models/vocabulary.h"
#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "screens/support/form_names.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <utility>

namespace pyrelle {

namespace {

    // Where a box draws its one line of text: inside its frame, 2 pixels clear on either side.
    QRect TextRoom(const QLineEdit& box)
    {
        QStyleOptionFrame option;
        option.initFrom(&box);
        option.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
        return box.style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, &box)
            .adjusted(2, 0, -2, 0);
    }

    // `text` cut into `count` lines of nearly equal length, the longer ones first.
    QStringList Lines(const QString& text, int count)
    {
        QStringList lines;
        qsizetype from = 0;
        for (int i = 0; i < count; ++i) {
            const qsizetype length = (text.size() - from + (count - i) - 1) / (count - i);
            lines << text.mid(from, length);
            from += length;
        }
        return lines;
    }

    struct Fitted {
        QFont font;
        QStringList lines;
    };

    // The largest size, at most the box's own, at which `text` fits `room` on one, two or three
    // lines.
    Fitted FitText(const QString& text, const QFont& own, const QRect& room)
    {
        Fitted best { own, { text } };
        qreal bestSize = 0;
        const qreal ownSize = own.pointSizeF() > 0 ? own.pointSizeF() : QFontInfo(own).pointSizeF();
        for (int count = 1; count <= 3; ++count) {
            const QStringList lines = Lines(text, count);
            QFont font = own;
            for (qreal size = ownSize; size > bestSize && size >= 1; size -= 0.25) {
                font.setPointSizeF(size);
                const QFontMetrics metrics(font);
                int widest = 0;
                for (const QString& line : lines)
                    widest = std::max(widest, metrics.horizontalAdvance(line));
                if (widest <= room.width() && metrics.lineSpacing() * count <= room.height()) {
                    best = { font, lines };
                    bestSize = size;
                    break;
                }
            }
        }
        return best;
    }

    // A result longer than its box (the adjusted humidity, to fifteen digits) is drawn whole: on
    // a layer over the box, in as many lines and at as large a size as the box holds, while the
    // box's own one-line copy, which would show only part of it, is not drawn. The box keeps its
    // text: the log and screen readers read it there.
    void ShowWhole(QLineEdit& box)
    {
        auto* layer = new QLabel(&box);
        layer->setAlignment(Qt::AlignCenter);
        layer->setAttribute(Qt::WA_TransparentForMouseEvents);
        layer->hide();
        const QPalette shown = box.palette();
        QPalette layerPalette = layer->palette();
        // The layer draws in a colour of its own: it takes the box's roles, in which the text
        // colour is made clear while the layer shows.
        layerPalette.setColor(QPalette::WindowText, shown.color(QPalette::Text));
        layerPalette.setColor(QPalette::Text, shown.color(QPalette::Text));
        layer->setPalette(layerPalette);
        QObject::connect(&box, &QLineEdit::textChanged, layer, [&box, layer, shown] {
            const QString text = box.text();
            const QRect room = TextRoom(box);
            if (box.fontMetrics().horizontalAdvance(text) <= room.width()) {
                layer->hide();
                box.setPalette(shown);
                return;
            }
            const Fitted fitted = FitText(text.trimmed(), box.font(), room);
            layer->setFont(fitted.font);
            layer->setText(fitted.lines.join(QLatin1Char('\n')));
            layer->setGeometry(room);
            layer->show();
            QPalette unseen = shown;
            unseen.setColor(QPalette::Text, Qt::transparent);
            box.setPalette(unseen);
        });
    }

} // namespace

MannixScreen::MannixScreen()
    : FieldCalculatorScreen(form::kMannix, WeatherSource::MannixDigitalPsychrometer)
{
    SetUpWindow(WindowSpec(QStringLiteral("Mannix Digital Psychrometer"), 9405, 5955)
                    .Font({ QStringLiteral("MS Sans Serif"), 13.5, true }));

    // A fixed list: the seven cloud covers, then the prompt, which the selector picks before
    // every showing and which has no sky value.
    QStringList cloudCovers = SkyConditionNames();
    promptIndex_ = static_cast<int>(cloudCovers.size());
    cloudCovers << QString::fromUtf8(
        kCloudCoverPrompt.data(), static_cast<qsizetype>(kCloudCoverPrompt.size()));
    std::vector<ControlSpec> table = ReadingControls(cloudCovers);
    for (ControlSpec& row : ResultControls())
        table.push_back(std::move(row));
    BindBoxes(BuildControls(*this, table));

    ShowWhole(*own_.txtAdjRH);
    ShowWhole(*own_.txtAdjDBplusRH_C);
    ShowWhole(*own_.txtWBGT_C);

    // A one-line mark in the pane's area: no scroll bars.
    if (auto* mark = qobject_cast<MultiLineBox*>(ui_.txtTestSelectGuideline)) {
        mark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mark->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    ConnectCommonHandlers();
}

// The sport box, the pane and the readings with their lists, in the order the user meets them.
std::vector<ControlSpec> MannixScreen::ReadingControls(const QStringList& cloudCovers)
{
    return {
        ctl::TextBox(QStringLiteral("txtSportName"), { 255, 360, 3830, 495 })
            .ReadOnly()
            .Accessible(QStringLiteral("Sport"))
            .Into(ui_.txtSportName),
        ctl::RichText(QStringLiteral("txtGuidelines"), { 240, 840, 3855, 4695 })
            .Accessible(QStringLiteral("Guidelines"))
            .Into(ui_.txtGuidelines),
        ctl::Label(QStringLiteral("DbTemp"), QStringLiteral("Dry Bulb Temp in °C *"),
            { 4560, 435, 3255, 360 })
            .ToolTip(
                QStringLiteral("This is the air temperature usually reported by the weatherman.")),
        ReadingBox(QStringLiteral("txtTempDB_C"), { 8160, 360, 975, 495 }, FieldInput::DryBulbC)
            .Accessible(QStringLiteral("Dry Bulb Temp in °C"))
            .Into(ui_.txtTempDB_C),
        ctl::Label(QStringLiteral("lblTempWB"), QStringLiteral("Wet Bulb Temp in °C *"),
            { 4560, 1020, 3255, 375 })
            .ToolTip(QStringLiteral("See Directory > References > Temperatures for definition.")),
        ReadingBox(QStringLiteral("txtTempWB_C"), { 8160, 960, 975, 495 }, FieldInput::WetBulbC)
            .Accessible(QStringLiteral("Wet Bulb Temp in °C"))
            .Into(ui_.txtTempWB_C),
        ctl::Label(QStringLiteral("lblRH"), QStringLiteral("Relative Humidity in % *"),
            { 4560, 1620, 3375, 375 }),
        ReadingBox(QStringLiteral("txtRH"), { 8160, 1560, 975, 495 }, FieldInput::RelHumidity)
            .MaxLength(5)
            .Accessible(QStringLiteral("Relative Humidity in %"))
            .Into(ui_.txtRH),
        ctl::DropDownList(QStringLiteral("cboCloud_Cover"), { 4560, 2220, 2655, 420 }, cloudCovers)
            .Font({ QStringLiteral("MS Sans Serif"), 12, true })
            .ToolTip(QStringLiteral("See \"References\" for naming guidelines."))
            .Accessible(QStringLiteral("Cloud Cover"))
            .ListKeys()
            .Into(ui_.cboCloud_Cover),
        ctl::Label(QStringLiteral("txtAsterix"), QStringLiteral("*"), { 7320, 2160, 255, 255 }),
        ListValueBox(QStringLiteral("txtSky"), { 8160, 2160, 975, 555 }, FieldInput::Sky)
            .Accessible(QStringLiteral("Sky value"))
            .Into(ui_.txtSky),
    };
}

// The results, the buttons and the working boxes of a Calculate.
std::vector<ControlSpec> MannixScreen::ResultControls()
{
    const QString adjustedTip
        = QStringLiteral("Adjusted = Transformed to equivalent aspirated psychrometer value.");
    return {
        ctl::Label(QStringLiteral("lblAdjRh"), QStringLiteral("Adj. Relative Humidity"),
            { 4560, 3090, 3135, 375 })
            .ToolTip(adjustedTip),
        ResultBox(QStringLiteral("txtAdjRH"), { 8160, 3000, 975, 555 }, FieldResult::AdjRelHumidity)
            .Accessible(QStringLiteral("Adj. Relative Humidity"))
            .Into(own_.txtAdjRH),
        ctl::Label(QStringLiteral("lblAdjDBplusRH"), QStringLiteral("Adj. Dry Bulb+Rel. Hum."),
            { 4560, 3750, 3495, 375 })
            .ToolTip(adjustedTip),
        ResultBox(QStringLiteral("txtAdjDBplusRH_C"), { 8160, 3660, 975, 555 },
            FieldResult::AdjDryBulbPlusRh)
            .Accessible(QStringLiteral("Adj. Dry Bulb+Rel. Hum."))
            .Into(own_.txtAdjDBplusRH_C),
        ctl::Label(QStringLiteral("lblWBGT"), QStringLiteral("WBGT (± 1.1°) in °C"),
            { 4560, 4380, 2895, 375 })
            .ToolTip(
                QStringLiteral("Wet Bulb Globe Temperature. See \"Guidelines\" for discussion.")),
        ResultBox(QStringLiteral("txtWBGT_C"), { 8160, 4320, 975, 555 }, FieldResult::WbgtC)
            .Accessible(QStringLiteral("WBGT in °C"))
            .Into(own_.txtWBGT_C),
        ctl::Button(
            QStringLiteral("cmdCalculate"), QStringLiteral("Calculate"), { 4560, 5040, 1815, 495 })
            .Into(ui_.cmdCalculate),
        ctl::Button(QStringLiteral("Reset"), QStringLiteral("Reset"), { 6600, 5040, 975, 495 })
            .Into(ui_.cmdReset),
        ctl::Button(QStringLiteral("cmdHome"), QStringLiteral("Home"), { 7800, 5040, 1335, 495 })
            .Into(ui_.cmdHome),
        ctl::Label(QStringLiteral("lblRequiredField"), QStringLiteral("* Required Field"),
            { 360, 5640, 2175, 255 })
            .Font({ QStringLiteral("MS Sans Serif"), 9.75, true }),
        // Hidden until a Calculate shows it, empty, inside the pane's area; it does nothing.
        ctl::MultiLineTextBox(QStringLiteral("txtTestSelectGuideline"), { 2040, 2040, 1095, 420 })
            .Font({ QStringLiteral("MS Sans Serif"), 12, true })
            .Hidden()
            .Accessible(QStringLiteral("Guideline mark"))
            .Into(ui_.txtTestSelectGuideline),
        // Working values of a Calculate: the °F values and the three hazard ratings.
        ctl::TextBox(QStringLiteral("txtTempDB")).Hidden().Shows(FieldResult::DryBulbF),
        ctl::TextBox(QStringLiteral("txtTempWB")).Hidden().Shows(FieldResult::WetBulbF),
        ctl::TextBox(QStringLiteral("txtWBGT")).Hidden().Shows(FieldResult::WbgtF),
        ctl::TextBox(QStringLiteral("txtWBGTRisk"))
            .Hidden()
            .Into(own_.txtWBGTRisk)
            .Shows(FieldResult::WbgtRisk),
        ctl::TextBox(QStringLiteral("txtWbHazard"))
            .Hidden()
            .Into(own_.txtWbHazard)
            .Shows(FieldResult::WbHazard),
        ctl::TextBox(QStringLiteral("txtMaxHazard"))
            .Hidden()
            .Into(own_.txtMaxHazard)
            .Shows(FieldResult::MaxHazard),
    };
}

void MannixScreen::Calculate()
{
    // This screen indents the pane's present document before anything else, even when a reading
    // is missing.
    ApplyGuidanceIndentRule(*ui_.txtGuidelines);
    const std::optional<FieldCalculation> calculation = CheckAndCalculate();
    if (!calculation)
        return;
    EmptyBoxes({ ui_.txtTestSelectGuideline });
    WriteResults(*calculation);
    RevealTestSelectGuideline();
    LoadGuidance(calculation->guidance);
    FocusAfterCalculate();
}

void MannixScreen::Reset()
{
    // The sport box and the hidden °F boxes stay as they are.
    EmptyBoxes({ ui_.txtTempDB_C, ui_.txtTempWB_C, ui_.txtRH, ui_.txtSky, own_.txtAdjRH,
        own_.txtAdjDBplusRH_C, own_.txtWBGT_C, own_.txtWBGTRisk, own_.txtWbHazard,
        ui_.txtGuidelines });
    ui_.txtTestSelectGuideline->setVisible(false);
    EmptyBoxes({ own_.txtMaxHazard, ui_.txtTestSelectGuideline });
    // The fixed list's own "Cloud Cover" entry is its nothing-chosen; it leaves txtSky as it is.
    SelectCloudCoverPrompt();
}

void MannixScreen::SelectCloudCoverPrompt() { ui_.cboCloud_Cover->SetListIndex(promptIndex_); }

void MannixScreen::Home() { GoHome(SelectorShown::BeforeClearing); }

} // namespace pyrelle
