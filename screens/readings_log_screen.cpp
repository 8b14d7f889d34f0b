#include "screens/readings_log_screen.h"

#include "platform/heat_record.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/support/form_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace pyrelle {

namespace {
    const QString kAny = QStringLiteral("(any)");

    QString ChosenOrAny(const QComboBox* list)
    {
        const QString text = list->currentText();
        return text == kAny ? QString() : text;
    }

    void RefillKeepingChoice(QComboBox* list, const QStringList& values)
    {
        const QString chosen = list->currentText();
        list->clear();
        list->addItem(kAny);
        list->addItems(values);
        const int index = list->findText(chosen);
        list->setCurrentIndex(index < 0 ? 0 : index);
    }

    QLabel* Caption(const QString& text, QWidget* buddy)
    {
        auto* label = new QLabel(text);
        label->setBuddy(buddy);
        return label;
    }
} // namespace

void LogTableModel::Show(const ReadingsLog& log, const LogFilter& filter)
{
    QSqlQuery query(log.Database());
    query.prepare(QStringLiteral("SELECT day, substr(time, 12, 5), venue, sport, screen, wbgt, "
                                 "level, note, id FROM entries%1 ORDER BY id DESC")
                      .arg(filter.WhereClause()));
    for (const QVariant& value : filter.Values())
        query.addBindValue(value);
    query.exec();
    setQuery(std::move(query));
    static const char* const kHeadings[]
        = { "Day", "Time", "Venue", "Sport", "Calculator", "WBGT °C", "Level", "Note", "Id" };
    for (int column = 0; column <= Id; ++column)
        setHeaderData(column, Qt::Horizontal, QString::fromUtf8(kHeadings[column]));
}

qint64 LogTableModel::IdAt(int row) const
{
    return QSqlQueryModel::data(index(row, Id)).toLongLong();
}

QDate LogTableModel::DayAt(int row) const
{
    return QDate::fromString(QSqlQueryModel::data(index(row, Day)).toString(), Qt::ISODate);
}

QVariant LogTableModel::data(const QModelIndex& item, int role) const
{
    if (item.column() != Day)
        return QSqlQueryModel::data(item, role);
    const int row = item.row();
    const bool firstOfDay = row == 0 || DayAt(row - 1) != DayAt(row);
    if (role == Qt::DisplayRole)
        return firstOfDay ? QLocale::c().toString(DayAt(row), QStringLiteral("ddd d MMM yyyy"))
                          : QString();
    if (role == Qt::AccessibleTextRole)
        return DayAt(row).toString(Qt::ISODate);
    if (role == Qt::FontRole && firstOfDay) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return QSqlQueryModel::data(item, role);
}

