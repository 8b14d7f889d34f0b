#include "screens/forecast_week_screen.h"

#include "platform/forecast_fetcher.h"
#include "platform/readings_log.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "records/forecast_file.h"
#include "records/plan_files.h"
#include "screens/day_plan_screen.h"
#include "screens/support/form_names.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pyrelle {

namespace {

    QString FromEngine(std::string_view text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    QPushButton* AddButton(QLayout* layout, const QString& name, const QString& caption)
    {
        auto* button = new QPushButton(caption);
        button->setObjectName(name);
        layout->addWidget(button);
        return button;
    }

    QColor ColourOf(int level, int levels)
    {
        const calc::Rgb rgb = calc::LevelColour(level, levels);
        return QColor(rgb.red, rgb.green, rgb.blue);
    }

    QString Tenths(double value) { return QString::number(RoundHalfEven(value, 1), 'f', 1); }

    // An hour's cell of the week: the level and the WBGT, the station model's beside it.
    QString CellText(const PlannedHour& hour, const std::optional<StationWbgtResult>& station,
        ForecastModel model)
    {
        if (!hour.HasResult())
            return QStringLiteral("–");
        QString text = QStringLiteral("L%1\n%2").arg(hour.level).arg(Tenths(hour.wbgtC));
        if (model == ForecastModel::Airport && station)
            text += QStringLiteral("\nst %1").arg(Tenths(station->wbgtC));
        return text;
    }

    QString DayHeading(const LocalTime& date)
    {
        static const char* const kMonths[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
            "Aug", "Sep", "Oct", "Nov", "Dec" };
        return QStringLiteral("%1 %2 %3")
            .arg(FromEngine(WeekdayName(date, true)))
            .arg(date.day)
            .arg(QLatin1String(kMonths[std::clamp(date.month, 1, 12) - 1]));
    }

    // The venue dialog's boxes, read as numbers with a point.
    std::optional<double> NumberIn(const QLineEdit* box)
    {
        bool ok = false;
        const double value = QLocale::c().toDouble(box->text().trimmed(), &ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }

} // namespace

ForecastWeekScreen::ForecastWeekScreen()
    : Screen(form::kForecastWeek)
    , fetcher_(new ForecastFetcher(this))
{
    SetUpWindow(WindowSpec(QStringLiteral("Forecast Week"), 16800, 9600)
                    .Sizable()
                    .MinimizeButton()
                    .MaximizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 9.75, false }));
    BuildControls();
    ConnectControls();
    ReloadVenues(std::nullopt);
}

