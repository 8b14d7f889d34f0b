#include "screens/day_plan_screen.h"

#include "models/vocabulary.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/day_plan_chart.h"
#include "screens/day_plan_import.h"
#include "screens/day_plan_print.h"
#include "screens/forecast_week_screen.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/form_names.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

namespace pyrelle {

namespace {

    constexpr int kShownProblems = 12;

    QString FromEngine(std::string_view text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    bool WriteText(const QString& path, const std::string& text)
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(text.data(), qint64(text.size()));
        return file.commit();
    }

    QPushButton* AddButton(QLayout* layout, const QString& name, const QString& caption)
    {
        auto* button = new QPushButton(caption);
        button->setObjectName(name);
        layout->addWidget(button);
        return button;
    }

} // namespace

DayPlanScreen::DayPlanScreen()
    : Screen(form::kDayPlan)
{
    SetUpWindow(WindowSpec(QStringLiteral("Day Plan"), 16200, 11400)
                    .Sizable()
                    .MinimizeButton()
                    .MaximizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 9.75, false }));
    QHBoxLayout* top = BuildTopRow();
    ui_.grdHours = new DayPlanGrid;
    ui_.grdHours->installEventFilter(this);
    BuildResults();
    QHBoxLayout* buttons = BuildButtons();
    LayOut(top, buttons);
    ConnectControls();

    Recalculate();
    ui_.grdHours->setCurrentCell(0, DayPlanGrid::AirColumn);
    ui_.grdHours->setFocus();
}

QHBoxLayout* DayPlanScreen::BuildTopRow()
{
    auto* top = new QHBoxLayout;
    const auto labelled = [top](const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption);
        label->setBuddy(control);
        top->addWidget(label);
        top->addWidget(control);
    };
    ui_.cboDate = new QComboBox;
    ui_.cboDate->setObjectName(QStringLiteral("cboDate"));
    ui_.cboDate->setEditable(true);
    ui_.cboDate->setMinimumContentsLength(10);
    ui_.cboDate->lineEdit()->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    labelled(QStringLiteral("&Date"), ui_.cboDate);
    ui_.txtVenue = new QLineEdit;
    ui_.txtVenue->setObjectName(QStringLiteral("txtVenue"));
    labelled(QStringLiteral("&Venue"), ui_.txtVenue);
    ui_.cboSport = new QComboBox;
    ui_.cboSport->setObjectName(QStringLiteral("cboSport"));
    for (const SportEntry& sport : kSports)
        ui_.cboSport->addItem(FromEngine(sport.caption));
    labelled(QStringLiteral("&Sport"), ui_.cboSport);
    ui_.spnHours = new QSpinBox;
    ui_.spnHours->setObjectName(QStringLiteral("spnHours"));
    ui_.spnHours->setRange(kMinSessionHours, kMaxSessionHours);
    ui_.spnHours->setValue(2);
    ui_.spnHours->setSuffix(QStringLiteral(" h"));
    labelled(QStringLiteral("Session &length"), ui_.spnHours);
    ui_.optCelsius = new QRadioButton(QStringLiteral("°&C"));
    ui_.optCelsius->setObjectName(QStringLiteral("optCelsius"));
    ui_.optCelsius->setChecked(true);
    ui_.optFahrenheit = new QRadioButton(QStringLiteral("°&F"));
    ui_.optFahrenheit->setObjectName(QStringLiteral("optFahrenheit"));
    top->addWidget(new QLabel(QStringLiteral("Air temperature in")));
    top->addWidget(ui_.optCelsius);
    top->addWidget(ui_.optFahrenheit);
    top->addStretch();
    return top;
}

void DayPlanScreen::BuildResults()
{
    ui_.lblWindow = new QLabel;
    ui_.lblWindow->setObjectName(QStringLiteral("lblWindow"));
    QFont bold = ui_.lblWindow->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    ui_.lblWindow->setFont(bold);
    ui_.lblWindow->setWordWrap(true);
    ui_.lblProblems = new QLabel;
    ui_.lblProblems->setObjectName(QStringLiteral("lblProblems"));
    ui_.lblProblems->setWordWrap(true);
    ui_.lblProblems->setStyleSheet(QStringLiteral("color: #b71c1c"));

    // Which forecast the hours came from, when they did.
    ui_.lblForecast = new QLabel;
    ui_.lblForecast->setObjectName(QStringLiteral("lblForecast"));
    ui_.lblForecast->setVisible(false);

    ui_.chart = new QChartView;
    ui_.chart->setObjectName(QStringLiteral("chtPlan"));
    ui_.chart->setAccessibleName(QStringLiteral("WBGT by hour"));
    ui_.chart->setRenderHint(QPainter::Antialiasing);
    ui_.chart->setMinimumHeight(260);
}