ReadingsLogScreen::ReadingsLogScreen()
    : Screen(form::kReadingsLog)
{
    SetUpWindow(WindowSpec(QStringLiteral("Readings Log"), 13500, 9000)
                    .Sizable()
                    .MinimizeButton()
                    .MaximizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 9.75, false }));

    ui_.chkFrom = new QCheckBox(QStringLiteral("From"));
    ui_.dtpFrom = new QDateEdit(QDate::currentDate());
    ui_.chkTo = new QCheckBox(QStringLiteral("To"));
    ui_.dtpTo = new QDateEdit(QDate::currentDate());
    for (QDateEdit* date : { ui_.dtpFrom, ui_.dtpTo }) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    ui_.cboVenue = new QComboBox;
    ui_.cboSport = new QComboBox;
    ui_.cboLevel = new QComboBox;
    ui_.cmdClearFilter = new QPushButton(QStringLiteral("Show All"));
    ui_.grdEntries = new QTableView;
    ui_.lblDetails = new QLabel;
    ui_.txtNote = new QLineEdit;
    ui_.cmdSaveNote = new QPushButton(QStringLiteral("Save Note"));
    ui_.cmdDelete = new QPushButton(QStringLiteral("Delete Entry..."));
    ui_.cmdExportCsv = new QPushButton(QStringLiteral("Export CSV..."));
    ui_.cmdPrintDay = new QPushButton(QStringLiteral("Day's Heat Record (PDF)..."));
    ui_.txtVenue = new QLineEdit;
    ui_.txtRecorder = new QLineEdit;
    ui_.chkLogging = new QCheckBox(QStringLiteral("Keep a log of every calculation"));
    ui_.lblLogFile = new QLabel;
    ui_.cmdBack = new QPushButton(QStringLiteral("Back to Directory"));

    const std::pair<QWidget*, const char*> names[]
        = { { ui_.chkFrom, "chkFrom" }, { ui_.dtpFrom, "dtpFrom" }, { ui_.chkTo, "chkTo" },
              { ui_.dtpTo, "dtpTo" }, { ui_.cboVenue, "cboVenue" }, { ui_.cboSport, "cboSport" },
              { ui_.cboLevel, "cboLevel" }, { ui_.cmdClearFilter, "cmdClearFilter" },
              { ui_.grdEntries, "grdEntries" }, { ui_.lblDetails, "lblDetails" },
              { ui_.txtNote, "txtNote" }, { ui_.cmdSaveNote, "cmdSaveNote" },
              { ui_.cmdDelete, "cmdDelete" }, { ui_.cmdExportCsv, "cmdExportCsv" },
              { ui_.cmdPrintDay, "cmdPrintDay" }, { ui_.txtVenue, "txtVenue" },
              { ui_.txtRecorder, "txtRecorder" }, { ui_.chkLogging, "chkLogging" },
              { ui_.lblLogFile, "lblLogFile" }, { ui_.cmdBack, "cmdBack" } };
    for (const auto& [control, name] : names)
        control->setObjectName(QString::fromLatin1(name));
    ui_.grdEntries->setAccessibleName(QStringLiteral("Log entries"));
    ui_.dtpFrom->setAccessibleName(QStringLiteral("From date"));
    ui_.dtpTo->setAccessibleName(QStringLiteral("To date"));
    ui_.lblLogFile->setAccessibleName(QStringLiteral("Log file"));
    ui_.lblDetails->setAccessibleName(QStringLiteral("Entry details"));
    ui_.txtNote->setAccessibleName(QStringLiteral("Note"));
    ui_.txtNote->setPlaceholderText(
        QStringLiteral("A note for the chosen entry, e.g. moved indoors at 3 pm"));
    ui_.txtVenue->setAccessibleName(QStringLiteral("Venue"));
    ui_.txtRecorder->setAccessibleName(QStringLiteral("Recorder"));
    ui_.lblDetails->setWordWrap(true);
    ui_.lblDetails->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui_.lblLogFile->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* filters = new QHBoxLayout;
    filters->addWidget(ui_.chkFrom);
    filters->addWidget(ui_.dtpFrom);
    filters->addWidget(ui_.chkTo);
    filters->addWidget(ui_.dtpTo);
    filters->addWidget(Caption(QStringLiteral("Venue"), ui_.cboVenue));
    filters->addWidget(ui_.cboVenue, 1);
    filters->addWidget(Caption(QStringLiteral("Sport"), ui_.cboSport));
    filters->addWidget(ui_.cboSport, 1);
    filters->addWidget(Caption(QStringLiteral("Level"), ui_.cboLevel));
    filters->addWidget(ui_.cboLevel);
    filters->addWidget(ui_.cmdClearFilter);

    auto* entry = new QHBoxLayout;
    entry->addWidget(Caption(QStringLiteral("Note"), ui_.txtNote));
    entry->addWidget(ui_.txtNote, 1);
    entry->addWidget(ui_.cmdSaveNote);
    entry->addWidget(ui_.cmdDelete);

    auto* exports = new QHBoxLayout;
    exports->addWidget(ui_.cmdExportCsv);
    exports->addWidget(ui_.cmdPrintDay);
    exports->addStretch(1);
    exports->addWidget(ui_.cmdBack);

    auto* settings = new QGridLayout;
    settings->addWidget(Caption(QStringLiteral("Venue"), ui_.txtVenue), 0, 0);
    settings->addWidget(ui_.txtVenue, 0, 1);
    settings->addWidget(Caption(QStringLiteral("Recorder"), ui_.txtRecorder), 0, 2);
    settings->addWidget(ui_.txtRecorder, 0, 3);
    settings->addWidget(ui_.chkLogging, 0, 4);
    settings->addWidget(ui_.lblLogFile, 1, 0, 1, 5);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(ui_.grdEntries, 1);
    layout->addWidget(ui_.lblDetails);
    layout->addLayout(entry);
    layout->addLayout(exports);
    layout->addLayout(settings);

    ui_.grdEntries->setModel(&model_);
    ui_.grdEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_.grdEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    ui_.grdEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_.grdEntries->verticalHeader()->hide();

    ReadingsLog* log = ReadingsLog::Current();
    if (log != nullptr) {
        ui_.txtVenue->setText(log->Venue());
        ui_.txtRecorder->setText(log->Recorder());
        ui_.chkLogging->setChecked(log->LoggingOn());
        ui_.lblLogFile->setText(
            QStringLiteral("Log file: %1%2")
                .arg(QDir::toNativeSeparators(log->Path()),
                    log->IsOpen() ? QString() : QStringLiteral(" (not available)")));
        FillFilterLists();
        model_.Show(*log, Filter());
    }
    ArrangeColumns();

    for (QCheckBox* box : { ui_.chkFrom, ui_.chkTo })
        connect(box, &QCheckBox::toggled, this, [this] { ApplyFilter(); });
    for (QDateEdit* date : { ui_.dtpFrom, ui_.dtpTo })
        connect(date, &QDateEdit::dateChanged, this, [this] { ApplyFilter(); });
    for (QComboBox* list : { ui_.cboVenue, ui_.cboSport, ui_.cboLevel })
        connect(list, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    connect(ui_.cmdClearFilter, &QPushButton::clicked, this, [this] { ClearFilter(); });
    connect(ui_.grdEntries->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this] { ShowSelected(); });
    connect(ui_.cmdSaveNote, &QPushButton::clicked, this, [this] { SaveNote(); });
    connect(ui_.txtNote, &QLineEdit::returnPressed, this, [this] { SaveNote(); });
    connect(ui_.cmdDelete, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(ui_.cmdExportCsv, &QPushButton::clicked, this, [this] { ExportCsv(); });
    connect(ui_.cmdPrintDay, &QPushButton::clicked, this, [this] { PrintDay(); });
    for (QLineEdit* box : { ui_.txtVenue, ui_.txtRecorder })
        connect(box, &QLineEdit::editingFinished, this, [this] { SaveSettings(); });
    connect(ui_.chkLogging, &QCheckBox::toggled, this, [this] { SaveSettings(); });
    connect(ui_.cmdBack, &QPushButton::clicked, this, [this] {
        screens::Show(form::kDirectory);
        screens::Close(FormName());
    });
    ShowSelected();
}