void ForecastWeekScreen::BuildControls()
{
    auto* page = new QVBoxLayout(this);
    auto* venueRow = new QHBoxLayout;
    ui_.cboVenue = new QComboBox;
    ui_.cboVenue->setObjectName(QStringLiteral("cboVenue"));
    ui_.cboVenue->setMinimumContentsLength(24);
    ui_.cboVenue->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* venueLabel = new QLabel(QStringLiteral("&Venue"));
    venueLabel->setBuddy(ui_.cboVenue);
    venueRow->addWidget(venueLabel);
    venueRow->addWidget(ui_.cboVenue);
    ui_.cmdAddVenue = AddButton(venueRow, QStringLiteral("cmdAddVenue"), QStringLiteral("&Add…"));
    ui_.cmdEditVenue
        = AddButton(venueRow, QStringLiteral("cmdEditVenue"), QStringLiteral("&Edit…"));
    ui_.cmdDeleteVenue
        = AddButton(venueRow, QStringLiteral("cmdDeleteVenue"), QStringLiteral("De&lete"));
    ui_.cmdGetForecast = AddButton(
        venueRow, QStringLiteral("cmdGetForecast"), QStringLiteral("&Get the forecast"));
    ui_.cmdOpenFile = AddButton(
        venueRow, QStringLiteral("cmdOpenFile"), QStringLiteral("Open forecast &file…"));
    venueRow->addStretch();
    page->addLayout(venueRow);

    auto* planRow = new QHBoxLayout;
    ui_.cboSport = new QComboBox;
    ui_.cboSport->setObjectName(QStringLiteral("cboSport"));
    for (const SportEntry& sport : kSports)
        ui_.cboSport->addItem(FromEngine(sport.caption));
    auto* sportLabel = new QLabel(QStringLiteral("&Sport"));
    sportLabel->setBuddy(ui_.cboSport);
    ui_.spnHours = new QSpinBox;
    ui_.spnHours->setObjectName(QStringLiteral("spnHours"));
    ui_.spnHours->setRange(kMinSessionHours, kMaxSessionHours);
    ui_.spnHours->setValue(2);
    ui_.spnHours->setSuffix(QStringLiteral(" h"));
    auto* hoursLabel = new QLabel(QStringLiteral("Session &length"));
    hoursLabel->setBuddy(ui_.spnHours);
    ui_.cboModel = new QComboBox;
    ui_.cboModel->setObjectName(QStringLiteral("cboModel"));
    ui_.cboModel->addItem(QStringLiteral("Airport data model (the sport bands' own)"));
    ui_.cboModel->addItem(QStringLiteral("Weather station model (sun and wind)"));
    auto* modelLabel = new QLabel(QStringLiteral("&Plan with"));
    modelLabel->setBuddy(ui_.cboModel);
    for (QWidget* widget : std::initializer_list<QWidget*> {
             sportLabel, ui_.cboSport, hoursLabel, ui_.spnHours, modelLabel, ui_.cboModel })
        planRow->addWidget(widget);
    planRow->addStretch();
    page->addLayout(planRow);

    ui_.lblForecast = new QLabel;
    ui_.lblForecast->setObjectName(QStringLiteral("lblForecast"));
    ui_.lblStatus = new QLabel;
    ui_.lblStatus->setObjectName(QStringLiteral("lblStatus"));
    ui_.lblStatus->setWordWrap(true);
    page->addWidget(ui_.lblForecast);
    page->addWidget(ui_.lblStatus);

    ui_.grdWeek = new QTableWidget(0, int(kPlanHours) + 1);
    ui_.grdWeek->setObjectName(QStringLiteral("grdWeek"));
    ui_.grdWeek->setAccessibleName(QStringLiteral("The week by hour"));
    ui_.grdWeek->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_.grdWeek->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_.grdWeek->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headers;
    for (std::size_t i = 0; i < kPlanHours; ++i)
        headers << FromEngine(HourName(i));
    headers << QStringLiteral("Safest window");
    ui_.grdWeek->setHorizontalHeaderLabels(headers);
    ui_.grdWeek->horizontalHeader()->setStretchLastSection(true);
    page->addWidget(ui_.grdWeek, 1);

    auto* buttons = new QHBoxLayout;
    ui_.cmdOpenDay
        = AddButton(buttons, QStringLiteral("cmdOpenDay"), QStringLiteral("&Open the day"));
    ui_.cmdPdf = AddButton(buttons, QStringLiteral("cmdPdf"), QStringLiteral("&Print week PDF…"));
    ui_.cmdCsv = AddButton(buttons, QStringLiteral("cmdCsv"), QStringLiteral("Week &CSV…"));
    buttons->addStretch();
    ui_.cmdClose = AddButton(buttons, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    page->addLayout(buttons);
    resize(size().expandedTo(QSize(1300, 620)));
}

void ForecastWeekScreen::ConnectControls()
{
    connect(ui_.cboVenue, &QComboBox::currentIndexChanged, this, [this] { ShowKeptForecast(); });
    connect(ui_.cmdAddVenue, &QPushButton::clicked, this, [this] { EditVenue(true); });
    connect(ui_.cmdEditVenue, &QPushButton::clicked, this, [this] { EditVenue(false); });
    connect(ui_.cmdDeleteVenue, &QPushButton::clicked, this, [this] { DeleteVenue(); });
    connect(ui_.cmdGetForecast, &QPushButton::clicked, this, [this] { GetForecast(); });
    connect(ui_.cmdOpenFile, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open a forecast"),
            QString(), QStringLiteral("Forecasts (*.json);;All files (*)"));
        if (!path.isEmpty())
            OpenForecastFile(path);
    });
    connect(ui_.cboSport, &QComboBox::currentIndexChanged, this, [this] { Replan(); });
    connect(ui_.spnHours, &QSpinBox::valueChanged, this, [this] { Replan(); });
    connect(ui_.cboModel, &QComboBox::currentIndexChanged, this, [this] { Replan(); });
    connect(
        ui_.grdWeek, &QTableWidget::cellActivated, this, [this](int row, int) { OpenDay(row); });
    connect(ui_.grdWeek, &QTableWidget::cellDoubleClicked, this,
        [this](int row, int) { OpenDay(row); });
    connect(ui_.cmdOpenDay, &QPushButton::clicked, this,
        [this] { OpenDay(ui_.grdWeek->currentRow()); });
    const auto saver = [this](QPushButton* button, const QString& caption, const QString& filter,
                           bool (ForecastWeekScreen::*save)(const QString&)) {
        connect(button, &QPushButton::clicked, this, [this, caption, filter, save] {
            const QString path = QFileDialog::getSaveFileName(this, caption, QString(), filter);
            if (!path.isEmpty() && !(this->*save)(path))
                ShowMessage(QStringLiteral("Could not write %1").arg(path));
        });
    };
    saver(ui_.cmdPdf, QStringLiteral("Print the week to PDF"), QStringLiteral("PDF (*.pdf)"),
        &ForecastWeekScreen::SavePdf);
    saver(ui_.cmdCsv, QStringLiteral("Save the week as CSV"), QStringLiteral("CSV (*.csv)"),
        &ForecastWeekScreen::SaveCsv);
    connect(ui_.cmdClose, &QPushButton::clicked, this, [this] { screens::Close(FormName()); });

    connect(fetcher_, &ForecastFetcher::Fetched, this, [this](const QByteArray& answer) {
        ui_.cmdGetForecast->setEnabled(true);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        ReadingsLog* log = ReadingsLog::Current();
        QString error = QStringLiteral("no readings log is open");
        const bool kept = log
            && log->SaveForecast(
                { fetchingFor_, now.toString(Qt::ISODate).toStdString(), answer.toStdString() },
                &error);
        const std::optional<records::Venue> venue = CurrentVenue();
        if (!venue || venue->id != fetchingFor_)
            return; // another venue was chosen meanwhile: its own forecast stays in view
        TakeAnswer(answer, now);
        // The venue takes its time zone from the forecast when none was given.
        if (forecast_ && venue->timeZone.empty() && !forecast_->timeZone.empty() && log) {
            records::Venue zoned = *venue;
            zoned.timeZone = forecast_->timeZone;
            if (!records::CheckVenue(zoned) && log->UpdateVenue(zoned, nullptr))
                venues_[std::size_t(ui_.cboVenue->currentIndex())] = zoned;
        }
        ui_.lblStatus->setStyleSheet(kept ? QString() : QStringLiteral("color: #b71c1c"));
        ui_.lblStatus->setText(kept ? QString()
                                    : QStringLiteral("The forecast is shown but could not be kept "
                                                     "for later: %1")
                                          .arg(error));
    });
    connect(fetcher_, &ForecastFetcher::Failed, this, [this](const QString& message) {
        ui_.cmdGetForecast->setEnabled(true);
        ui_.lblStatus->setStyleSheet(QStringLiteral("color: #b71c1c"));
        ui_.lblStatus->setText(message);
    });
}

