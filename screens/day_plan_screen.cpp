#include "screens/day_plan_screen.h"

#include "models/vocabulary.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/day_plan_chart.h"
#include "screens/day_plan_print.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/form_names.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pyrelle {

namespace {

    const QColor kFaultColour { 255, 205, 210 };
    const QColor kResultColour { 245, 245, 245 };
    const QColor kWindowRowColour { 220, 228, 240 };
    constexpr int kShownProblems = 12;

    QString FromEngine(std::string_view text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    std::optional<int> HourOfName(const QString& name)
    {
        for (std::size_t i = 0; i < kTimesOfDay.size(); ++i)
            if (FromEngine(kTimesOfDay[i].name) == name)
                return int(i);
        return std::nullopt;
    }

    QString DocumentCaption(const std::string& name)
    {
        return QString::fromStdString(name).remove(0, 1).remove(QStringLiteral(".rtf"));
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

    ui_.grdHours = new QTableWidget(int(kPlanHours), ColumnCount);
    ui_.grdHours->setObjectName(QStringLiteral("grdHours"));
    ui_.grdHours->setAccessibleName(QStringLiteral("Hourly readings and results"));
    QStringList hours;
    for (const TimeOfDayEntry& hour : kTimesOfDay)
        hours << FromEngine(hour.name);
    ui_.grdHours->setVerticalHeaderLabels(hours);
    ui_.grdHours->setHorizontalHeaderLabels({ QStringLiteral("Air °C"), QStringLiteral("RH %"),
        QStringLiteral("Cloud cover"), QStringLiteral("WBGT °C"), QStringLiteral("WBGT °F"),
        QStringLiteral("Level"), QStringLiteral("Guidance") });
    ui_.grdHours->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_.grdHours->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_.grdHours->setToolTip(QStringLiteral(
        "Type, or paste cells copied from a spreadsheet (Ctrl+V). Cloud cover: Black Overcast, "
        "Overcast, Cloudy, Partly Cloudy, Mostly Sunny, Sunny or Brilliant Sunshine."));
    for (int row = 0; row < int(kPlanHours); ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem;
            if (column >= WbgtCColumn) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setBackground(kResultColour);
            }
            ui_.grdHours->setItem(row, column, item);
        }
    }
    ui_.grdHours->installEventFilter(this);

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

    ui_.chart = new QChartView;
    ui_.chart->setObjectName(QStringLiteral("chtPlan"));
    ui_.chart->setAccessibleName(QStringLiteral("WBGT by hour"));
    ui_.chart->setRenderHint(QPainter::Antialiasing);
    ui_.chart->setMinimumHeight(260);

    auto* buttons = new QHBoxLayout;
    ui_.cmdImport = AddButton(buttons, QStringLiteral("cmdImport"), QStringLiteral("&Import CSV…"));
    ui_.cmdGuidance
        = AddButton(buttons, QStringLiteral("cmdGuidance"), QStringLiteral("Open &Guidance"));
    ui_.cmdPdf = AddButton(buttons, QStringLiteral("cmdPdf"), QStringLiteral("&Print PDF…"));
    ui_.cmdPng = AddButton(buttons, QStringLiteral("cmdPng"), QStringLiteral("Chart P&NG…"));
    ui_.cmdSvg = AddButton(buttons, QStringLiteral("cmdSvg"), QStringLiteral("Chart S&VG…"));
    ui_.cmdCsv = AddButton(buttons, QStringLiteral("cmdCsv"), QStringLiteral("&Table CSV…"));
    buttons->addStretch();
    ui_.cmdClose = AddButton(buttons, QStringLiteral("cmdClose"), QStringLiteral("Close"));

    // The grid as wide and tall as its cells, the window and the faults below it; the chart takes
    // the rest.
    // On a small screen the grid scrolls sideways rather than squeezing the chart.
    ui_.grdHours->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    ui_.grdHours->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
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

    connect(ui_.grdHours, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!writing_ && item->column() < WbgtCColumn)
            Recalculate();
    });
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
    connect(ui_.cmdGuidance, &QPushButton::clicked, this, [this] { OpenGuidance(); });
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
    connect(ui_.cmdClose, &QPushButton::clicked, this, [this] { screens::Close(FormName()); });

    Recalculate();
    ui_.grdHours->setCurrentCell(0, AirColumn);
    ui_.grdHours->setFocus();
}

