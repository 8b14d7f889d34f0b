#include "screens/readings_log_screen.h"

#include "platform/heat_record.h"
#include "platform/rich_text_pane.h"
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
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace pyrelle {

namespace {
    const QString kAny = QStringLiteral("(any)");

    // A text cut short for a list, with an ellipsis; whole when short.
    QString Elided(const QString& text, int length)
    {
        return text.size() <= length ? text : text.left(length - 1) + QChar(0x2026);
    }

    QString ChosenOrAny(const QComboBox* list)
    {
        // The whole value is the item's data: the shown text may be cut short.
        return list->currentIndex() <= 0 ? QString() : list->currentData().toString();
    }

    void RefillKeepingChoice(QComboBox* list, const QStringList& values)
    {
        const QString chosen = ChosenOrAny(list);
        list->clear();
        list->addItem(kAny);
        for (const QString& value : values)
            list->addItem(Elided(value, LogTableModel::kListTextLength), value);
        const int index = chosen.isEmpty() ? 0 : list->findData(chosen);
        list->setCurrentIndex(index < 0 ? 0 : index);
    }

    QLabel* Caption(const QString& text, QWidget* buddy)
    {
        auto* label = new QLabel(text);
        label->setBuddy(buddy);
        return label;
    }

    // Enter in the note box saves the note and goes no further: the screen's default button
    // (Enter's target elsewhere) is not pressed.
    class EnterSaves : public QObject {
    public:
        EnterSaves(QObject* parent, std::function<void()> save)
            : QObject(parent)
            , save_(std::move(save))
        {
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress) {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    save_();
                    return true;
                }
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        std::function<void()> save_;
    };
} // namespace

void LogTableModel::Show(const ReadingsLog& log, const LogFilter& filter)
{
    beginResetModel();
    log_ = &log;
    filter_ = filter;
    rows_.clear();
    more_ = true;
    endResetModel();
    // The first page at once, so that a shown screen has rows to show.
    if (canFetchMore({}))
        fetchMore({});
}

void LogTableModel::Clear()
{
    beginResetModel();
    log_ = nullptr;
    rows_.clear();
    more_ = false;
    endResetModel();
}

bool LogTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && log_ != nullptr && more_;
}

void LogTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const qint64 before = rows_.isEmpty() ? 0 : rows_.last().id;
    const QList<ReadingEntry> page = log_->Page(filter_, before, kPageRows);
    more_ = page.size() == kPageRows;
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + page.size() - 1));
    for (const ReadingEntry& entry : page) {
        Row row;
        row.id = entry.id;
        row.day = entry.time.date();
        row.time = entry.time.toString(QStringLiteral("HH:mm"));
        row.venue = entry.venue;
        row.sport = entry.sport;
        row.screen = entry.screen;
        row.wbgt = entry.wbgt;
        row.level = entry.level;
        row.note = entry.note;
        rows_.append(row);
    }
    endInsertRows();
}

int LogTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int LogTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Id + 1;
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kHeadings[]
        = { "Day", "Time", "Venue", "Sport", "Calculator", "WBGT °C", "Level", "Note", "Id" };
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > Id)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kHeadings[section]);
}

qint64 LogTableModel::IdAt(int row) const
{
    return row >= 0 && row < rows_.size() ? rows_[row].id : 0;
}

QDate LogTableModel::DayAt(int row) const
{
    return row >= 0 && row < rows_.size() ? rows_[row].day : QDate();
}

int LogTableModel::RowOf(qint64 id) const
{
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_[row].id == id)
            return row;
    }
    return -1;
}