// ---- Venues ---------------------------------------------------------------------------------

void ForecastWeekScreen::ReloadVenues(std::optional<qint64> choose)
{
    ReadingsLog* log = ReadingsLog::Current();
    venues_ = log ? log->Venues() : std::vector<records::Venue> {};
    const QSignalBlocker quiet(ui_.cboVenue);
    ui_.cboVenue->clear();
    int chosen = 0;
    for (std::size_t i = 0; i < venues_.size(); ++i) {
        ui_.cboVenue->addItem(QString::fromStdString(venues_[i].name));
        if (choose && venues_[i].id == *choose)
            chosen = int(i);
    }
    ui_.cboVenue->setCurrentIndex(venues_.empty() ? -1 : chosen);
    ui_.cmdEditVenue->setEnabled(!venues_.empty());
    ui_.cmdDeleteVenue->setEnabled(!venues_.empty());
    ShowKeptForecast();
}

std::optional<records::Venue> ForecastWeekScreen::CurrentVenue() const
{
    const int index = ui_.cboVenue->currentIndex();
    if (index < 0 || std::size_t(index) >= venues_.size())
        return std::nullopt;
    return venues_[std::size_t(index)];
}

bool ForecastWeekScreen::ChooseVenue(const QString& name)
{
    const int index = ui_.cboVenue->findText(name, Qt::MatchFixedString);
    if (index < 0)
        return false;
    ui_.cboVenue->setCurrentIndex(index);
    return true;
}