void ReadingsLogScreen::ArrangeColumns()
{
    // A log that could not be opened gives the model no columns: there is nothing to arrange.
    // Once arranged, the widths are the user's.
    if (columnsArranged_ || model_.columnCount() <= LogTableModel::Id)
        return;
    columnsArranged_ = true;
    ui_.grdEntries->setColumnHidden(LogTableModel::Id, true);
    // The note takes what the other columns leave, so no column hides beyond the right edge.
    QHeaderView* header = ui_.grdEntries->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(LogTableModel::Note, QHeaderView::Stretch);
    ui_.grdEntries->setColumnWidth(LogTableModel::Day, 130);
    for (int column : { LogTableModel::Time, LogTableModel::Wbgt, LogTableModel::Level })
        ui_.grdEntries->setColumnWidth(column, 70);
    ui_.grdEntries->setColumnWidth(LogTableModel::Calculator, 220);
}

void ReadingsLogScreen::SetQuestion(Question question) { question_ = std::move(question); }

void ReadingsLogScreen::SetFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

LogFilter ReadingsLogScreen::Filter() const
{
    LogFilter filter;
    if (ui_.chkFrom->isChecked())
        filter.from = ui_.dtpFrom->date();
    if (ui_.chkTo->isChecked())
        filter.to = ui_.dtpTo->date();
    filter.venue = ChosenOrAny(ui_.cboVenue);
    filter.sport = ChosenOrAny(ui_.cboSport);
    filter.level = ChosenOrAny(ui_.cboLevel);
    return filter;
}

void ReadingsLogScreen::FillFilterLists()
{
    const ReadingsLog* log = ReadingsLog::Current();
    if (log == nullptr)
        return;
    const QSignalBlocker venue(ui_.cboVenue);
    const QSignalBlocker sport(ui_.cboSport);
    const QSignalBlocker level(ui_.cboLevel);
    RefillKeepingChoice(ui_.cboVenue, log->Distinct(QStringLiteral("venue")));
    RefillKeepingChoice(ui_.cboSport, log->Distinct(QStringLiteral("sport")));
    RefillKeepingChoice(ui_.cboLevel, log->Distinct(QStringLiteral("level")));
}

void ReadingsLogScreen::ApplyFilter()
{
    if (const ReadingsLog* log = ReadingsLog::Current())
        model_.Show(*log, Filter());
    ArrangeColumns();
    ShowSelected();
}

void ReadingsLogScreen::ClearFilter()
{
    {
        const QSignalBlocker from(ui_.chkFrom);
        const QSignalBlocker to(ui_.chkTo);
        const QSignalBlocker venue(ui_.cboVenue);
        const QSignalBlocker sport(ui_.cboSport);
        const QSignalBlocker level(ui_.cboLevel);
        ui_.chkFrom->setChecked(false);
        ui_.chkTo->setChecked(false);
        for (QComboBox* list : { ui_.cboVenue, ui_.cboSport, ui_.cboLevel })
            list->setCurrentIndex(0);
    }
    ApplyFilter();
}

void ReadingsLogScreen::SelectRow(int row)
{
    ui_.grdEntries->selectRow(row);
    ui_.grdEntries->setCurrentIndex(model_.index(row, LogTableModel::Time));
    ShowSelected();
}

std::optional<qint64> ReadingsLogScreen::SelectedId() const
{
    const QModelIndex current = ui_.grdEntries->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return model_.IdAt(current.row());
}