QVariant LogTableModel::data(const QModelIndex& item, int role) const
{
    if (!item.isValid() || item.row() >= rows_.size())
        return {};
    const Row& entry = rows_[item.row()];
    const int row = item.row();
    if (item.column() == Day) {
        const bool firstOfDay = row == 0 || DayAt(row - 1) != DayAt(row);
        if (role == Qt::DisplayRole)
            return firstOfDay ? QLocale::c().toString(entry.day, QStringLiteral("ddd d MMM yyyy"))
                              : QString();
        if (role == Qt::AccessibleTextRole)
            return entry.day.toString(Qt::ISODate);
        if (role == Qt::FontRole && firstOfDay) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    QString text;
    switch (item.column()) {
    case Time:
        text = entry.time;
        break;
    case Venue:
        text = entry.venue;
        break;
    case Sport:
        text = entry.sport;
        break;
    case Calculator:
        text = entry.screen;
        break;
    case Wbgt:
        text = entry.wbgt;
        break;
    case Level:
        text = entry.level;
        break;
    case Note:
        text = entry.note;
        break;
    case Id:
        return entry.id;
    default:
        return {};
    }
    // Cut short in the list (a megabyte of venue would make every row that wide); the entry's
    // details and note box show it whole.
    if (role == Qt::ToolTipRole)
        return text.size() > kListTextLength ? Elided(text, 1000) : QVariant();
    return Elided(text, kListTextLength);
}

ReadingsLogScreen::ReadingsLogScreen()
    : Screen(form::kReadingsLog)
{
    SetUpWindow(WindowSpec(QStringLiteral("Readings Log"), 13500, 9000)
                    .Sizable()
                    .MinimizeButton()
                    .MaximizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 9.75, false }));
    CreateControls();
    DescribeControls();
    LayOutControls();
    SetUpEntriesTable();
    ShowLog();
    ConnectControls();
    ShowSelected();
}

void ReadingsLogScreen::CreateControls()
{
    // Every button and filter has a mnemonic (Alt and the underlined letter), each letter once.
    ui_.chkFrom = new QCheckBox(QStringLiteral("&From"));
    ui_.dtpFrom = new QDateEdit(QDate::currentDate());
    ui_.chkTo = new QCheckBox(QStringLiteral("&To"));
    ui_.dtpTo = new QDateEdit(QDate::currentDate());
    for (QDateEdit* date : { ui_.dtpFrom, ui_.dtpTo }) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    ui_.cboVenue = new QComboBox;
    ui_.cboSport = new QComboBox;
    ui_.cboLevel = new QComboBox;
    ui_.cmdClearFilter = new QPushButton(QStringLiteral("Show &All"));
    ui_.grdEntries = new QTableView;
    ui_.txtDetails = new RichTextPane;
    ui_.txtNote = new QLineEdit;
    ui_.cmdSaveNote = new QPushButton(QStringLiteral("&Save Note"));
    ui_.cmdDelete = new QPushButton(QStringLiteral("&Delete Entry..."));
    ui_.cmdExportCsv = new QPushButton(QStringLiteral("E&xport CSV..."));
    ui_.cmdPrintDay = new QPushButton(QStringLiteral("Day's Heat &Record (PDF)..."));
    ui_.txtVenue = new QLineEdit;
    ui_.txtRecorder = new QLineEdit;
    ui_.chkLogging = new QCheckBox(QStringLiteral("&Keep a log of every calculation"));
    ui_.lblLogFile = new QLabel;
    ui_.cmdBack = new QPushButton(QStringLiteral("&Back to Directory"));
}