bool ForecastWeekScreen::AddVenue(const records::Venue& venue)
{
    ReadingsLog* log = ReadingsLog::Current();
    QString error = QStringLiteral("No readings log is open.");
    const std::optional<qint64> id = log ? log->AddVenue(venue, &error) : std::nullopt;
    if (!id) {
        ShowMessage(error);
        return false;
    }
    ReloadVenues(*id);
    return true;
}

bool ForecastWeekScreen::UpdateVenue(const records::Venue& venue)
{
    ReadingsLog* log = ReadingsLog::Current();
    QString error = QStringLiteral("No readings log is open.");
    if (!log || !log->UpdateVenue(venue, &error)) {
        ShowMessage(error);
        return false;
    }
    ReloadVenues(venue.id);
    return true;
}

bool ForecastWeekScreen::DeleteVenue()
{
    const std::optional<records::Venue> venue = CurrentVenue();
    ReadingsLog* log = ReadingsLog::Current();
    QString error = QStringLiteral("No readings log is open.");
    if (!venue || !log || !log->DeleteVenue(venue->id, &error)) {
        if (venue)
            ShowMessage(error);
        return false;
    }
    ReloadVenues(std::nullopt);
    return true;
}

void ForecastWeekScreen::EditVenue(bool adding)
{
    std::optional<records::Venue> venue = adding ? records::Venue {} : CurrentVenue();
    if (!venue)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(
        adding ? QStringLiteral("Add a venue") : QStringLiteral("Edit the venue"));
    auto* form = new QFormLayout(&dialog);
    const auto box = [&](const QString& name, const QString& caption, const QString& text) {
        auto* edit = new QLineEdit(text);
        edit->setObjectName(name);
        form->addRow(caption, edit);
        return edit;
    };
    const auto number
        = [&](double value) { return adding ? QString() : QLocale::c().toString(value, 'g', 10); };
    QLineEdit* name = box(QStringLiteral("txtVenueName"), QStringLiteral("&Name"),
        QString::fromStdString(venue->name));
    QLineEdit* latitude = box(QStringLiteral("txtLatitude"),
        QStringLiteral("&Latitude (°, north +)"), number(venue->latitudeDeg));
    QLineEdit* longitude = box(QStringLiteral("txtLongitude"),
        QStringLiteral("L&ongitude (°, east +)"), number(venue->longitudeDeg));
    QLineEdit* elevation = box(QStringLiteral("txtElevation"), QStringLiteral("&Elevation (m)"),
        adding ? QStringLiteral("0") : number(venue->elevationM));
    QLineEdit* zone = box(QStringLiteral("txtTimeZone"),
        QStringLiteral("&Time zone (from the forecast)"), QString::fromStdString(venue->timeZone));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const std::pair<QLineEdit*, const char*> numbers[] = { { latitude, "The latitude" },
            { longitude, "The longitude" }, { elevation, "The elevation" } };
        for (const auto& [edit, what] : numbers) {
            if (!NumberIn(edit)) {
                ShowMessage(QStringLiteral("%1 must be a number, such as -33.87.")
                                .arg(QLatin1String(what)));
                edit->setFocus();
                return;
            }
        }
        records::Venue changed = *venue;
        changed.name = name->text().toStdString();
        changed.latitudeDeg = *NumberIn(latitude);
        changed.longitudeDeg = *NumberIn(longitude);
        changed.elevationM = *NumberIn(elevation);
        changed.timeZone = zone->text().trimmed().toStdString();
        if (adding ? AddVenue(changed) : UpdateVenue(changed))
            dialog.accept();
    });
    dialog.exec();
}

// ---- The forecast ---------------------------------------------------------------------------