void DayPlanScreen::TakeOver(const QString& sport, std::optional<int> hour, const QString& dryBulbC,
    const QString& relHumidity, const QString& sky)
{
    SetSport(sport);
    if (!hour || *hour < 0 || *hour >= int(kPlanHours))
        return;
    ui_.optCelsius->setChecked(true);
    writing_ = true;
    ui_.grdHours->item(*hour, AirColumn)->setText(dryBulbC);
    ui_.grdHours->item(*hour, HumidityColumn)->setText(relHumidity);
    ui_.grdHours->item(*hour, SkyColumn)
        ->setText(LookUpSkyValue(sky.toStdString()) ? sky : QString());
    writing_ = false;
    ui_.grdHours->setCurrentCell(*hour, AirColumn);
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

DayCells DayPlanScreen::Cells() const
{
    DayCells cells;
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const int row = int(i);
        cells[i].airTemperature = ui_.grdHours->item(row, AirColumn)->text().toStdString();
        cells[i].relHumidity = ui_.grdHours->item(row, HumidityColumn)->text().toStdString();
        cells[i].sky = ui_.grdHours->item(row, SkyColumn)->text().toStdString();
    }
    return cells;
}

void DayPlanScreen::Recalculate()
{
    plan_ = PlanDay(Cells(), unit_, Sport().toStdString(), ui_.spnHours->value());
    WriteResults();
}

void DayPlanScreen::WriteResults()
{
    writing_ = true;
    QStringList problems = inputProblems_;
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const PlannedHour& hour = plan_.hours[i];
        const int row = int(i);
        const bool inWindow = plan_.window && i >= plan_.window->first && i <= plan_.window->last;
        for (int column = AirColumn; column <= SkyColumn; ++column) {
            QTableWidgetItem* item = ui_.grdHours->item(row, column);
            const bool atFault
                = hour.state == HourState::Faulty && int(hour.faultColumn) == column - AirColumn;
            item->setBackground(atFault ? QBrush(kFaultColour) : QBrush());
            item->setToolTip(atFault ? QString::fromStdString(hour.fault) : QString());
        }
        QTableWidgetItem* wbgtC = ui_.grdHours->item(row, WbgtCColumn);
        QTableWidgetItem* wbgtF = ui_.grdHours->item(row, WbgtFColumn);
        QTableWidgetItem* level = ui_.grdHours->item(row, LevelColumn);
        QTableWidgetItem* guidance = ui_.grdHours->item(row, GuidanceColumn);
        const QBrush resultBrush(inWindow ? kWindowRowColour : kResultColour);
        for (QTableWidgetItem* item : { wbgtC, wbgtF, guidance })
            item->setBackground(resultBrush);
        if (hour.HasResult()) {
            wbgtC->setText(QString::fromStdString(hour.wbgtCText).trimmed());
            wbgtF->setText(QString::fromStdString(hour.wbgtFText).trimmed());
            level->setText(QStringLiteral("%1 of %2").arg(hour.level).arg(hour.levels));
            level->setBackground(PlanLevelColour(hour.level, hour.levels));
            QStringList documents;
            for (const std::string& name : hour.guidance)
                documents << DocumentCaption(name);
            guidance->setText(documents.join(QStringLiteral(", ")));
            guidance->setToolTip(QString());
        } else {
            wbgtC->setText(QString());
            wbgtF->setText(QString());
            level->setText(QString());
            level->setBackground(resultBrush);
            const QString fault = QString::fromStdString(hour.fault);
            guidance->setText(hour.state == HourState::Faulty ? QStringLiteral("error: ") + fault
                                                              : QStringLiteral("no reading"));
            guidance->setToolTip(fault);
            if (hour.state == HourState::Faulty)
                problems << FromEngine(HourName(i)) + QStringLiteral(": ") + fault;
        }
        QFont font = guidance->font();
        font.setBold(inWindow);
        for (QTableWidgetItem* item : { wbgtC, wbgtF, level, guidance })
            item->setFont(font);
        // A listener hears which hour and column a cell is, and that an empty one is empty.
        for (int column = 0; column < ColumnCount; ++column) {
            QTableWidgetItem* item = ui_.grdHours->item(row, column);
            const QString shown = item->text().isEmpty() ? QStringLiteral("empty") : item->text();
            item->setData(Qt::AccessibleTextRole,
                QStringLiteral("%1, %2: %3")
                    .arg(FromEngine(HourName(i)),
                        ui_.grdHours->horizontalHeaderItem(column)->text(), shown));
        }
    }
    writing_ = false;

    ui_.lblWindow->setText(QString::fromStdString(calc::PlanWindowText(plan_)));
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
    writing_ = true;
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const int row = int(i);
        ui_.grdHours->item(row, AirColumn)
            ->setText(QString::fromStdString(cells[i].airTemperature));
        ui_.grdHours->item(row, HumidityColumn)
            ->setText(QString::fromStdString(cells[i].relHumidity));
        ui_.grdHours->item(row, SkyColumn)->setText(QString::fromStdString(cells[i].sky));
    }
    writing_ = false;
    Recalculate();
}