void ReadingsLogScreen::DescribeControls()
{
    const std::pair<QWidget*, const char*> names[]
        = { { ui_.chkFrom, "chkFrom" }, { ui_.dtpFrom, "dtpFrom" }, { ui_.chkTo, "chkTo" },
              { ui_.dtpTo, "dtpTo" }, { ui_.cboVenue, "cboVenue" }, { ui_.cboSport, "cboSport" },
              { ui_.cboLevel, "cboLevel" }, { ui_.cmdClearFilter, "cmdClearFilter" },
              { ui_.grdEntries, "grdEntries" }, { ui_.txtDetails, "txtDetails" },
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
    // The details are a read-only text, read by line and word like the guidance panes; the log
    // file's label is read as it shows, path and all.
    ui_.txtDetails->setAccessibleName(QStringLiteral("Entry details"));
    ui_.txtNote->setAccessibleName(QStringLiteral("Note"));
    ui_.txtNote->setPlaceholderText(
        QStringLiteral("A note for the chosen entry, e.g. moved indoors at 3 pm"));
    ui_.txtVenue->setAccessibleName(QStringLiteral("Venue"));
    ui_.txtRecorder->setAccessibleName(QStringLiteral("Recorder"));
    ui_.txtDetails->setFixedHeight(
        ui_.txtDetails->fontMetrics().lineSpacing() * 4 + 2 * ui_.txtDetails->frameWidth() + 8);
    ui_.lblLogFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ReadingsLogScreen::LayOutControls()
{
    auto* filters = new QHBoxLayout;
    filters->addWidget(ui_.chkFrom);
    filters->addWidget(ui_.dtpFrom);
    filters->addWidget(ui_.chkTo);
    filters->addWidget(ui_.dtpTo);
    filters->addWidget(Caption(QStringLiteral("&Venue"), ui_.cboVenue));
    filters->addWidget(ui_.cboVenue, 1);
    filters->addWidget(Caption(QStringLiteral("S&port"), ui_.cboSport));
    filters->addWidget(ui_.cboSport, 1);
    filters->addWidget(Caption(QStringLiteral("&Level"), ui_.cboLevel));
    filters->addWidget(ui_.cboLevel);
    filters->addWidget(ui_.cmdClearFilter);

    auto* entry = new QHBoxLayout;
    entry->addWidget(Caption(QStringLiteral("&Note"), ui_.txtNote));
    entry->addWidget(ui_.txtNote, 1);
    entry->addWidget(ui_.cmdSaveNote);
    entry->addWidget(ui_.cmdDelete);

    auto* exports = new QHBoxLayout;
    exports->addWidget(ui_.cmdExportCsv);
    exports->addWidget(ui_.cmdPrintDay);
    exports->addStretch(1);
    exports->addWidget(ui_.cmdBack);

    auto* settings = new QGridLayout;
    settings->addWidget(Caption(QStringLiteral("V&enue"), ui_.txtVenue), 0, 0);
    settings->addWidget(ui_.txtVenue, 0, 1);
    settings->addWidget(Caption(QStringLiteral("Re&corder"), ui_.txtRecorder), 0, 2);
    settings->addWidget(ui_.txtRecorder, 0, 3);
    settings->addWidget(ui_.chkLogging, 0, 4);
    settings->addWidget(ui_.lblLogFile, 1, 0, 1, 5);

    // In a scroll area: on a screen narrower than the rows of controls the window still fits,
    // and scrolls.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the controls, not to their frame
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    layout->addLayout(filters);
    layout->addWidget(ui_.grdEntries, 1);
    layout->addWidget(ui_.txtDetails);
    layout->addLayout(entry);
    layout->addLayout(exports);
    layout->addLayout(settings);
    // Wide enough for its rows of controls; showEvent then keeps it within the screen.
    const int wanted
        = content->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width();
    if (wanted > width())
        resize(wanted, height());
}

void ReadingsLogScreen::SetUpEntriesTable()
{
    ui_.grdEntries->setModel(&model_);
    ui_.grdEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_.grdEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    ui_.grdEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_.grdEntries->verticalHeader()->hide();
    // The arrow keys move through the entries; Tab goes on to the note and the buttons.
    ui_.grdEntries->setTabKeyNavigation(false);

    // A megabyte of venue or note must not widen the window: the lists are cut short and the
    // details wrap within the width the window has.
    for (QComboBox* list : { ui_.cboVenue, ui_.cboSport, ui_.cboLevel }) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(10);
    }
    ui_.txtDetails->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ui_.lblLogFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

// The log's settings and entries, where there is a log; the columns either way.
void ReadingsLogScreen::ShowLog()
{
    ReadingsLog* log = ReadingsLog::Current();
    log_ = log;
    if (log != nullptr) {
        listener_ = log->AddChangeListener([this] { Refresh(); });
        ui_.txtVenue->setText(log->Venue());
        ui_.txtRecorder->setText(log->Recorder());
        ui_.chkLogging->setChecked(log->LoggingOn());
        ui_.lblLogFile->setText(
            QStringLiteral("Log file: %1%2")
                .arg(QDir::toNativeSeparators(log->Path()),
                    log->IsOpen() ? QString() : QStringLiteral(" (not available)")));
        FillFilterLists();
        model_.Show(*log, Filter());
    } else {
        ui_.lblLogFile->setText(QStringLiteral("Log file: none"));
    }
    ArrangeColumns();
}

void ReadingsLogScreen::ConnectControls()
{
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
    ui_.txtNote->installEventFilter(new EnterSaves(ui_.txtNote, [this] { SaveNote(); }));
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
}

ReadingsLogScreen::~ReadingsLogScreen()
{
    // The log may have gone first (a test's, or the program's at its end).
    if (log_ != nullptr && ReadingsLog::Current() == log_)
        log_->RemoveChangeListener(listener_);
}

void ReadingsLogScreen::showEvent(QShowEvent* event)
{
    // Never wider or taller than the screen it opens on, whatever the log holds.
    if (const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen()) {
        // Less the window frame, where the window system has told it.
        const QSize room = where->availableGeometry().size() - (frameGeometry().size() - size());
        if (width() > room.width() || height() > room.height())
            resize(std::min(width(), room.width()), std::min(height(), room.height()));
    }
    Screen::showEvent(event);
}

void ReadingsLogScreen::Refresh()
{
    const std::optional<qint64> chosen = SelectedId();
    FillFilterLists();
    ApplyFilter();
    if (!chosen)
        return;
    const int row = model_.RowOf(*chosen);
    if (row >= 0)
        SelectRow(row);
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
    for (int column : { LogTableModel::Time, LogTableModel::Wbgt })
        ui_.grdEntries->setColumnWidth(column, 70);
    // Room for the longest level line the banner gives.
    ui_.grdEntries->setColumnWidth(LogTableModel::Level,
        ui_.grdEntries->fontMetrics().horizontalAdvance(QStringLiteral("Level 5 of 5: Very High"))
            + 16);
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
        ui_.txtDetails->SetText(QStringLiteral("Choose an entry to see its readings."));
        ui_.txtNote->clear();
        return;
    }
    // Read here whole, up to a length a label can lay out at once.
    constexpr int kDetailLength = 4000;
    QStringList results;
    for (const LoggedValue& value : entry->results)
        results << value.name + QLatin1Char(' ') + value.text.trimmed();
    // One paragraph each for the when and where, the level, the readings and the results, so
    // that a screen reader reads them a line at a time.
    QStringList details;
    details << QStringLiteral("%1, %2 at %3 by %4.")
                   .arg(entry->time.toString(Qt::ISODate), Elided(entry->screen, kDetailLength),
                       entry->venue.isEmpty() ? QStringLiteral("-")
                                              : Elided(entry->venue, kDetailLength),
                       entry->recorder.isEmpty() ? QStringLiteral("-")
                                                 : Elided(entry->recorder, kDetailLength));
    if (!entry->level.isEmpty())
        details << entry->level;
    details << QStringLiteral("Readings: %1.").arg(ReadingsText(*entry))
            << QStringLiteral("Results: %1.").arg(results.join(QStringLiteral(", ")));
    ui_.txtDetails->SetText(details.join(QLatin1Char('\n')));
    ui_.txtNote->setText(entry->note);
}

void ReadingsLogScreen::SaveNote()
{
    ReadingsLog* log = ReadingsLog::Current();
    const std::optional<qint64> id = SelectedId();
    if (log == nullptr || !id)
        return;
    // The log tells the screen of the change, and the screen reads it back (Refresh).
    if (!log->SetNote(*id, ui_.txtNote->text().trimmed()))
        ShowMessage(QStringLiteral("The note could not be saved."));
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
    // No is the default: Enter or Escape at the question keeps the entry.
    const bool yes = question_ ? question_(question)
                               : QMessageBox::question(this, ProgramTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    if (!yes)
        return;
    if (!log->Delete(*id))
        ShowMessage(QStringLiteral("The entry could not be deleted."));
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
    else if (!error.isEmpty())
        ShowMessage(QStringLiteral("The readings were exported to %1, but %2")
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