void ForecastWeekScreen::GetForecast()
{
    const std::optional<records::Venue> venue = CurrentVenue();
    if (!venue) {
        ShowMessage(QStringLiteral("Add a venue first: the forecast is fetched for its latitude "
                                   "and longitude."));
        return;
    }
    if (fetcher_->Busy())
        return;
    fetchingFor_ = venue->id;
    ui_.lblStatus->setStyleSheet(QString());
    ui_.lblStatus->setText(
        QStringLiteral("Fetching the forecast for %1…").arg(QString::fromStdString(venue->name)));
    ui_.cmdGetForecast->setEnabled(false);
    if (!fetcher_->Fetch(venue->latitudeDeg, venue->longitudeDeg))
        ui_.cmdGetForecast->setEnabled(true);
}

void ForecastWeekScreen::ShowKeptForecast()
{
    forecast_.reset();
    days_.clear();
    plans_.clear();
    ui_.lblStatus->clear();
    const std::optional<records::Venue> venue = CurrentVenue();
    ReadingsLog* log = ReadingsLog::Current();
    const std::optional<records::SavedForecast> kept
        = venue && log ? log->ForecastOf(venue->id) : std::nullopt;
    if (kept) {
        TakeAnswer(QByteArray::fromStdString(kept->answer),
            QDateTime::fromString(QString::fromStdString(kept->fetchedUtc), Qt::ISODate));
        return;
    }
    fetched_ = QDateTime();
    ui_.lblForecast->setStyleSheet(QString());
    ui_.lblForecast->setText(venue ? QStringLiteral("No forecast kept for %1 yet: press Get the "
                                                    "forecast.")
                                         .arg(QString::fromStdString(venue->name))
                                   : QStringLiteral("Add a venue to plan its week."));
    WriteWeek();
}

bool ForecastWeekScreen::OpenForecastFile(const QString& path)
{
    const records::ForecastRead read = records::ReadForecastFile(path.toStdString());
    if (!read.forecast) {
        ShowMessage(QStringLiteral("%1 %2.").arg(path, QString::fromStdString(read.error)));
        return false;
    }
    forecast_ = read.forecast;
    fetched_ = QDateTime();
    ui_.lblForecast->setStyleSheet(QString());
    ui_.lblForecast->setText(QStringLiteral("Forecast from the file %1").arg(path));
    Replan();
    return true;
}

void ForecastWeekScreen::TakeAnswer(const QByteArray& answer, const QDateTime& fetched)
{
    const records::ForecastRead read = records::ReadForecastJson(
        std::string_view(answer.constData(), std::size_t(answer.size())));
    if (!read.forecast) {
        ui_.lblForecast->setText(QStringLiteral("The kept forecast cannot be read: %1")
                                     .arg(QString::fromStdString(read.error)));
        forecast_.reset();
        Replan();
        return;
    }
    forecast_ = read.forecast;
    fetched_ = fetched;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ui_.lblForecast->setText(ForecastAgeText(fetched, now));
    const bool stale = fetched.secsTo(now) > kStaleHours * 3600;
    ui_.lblForecast->setStyleSheet(
        stale ? QStringLiteral("color: #b71c1c; font-weight: bold") : QString());
    Replan();
}

QString ForecastWeekScreen::ForecastAgeText(const QDateTime& fetched, const QDateTime& now)
{
    const QDateTime local = fetched.toLocalTime();
    const QDate today = now.toLocalTime().date();
    QString when = QStringLiteral("Forecast of %1 ").arg(local.toString(QStringLiteral("HH:mm")));
    if (local.date() == today)
        when += QStringLiteral("today");
    else if (local.date() == today.addDays(-1))
        when += QStringLiteral("yesterday");
    else
        when += QLocale::c().toString(local.date(), QStringLiteral("ddd d MMM yyyy"));
    if (fetched.secsTo(now) > kStaleHours * 3600)
        when += QStringLiteral(" (more than %1 hours old: press Get the forecast for a newer one)")
                    .arg(kStaleHours);
    return when;
}

ForecastModel ForecastWeekScreen::Model() const
{
    return ui_.cboModel->currentIndex() == 1 ? ForecastModel::Station : ForecastModel::Airport;
}

void ForecastWeekScreen::SetSport(const QString& sport)
{
    const int index = ui_.cboSport->findText(sport);
    if (index >= 0)
        ui_.cboSport->setCurrentIndex(index);
}

void ForecastWeekScreen::SetSessionHours(int hours) { ui_.spnHours->setValue(hours); }