QHBoxLayout* DayPlanScreen::BuildButtons()
{
    auto* buttons = new QHBoxLayout;
    ui_.cmdImport = AddButton(buttons, QStringLiteral("cmdImport"), QStringLiteral("&Import CSV…"));
    ui_.cmdForecast
        = AddButton(buttons, QStringLiteral("cmdForecast"), QStringLiteral("Forecast &Week…"));
    ui_.cmdGuidance
        = AddButton(buttons, QStringLiteral("cmdGuidance"), QStringLiteral("Open &Guidance"));
    ui_.cmdPdf = AddButton(buttons, QStringLiteral("cmdPdf"), QStringLiteral("&Print PDF…"));
    ui_.cmdPng = AddButton(buttons, QStringLiteral("cmdPng"), QStringLiteral("Chart P&NG…"));
    ui_.cmdSvg = AddButton(buttons, QStringLiteral("cmdSvg"), QStringLiteral("C&hart SVG…"));
    ui_.cmdCsv = AddButton(buttons, QStringLiteral("cmdCsv"), QStringLiteral("&Table CSV…"));
    buttons->addStretch();
    ui_.cmdClose = AddButton(buttons, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    return buttons;
}

void DayPlanScreen::LayOut(QHBoxLayout* top, QHBoxLayout* buttons)
{
    // The grid, the window and the faults below it on the left; the chart takes the rest.
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(ui_.lblForecast);
    left->addWidget(ui_.grdHours);
    left->addWidget(ui_.lblWindow);
    left->addWidget(ui_.lblProblems);
    left->addStretch(1);
    body->addLayout(left, 4);
    body->addWidget(ui_.chart, 5);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(body, 1);
    page->addLayout(buttons);
    // Large enough for the grid and a readable chart, within the screen it opens on.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() * 0.95;
        resize(size().expandedTo(QSize(1400, 800)).boundedTo(room));
    }
}

void DayPlanScreen::ConnectControls()
{
    connect(ui_.grdHours, &DayPlanGrid::ReadingEdited, this, [this] { Recalculate(); });
    connect(ui_.cboSport, &QComboBox::currentIndexChanged, this, [this] { Recalculate(); });
    connect(ui_.spnHours, &QSpinBox::valueChanged, this, [this] { Recalculate(); });
    connect(ui_.optFahrenheit, &QRadioButton::toggled, this, [this](bool on) {
        ConvertTemperatures(on ? TemperatureUnit::Fahrenheit : TemperatureUnit::Celsius);
    });
    connect(ui_.cboDate, &QComboBox::activated, this,
        [this](int index) { ShowDate(ui_.cboDate->itemText(index)); });
    connect(ui_.cmdImport, &QPushButton::clicked, this, [this] {
        if (const auto path = ChooseFile(QStringLiteral("Import readings"),
                QStringLiteral("CSV files (*.csv);;All files (*)"), false))
            ImportCsv(*path);
    });
    connect(ui_.cmdForecast, &QPushButton::clicked, this, [this] {
        // The week opens on this plan's sport, session and venue.
        if (auto* week = qobject_cast<ForecastWeekScreen*>(screens::Show(form::kForecastWeek))) {
            week->SetSport(Sport());
            week->SetSessionHours(ui_.spnHours->value());
            week->ChooseVenue(ui_.txtVenue->text().trimmed());
        }
    });
    connect(ui_.cmdGuidance, &QPushButton::clicked, this, [this] { OpenGuidance(); });
    ConnectSavers();
    connect(ui_.cmdClose, &QPushButton::clicked, this, [this] { screens::Close(FormName()); });
}

void DayPlanScreen::ConnectSavers()
{
    const auto saver = [this](QPushButton* button, const QString& caption, const QString& filter,
                           bool (DayPlanScreen::*save)(const QString&)) {
        connect(button, &QPushButton::clicked, this, [this, caption, filter, save] {
            const auto path = ChooseFile(caption, filter, true);
            if (path && !(this->*save)(*path))
                ShowMessage(QStringLiteral("Could not write %1").arg(*path));
        });
    };
    saver(ui_.cmdPdf, QStringLiteral("Print the plan to PDF"), QStringLiteral("PDF (*.pdf)"),
        &DayPlanScreen::SavePdf);
    saver(ui_.cmdPng, QStringLiteral("Save the chart as PNG"), QStringLiteral("PNG (*.png)"),
        &DayPlanScreen::SaveChartPng);
    saver(ui_.cmdSvg, QStringLiteral("Save the chart as SVG"), QStringLiteral("SVG (*.svg)"),
        &DayPlanScreen::SaveChartSvg);
    saver(ui_.cmdCsv, QStringLiteral("Save the table as CSV"), QStringLiteral("CSV (*.csv)"),
        &DayPlanScreen::SaveTableCsv);
}