void DayPlanScreen::ConvertTemperatures(TemperatureUnit to)
{
    if (to == unit_)
        return;
    // Each reading becomes the same temperature in the other unit, to two decimals; what the
    // grid then shows is what is planned.
    writing_ = true;
    for (int row = 0; row < int(kPlanHours); ++row) {
        QTableWidgetItem* item = ui_.grdHours->item(row, AirColumn);
        const std::string text = item->text().toStdString();
        if (!IsReadingText(text))
            continue;
        const double value = ParseLenient(text);
        const double converted = to == TemperatureUnit::Fahrenheit ? CelsiusToFahrenheit(value)
                                                                   : FahrenheitToCelsius(value);
        item->setText(QString::fromStdString(FormatPlain(RoundHalfEven(converted, 2))));
    }
    writing_ = false;
    unit_ = to;
    ui_.grdHours->horizontalHeaderItem(AirColumn)->setText(
        to == TemperatureUnit::Celsius ? QStringLiteral("Air °C") : QStringLiteral("Air °F"));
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
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return;

    bool byHour = false;
    for (const QString& line : lines)
        byHour = byHour || HourOfName(line.section(QLatin1Char('\t'), 0, 0).trimmed());

    inputProblems_.clear();
    writing_ = true;
    const auto put = [this](int row, int column, const QStringList& cells, int from) {
        for (int c = from; c < cells.size() && column + c - from <= SkyColumn; ++c)
            ui_.grdHours->item(row, column + c - from)->setText(cells[c].trimmed());
    };
    if (byHour) {
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList cells = lines[i].split(QLatin1Char('\t'));
            const QString first = cells.front().trimmed();
            if (const auto hour = HourOfName(first)) {
                put(*hour, AirColumn, cells, 1);
                continue;
            }
            // A header line (no digit in it) before the hours says nothing wrong.
            if (i == 0 && !lines[i].contains(QRegularExpression(QStringLiteral("[0-9]"))))
                continue;
            inputProblems_ << QStringLiteral("pasted line %1: \"%2\" is not an hour of the list "
                                             "(7 am to 7 pm); the line was skipped")
                                  .arg(i + 1)
                                  .arg(first.left(40));
        }
    } else {
        const int startRow = std::max(0, ui_.grdHours->currentRow());
        const int startColumn
            = std::clamp(ui_.grdHours->currentColumn(), int(AirColumn), int(SkyColumn));
        for (int i = 0; i < lines.size() && startRow + i < int(kPlanHours); ++i)
            put(startRow + i, startColumn, lines[i].split(QLatin1Char('\t')), 0);
        if (startRow + lines.size() > int(kPlanHours))
            inputProblems_ << QStringLiteral("%1 pasted lines did not fit below 7 pm")
                                  .arg(startRow + lines.size() - int(kPlanHours));
    }
    writing_ = false;
    Recalculate();
}

bool DayPlanScreen::ImportCsv(const QString& path)
{
    // A regular file of at most a stated size only, read without waiting on anything: a named
    // pipe or a huge file cannot hold the window.
    calc::PlanCsv csv = calc::ReadPlanFile(QFile::encodeName(path).toStdString());
    if (csv.days.empty()) {
        ShowMessage(QStringLiteral("%1: %2").arg(path,
            csv.fatal.empty() ? QStringLiteral("no row has readings of the hours 7 am to 7 pm")
                              : QString::fromStdString(csv.fatal)));
        return false;
    }
    imported_ = std::move(csv);
    inputProblems_.clear();
    if (!imported_.fatal.empty())
        inputProblems_ << QString::fromStdString(imported_.fatal);
    for (const calc::PlanRowProblem& problem : imported_.problems)
        inputProblems_ << QStringLiteral("line %1: %2")
                              .arg(problem.line)
                              .arg(QString::fromStdString(problem.message));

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
    ui_.grdHours->horizontalHeaderItem(AirColumn)->setText(
        unit_ == TemperatureUnit::Celsius ? QStringLiteral("Air °C") : QStringLiteral("Air °F"));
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
            // Clears the chosen reading cells, as a spreadsheet does.
            writing_ = true;
            for (QTableWidgetItem* item : ui_.grdHours->selectedItems())
                if (item->column() <= SkyColumn)
                    item->setText(QString());
            writing_ = false;
            Recalculate();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

} // namespace pyrelle