void ForecastWeekScreen::SetModel(ForecastModel model)
{
    ui_.cboModel->setCurrentIndex(model == ForecastModel::Station ? 1 : 0);
}

void ForecastWeekScreen::Replan()
{
    days_.clear();
    plans_.clear();
    if (forecast_) {
        days_ = ForecastDays(*forecast_);
        const std::string sport = ui_.cboSport->currentText().toStdString();
        for (const ForecastDay& day : days_)
            plans_.push_back(
                PlanForecastDay(*forecast_, day, sport, ui_.spnHours->value(), Model()));
    }
    WriteWeek();
}

void ForecastWeekScreen::WriteWeek()
{
    QTableWidget* grid = ui_.grdWeek;
    // One layout and one paint for the whole week, not one an hour.
    grid->setUpdatesEnabled(false);
    grid->setRowCount(int(days_.size()));
    const ForecastModel model = Model();
    for (std::size_t d = 0; d < days_.size(); ++d) {
        const DayPlan& plan = plans_[d].plan;
        const QString dayName = FromEngine(LongDateText(days_[d].date));
        auto* heading = new QTableWidgetItem(DayHeading(days_[d].date));
        heading->setData(Qt::AccessibleTextRole, dayName);
        grid->setVerticalHeaderItem(int(d), heading);
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const PlannedHour& hour = plan.hours[i];
            const bool inWindow = plan.window && i >= plan.window->first && i <= plan.window->last;
            auto* item = new QTableWidgetItem(CellText(hour, plans_[d].station[i], model));
            item->setTextAlignment(Qt::AlignCenter);
            QString spoken = dayName + QStringLiteral(", ") + FromEngine(HourName(i));
            if (hour.HasResult()) {
                item->setBackground(ColourOf(hour.level, hour.levels));
                item->setForeground(QColor(Qt::black));
                spoken += QStringLiteral(": level %1 of %2, WBGT %3 °C")
                              .arg(hour.level)
                              .arg(hour.levels)
                              .arg(Tenths(hour.wbgtC));
            } else {
                spoken += QStringLiteral(": no forecast");
            }
            if (inWindow) {
                QFont bold = item->font();
                bold.setBold(true);
                bold.setUnderline(true);
                item->setFont(bold);
                spoken += QStringLiteral(", in the safest window");
            }
            item->setData(Qt::AccessibleTextRole, spoken);
            item->setToolTip(spoken);
            grid->setItem(int(d), int(i), item);
        }
        QString window = plan.window ? FromEngine(WindowHoursText(*plan.window))
                + QStringLiteral(", level %1 of %2")
                      .arg(plan.window->maxLevel)
                      .arg(plan.window->levels)
                                     : FromEngine(NoWindowText(plan.sessionHours));
        if (!days_[d].missingHours.empty())
            window += QStringLiteral("\n") + FromEngine(MissingHoursText(days_[d]));
        auto* windowItem = new QTableWidgetItem(window);
        windowItem->setData(Qt::AccessibleTextRole,
            dayName + QStringLiteral(": ") + FromEngine(calc::PlanWindowText(plan)));
        grid->setItem(int(d), int(kPlanHours), windowItem);
    }
    if (!days_.empty() && grid->currentRow() < 0)
        grid->setCurrentCell(0, 0);
    grid->resizeColumnsToContents();
    grid->resizeRowsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setUpdatesEnabled(true);
    const bool any = !days_.empty();
    ui_.cmdOpenDay->setEnabled(any);
    ui_.cmdPdf->setEnabled(any);
    ui_.cmdCsv->setEnabled(any);
}

void ForecastWeekScreen::OpenDay(int index)
{
    if (index < 0 || std::size_t(index) >= days_.size())
        return;
    auto* plan = qobject_cast<DayPlanScreen*>(screens::Show(form::kDayPlan));
    if (!plan)
        return;
    const std::optional<records::Venue> venue = CurrentVenue();
    QString source = ui_.lblForecast->text();
    if (Model() == ForecastModel::Station)
        source += QStringLiteral("; the Day Plan plans with the airport data model");
    plan->ShowForecastDay(QString::fromStdString(DateText(days_[std::size_t(index)].date)),
        venue ? QString::fromStdString(venue->name) : QString(), ui_.cboSport->currentText(),
        ui_.spnHours->value(), days_[std::size_t(index)].cells, source);
}