void DayPlanScreen::TakeOver(const QString& sport, std::optional<int> hour, const QString& dryBulbC,
    const QString& relHumidity, const QString& sky)
{
    SetSport(sport);
    if (!hour || *hour < 0 || *hour >= int(kPlanHours))
        return;
    // The calculator's dry bulb is in °C; a °F plan takes it as the same temperature in °F.
    ui_.grdHours->PutHour(*hour, dryBulbC, relHumidity, sky, unit_);
    Recalculate();
}

void DayPlanScreen::SetSport(const QString& sport)
{
    const int index = ui_.cboSport->findText(sport);
    if (index >= 0)
        ui_.cboSport->setCurrentIndex(index);
}

void DayPlanScreen::SetSessionHours(int hours) { ui_.spnHours->setValue(hours); }

void DayPlanScreen::SetUnit(TemperatureUnit unit)
{
    (unit == TemperatureUnit::Celsius ? ui_.optCelsius : ui_.optFahrenheit)->setChecked(true);
}

TemperatureUnit DayPlanScreen::Unit() const { return unit_; }

QString DayPlanScreen::Sport() const { return ui_.cboSport->currentText(); }

QString DayPlanScreen::WindowText() const { return ui_.lblWindow->text(); }

QString DayPlanScreen::ProblemsText() const { return ui_.lblProblems->text(); }

QStringList DayPlanScreen::OfferedDates() const
{
    QStringList dates;
    for (int i = 0; i < ui_.cboDate->count(); ++i)
        dates << ui_.cboDate->itemText(i);
    return dates;
}

DayCells DayPlanScreen::Cells() const { return ui_.grdHours->Cells(); }

void DayPlanScreen::Recalculate()
{
    plan_ = PlanDay(Cells(), unit_, Sport().toStdString(), ui_.spnHours->value());
    WriteResults();
}

void DayPlanScreen::WriteResults()
{
    ui_.grdHours->ShowPlan(plan_);
    ui_.lblWindow->setText(QString::fromStdString(calc::PlanWindowText(plan_)));
    QStringList problems = inputProblems_ + PlanProblems(plan_);
    if (problems.size() > kShownProblems) {
        const qsizetype more = problems.size() - kShownProblems;
        problems = problems.mid(0, kShownProblems);
        problems << QStringLiteral("… and %1 more").arg(more);
    }
    ui_.lblProblems->setText(problems.join(QLatin1Char('\n')));
    ui_.lblProblems->setVisible(!problems.isEmpty());

    QChart* old = ui_.chart->chart();
    ui_.chart->setChart(MakePlanChart(plan_, unit_, ChartTitle()));
    delete old;
    // The chart's figures for a listener, hour by hour.
    ui_.chart->setAccessibleDescription(PlanChartText(plan_, unit_));

    ui_.cmdGuidance->setEnabled(plan_.window.has_value());
}

QString DayPlanScreen::ChartTitle() const
{
    QString title = QStringLiteral("WBGT by hour, ") + Sport();
    if (!ui_.cboDate->currentText().trimmed().isEmpty())
        title += QStringLiteral(", ") + ui_.cboDate->currentText().trimmed();
    return title;
}

void DayPlanScreen::LoadCells(const DayCells& cells)
{
    ui_.grdHours->LoadCells(cells);
    Recalculate();
}

void DayPlanScreen::ConvertTemperatures(TemperatureUnit to)
{
    if (to == unit_)
        return;
    // Each reading becomes the same temperature in the other unit, to two decimals.
    ui_.grdHours->ConvertTemperatures(unit_, to);
    unit_ = to;
    Recalculate();
}

void DayPlanScreen::Paste(const QString& text)
{
    // The hours take a few hundred bytes; a paste past the plan file's limit is refused whole.
    if (std::size_t(text.size()) > calc::kPlanFileLimit) {
        ShowMessage(QStringLiteral("The pasted text %1; nothing was pasted.")
                        .arg(QString::fromStdString(
                            calc::TooLargeText(std::size_t(text.size()), "a paste"))));
        return;
    }
    QStringList problems = ui_.grdHours->Paste(text);
    if (text.trimmed().isEmpty())
        return;
    inputProblems_ = std::move(problems);
    Recalculate();
}