void ReadingsLogScreen::ShowSelected()
{
    const std::optional<qint64> id = SelectedId();
    const ReadingsLog* log = ReadingsLog::Current();
    const std::optional<ReadingEntry> entry
        = id && log != nullptr ? log->Entry(*id) : std::optional<ReadingEntry>();
    for (QWidget* control :
        std::initializer_list<QWidget*> { ui_.txtNote, ui_.cmdSaveNote, ui_.cmdDelete })
        control->setEnabled(entry.has_value());
    if (!entry) {
        ui_.lblDetails->setText(QStringLiteral("Choose an entry to see its readings."));
        ui_.txtNote->clear();
        return;
    }
    QStringList results;
    for (const LoggedValue& value : entry->results)
        results << value.name + QLatin1Char(' ') + value.text.trimmed();
    ui_.lblDetails->setText(
        QStringLiteral("%1, %2 by %3. Readings: %4. Results: %5.")
            .arg(entry->time.toString(Qt::ISODate), entry->screen,
                entry->recorder.isEmpty() ? QStringLiteral("-") : entry->recorder,
                ReadingsText(*entry), results.join(QStringLiteral(", "))));
    ui_.txtNote->setText(entry->note);
}

void ReadingsLogScreen::SaveNote()
{
    ReadingsLog* log = ReadingsLog::Current();
    const std::optional<qint64> id = SelectedId();
    if (log == nullptr || !id)
        return;
    const int row = ui_.grdEntries->currentIndex().row();
    if (!log->SetNote(*id, ui_.txtNote->text().trimmed())) {
        ShowMessage(QStringLiteral("The note could not be saved."));
        return;
    }
    ApplyFilter();
    SelectRow(row);
}

void ReadingsLogScreen::DeleteSelected()
{
    ReadingsLog* log = ReadingsLog::Current();
    const std::optional<qint64> id = SelectedId();
    if (log == nullptr || !id)
        return;
    const std::optional<ReadingEntry> entry = log->Entry(*id);
    if (!entry)
        return;
    const QString question
        = QStringLiteral("Delete the entry of %1 (%2, WBGT %3)? It cannot be brought back.")
              .arg(entry->time.toString(QStringLiteral("yyyy-MM-dd HH:mm")), entry->screen,
                  entry->wbgt.isEmpty() ? QStringLiteral("-") : entry->wbgt);
    const bool yes = question_
        ? question_(question)
        : QMessageBox::question(this, ProgramTitle(), question) == QMessageBox::Yes;
    if (!yes)
        return;
    if (!log->Delete(*id))
        ShowMessage(QStringLiteral("The entry could not be deleted."));
    FillFilterLists();
    ApplyFilter();
}

QString ReadingsLogScreen::ChooseFile(const QString& suggested)
{
    if (fileChooser_)
        return fileChooser_(suggested);
    return QFileDialog::getSaveFileName(this, ProgramTitle(), QDir::home().filePath(suggested));
}

void ReadingsLogScreen::ExportCsv()
{
    const ReadingsLog* log = ReadingsLog::Current();
    if (log == nullptr)
        return;
    const QString path = ChooseFile(QStringLiteral("readings.csv"));
    if (path.isEmpty())
        return;
    QString error;
    if (!log->ExportCsv(path, Filter(), &error))
        ShowMessage(QStringLiteral("The readings could not be exported to %1: %2")
                        .arg(QDir::toNativeSeparators(path), error));
}

void ReadingsLogScreen::PrintDay()
{
    const ReadingsLog* log = ReadingsLog::Current();
    if (log == nullptr)
        return;
    // The day of the chosen entry, or else of the newest entry shown.
    const QModelIndex current = ui_.grdEntries->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    if (model_.rowCount() == 0) {
        ShowMessage(QStringLiteral("There are no readings to print."));
        return;
    }
    const QDate day = model_.DayAt(row);
    LogFilter filter = Filter();
    filter.from = day;
    filter.to = day;
    const QString path
        = ChooseFile(QStringLiteral("heat-record-%1.pdf").arg(day.toString(Qt::ISODate)));
    if (path.isEmpty())
        return;
    QString error;
    if (!WriteHeatRecord(path, day, log->Entries(filter), &error))
        ShowMessage(QStringLiteral("The heat record could not be written to %1: %2")
                        .arg(QDir::toNativeSeparators(path), error));
}

void ReadingsLogScreen::SaveSettings()
{
    ReadingsLog* log = ReadingsLog::Current();
    if (log == nullptr)
        return;
    log->SetVenue(ui_.txtVenue->text());
    log->SetRecorder(ui_.txtRecorder->text());
    log->SetLoggingOn(ui_.chkLogging->isChecked());
}

} // namespace pyrelle