QString ForecastWeekScreen::ForecastText() const { return ui_.lblForecast->text(); }

QString ForecastWeekScreen::StatusText() const { return ui_.lblStatus->text(); }

bool ForecastWeekScreen::SaveCsv(const QString& path)
{
    const std::string csv = records::ForecastWeekCsv(days_, plans_);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(csv.data(), qint64(csv.size()));
    return file.commit();
}

bool ForecastWeekScreen::SavePdf(const QString& path)
{
    if (days_.empty())
        return false;
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setResolution(300);
    pdf.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Forecast week"));
    pdf.setCreator(QStringLiteral("Pyrelle"));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    const QRect page = painter.viewport();
    const int width = page.width();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(46);
    painter.setFont(font);
    const std::optional<records::Venue> venue = CurrentVenue();
    const QString title
        = QStringLiteral("The week for %1: %2, sessions of %3 h, %4")
              .arg(venue ? QString::fromStdString(venue->name) : QStringLiteral("the forecast"),
                  ui_.cboSport->currentText())
              .arg(ui_.spnHours->value())
              .arg(ui_.cboModel->currentText());
    int y = 0;
    painter.drawText(QRect(0, y, width, 70), Qt::AlignLeft | Qt::AlignVCenter, title);
    y += 70;
    font.setPixelSize(34);
    painter.setFont(font);
    painter.drawText(
        QRect(0, y, width, 50), Qt::AlignLeft | Qt::AlignVCenter, ui_.lblForecast->text());
    y += 70;

    // The grid: a day a row, the hours, then the window.
    const int headingWidth = 230;
    const int windowWidth = 640;
    const int cell = (width - headingWidth - windowWidth) / int(kPlanHours);
    const int rowHeight = 170;
    font.setPixelSize(30);
    painter.setFont(font);
    for (std::size_t i = 0; i < kPlanHours; ++i)
        painter.drawText(QRect(headingWidth + int(i) * cell, y, cell, 50), Qt::AlignCenter,
            FromEngine(HourName(i)));
    painter.drawText(QRect(headingWidth + int(kPlanHours) * cell + 10, y, windowWidth, 50),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Safest window"));
    y += 55;
    const ForecastModel model = Model();
    for (std::size_t d = 0; d < days_.size(); ++d) {
        const DayPlan& plan = plans_[d].plan;
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, y, headingWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
            DayHeading(days_[d].date));
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const PlannedHour& hour = plan.hours[i];
            const QRect box(headingWidth + int(i) * cell, y, cell, rowHeight);
            if (hour.HasResult())
                painter.fillRect(box, ColourOf(hour.level, hour.levels));
            const bool inWindow = plan.window && i >= plan.window->first && i <= plan.window->last;
            painter.setPen(QPen(Qt::black, inWindow ? 8 : 1));
            painter.drawRect(box.adjusted(
                inWindow ? 4 : 0, inWindow ? 4 : 0, inWindow ? -4 : 0, inWindow ? -4 : 0));
            painter.drawText(box, Qt::AlignCenter, CellText(hour, plans_[d].station[i], model));
        }
        painter.setPen(Qt::black);
        QString window = FromEngine(calc::PlanWindowText(plan));
        if (!days_[d].missingHours.empty())
            window += QStringLiteral("; ") + FromEngine(MissingHoursText(days_[d]));
        painter.drawText(
            QRect(headingWidth + int(kPlanHours) * cell + 10, y, windowWidth - 10, rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, window);
        y += rowHeight;
    }
    y += 30;
    font.setPixelSize(28);
    painter.setFont(font);
    painter.drawText(QRect(0, y, width, page.height() - y), Qt::AlignLeft | Qt::TextWordWrap,
        QStringLiteral("Each hour: L and the sport's level, then the WBGT in °C")
            + (model == ForecastModel::Airport
                    ? QStringLiteral(" (st: the weather station model's WBGT beside it)")
                    : QString())
            + QStringLiteral(". Framed hours: each day's safest window. Colours repeat the level. "
                             "The figures are estimates from a forecast, not measurements and not "
                             "medical advice."));
    return painter.end();
}

} // namespace pyrelle