bool DayPlanScreen::ImportCsv(const QString& path)
{
    QString message;
    std::optional<PlanImport> read = ReadPlanImport(path, message);
    if (!read) {
        ShowMessage(message);
        return false;
    }
    imported_ = std::move(read->csv);
    inputProblems_ = std::move(read->problems);

    ui_.cboDate->clear();
    if (imported_.hasDates) {
        QStringList dates;
        dates.reserve(qsizetype(imported_.dates.size()));
        for (const std::string& date : imported_.dates)
            dates << QString::fromStdString(date);
        ui_.cboDate->addItems(dates);
    }
    SetUnit(imported_.unit);
    unit_ = imported_.unit;
    ui_.grdHours->SetUnitHeader(unit_);
    ui_.cboDate->setCurrentIndex(0);
    LoadCells(imported_.days.front());
    return true;
}

void DayPlanScreen::ShowDate(const QString& date)
{
    const std::size_t day = imported_.DayOf(date.toStdString());
    if (day >= imported_.days.size())
        return;
    ui_.cboDate->setCurrentText(date);
    LoadCells(imported_.days[day]);
}

void DayPlanScreen::ShowForecastDay(const QString& date, const QString& venue, const QString& sport,
    int sessionHours, const DayCells& cells, const QString& source)
{
    SetUnit(TemperatureUnit::Celsius);
    ui_.grdHours->SetUnitHeader(unit_);
    SetSport(sport);
    SetSessionHours(sessionHours);
    ui_.txtVenue->setText(venue);
    ui_.cboDate->setCurrentText(date);
    inputProblems_.clear();
    ui_.lblForecast->setText(source);
    ui_.lblForecast->setVisible(!source.isEmpty());
    LoadCells(cells);
}

QString DayPlanScreen::ForecastText() const { return ui_.lblForecast->text(); }

void DayPlanScreen::OpenGuidance()
{
    if (!plan_.window)
        return;
    // The worst hour of the window (highest level, then highest WBGT, then the first) speaks
    // for the session; its pane would end on its last document.
    std::size_t worst = plan_.window->first;
    for (std::size_t i = plan_.window->first; i <= plan_.window->last; ++i) {
        const PlannedHour& hour = plan_.hours[i];
        if (hour.level > plan_.hours[worst].level
            || (hour.level == plan_.hours[worst].level && hour.wbgtF > plan_.hours[worst].wbgtF))
            worst = i;
    }
    const std::vector<std::string>& guidance = plan_.hours[worst].guidance;
    if (guidance.empty()) {
        ShowMessage(QStringLiteral("No guidance document covers %1 at %2.")
                        .arg(Sport(), FromEngine(HourName(worst))));
        return;
    }
    // A locator the viewer does not know: its Back closes it and leaves the plan in view.
    ReadMeViewerScreen::Open(
        { QString::fromStdString(guidance.back()), QStringLiteral("DayPlan"), ViewerLinks::None });
}

calc::PlanContext DayPlanScreen::Context(const DayCells& cells) const
{
    return { &cells, ui_.cboDate->currentText().trimmed().toStdString(), Sport().toStdString(),
        unit_ };
}

bool DayPlanScreen::SavePdf(const QString& path)
{
    const DayCells cells = Cells();
    return WritePlanPdf(plan_,
        { ui_.cboDate->currentText().trimmed(), ui_.txtVenue->text().trimmed(), Sport(), unit_,
            &cells },
        path);
}

bool DayPlanScreen::SaveChartPng(const QString& path)
{
    return WritePlanChartPng(plan_, unit_, ChartTitle(), path);
}

bool DayPlanScreen::SaveChartSvg(const QString& path)
{
    return WritePlanChartSvg(plan_, unit_, ChartTitle(), path);
}

bool DayPlanScreen::SaveTableCsv(const QString& path)
{
    const DayCells cells = Cells();
    return WriteText(path, calc::PlanTableCsv(plan_, Context(cells)));
}

std::optional<QString> DayPlanScreen::ChooseFile(
    const QString& caption, const QString& filter, bool save)
{
    const QString path = save ? QFileDialog::getSaveFileName(this, caption, QString(), filter)
                              : QFileDialog::getOpenFileName(this, caption, QString(), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool DayPlanScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_.grdHours && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            Paste(QApplication::clipboard()->text());
            return true;
        }
        if (key->matches(QKeySequence::Delete)) {
            ui_.grdHours->ClearSelectedReadings();
            Recalculate();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

} // namespace pyrelle
