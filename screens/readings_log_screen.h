#pragma once

// The Readings Log screen: the log's entries newest first, grouped by day, narrowed by dates,
// venue, sport and level; a note per entry, delete after a confirmation, the filtered entries to
// CSV, a day's heat record to PDF, and the log's settings (venue, recorder, logging on or off).
//
// The table reads the log through a query model that fetches rows as they are scrolled to, so
// a log of any size opens at once. Questions and file choices go through replaceable functions,
// so tests answer them without a window.

#include "platform/readings_log.h"
#include "platform/screen.h"

#include <QDate>
#include <QSqlQueryModel>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace pyrelle {

// The entries as the table shows them. Column 0 holds the day only on the first entry of each day,
// in bold: the days read as headings of their groups.
class LogTableModel : public QSqlQueryModel {
    Q_OBJECT

public:
    enum Column { Day, Time, Venue, Sport, Calculator, Wbgt, Level, Note, Id };

    using QSqlQueryModel::QSqlQueryModel;
    // Runs the filtered query on `log`; the rows arrive as they are needed.
    void Show(const ReadingsLog& log, const LogFilter& filter);
    qint64 IdAt(int row) const;
    QDate DayAt(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

class ReadingsLogScreen : public Screen {
    Q_OBJECT

public:
    ReadingsLogScreen();

    using Question = std::function<bool(const QString& text)>;
    // Suggests a file name; returns the chosen path, or "" when the user cancels.
    using FileChooser = std::function<QString(const QString& suggested)>;
    void SetQuestion(Question question);
    void SetFileChooser(FileChooser chooser);

    LogTableModel& Model() { return model_; }
    LogFilter Filter() const;

    // What the buttons do, for the selected row where they need one.
    void ApplyFilter();
    void SelectRow(int row);
    void SaveNote();
    void DeleteSelected();
    void ExportCsv();
    void PrintDay();

private:
    struct Controls {
        QCheckBox* chkFrom = nullptr;
        QDateEdit* dtpFrom = nullptr;
        QCheckBox* chkTo = nullptr;
        QDateEdit* dtpTo = nullptr;
        QComboBox* cboVenue = nullptr;
        QComboBox* cboSport = nullptr;
        QComboBox* cboLevel = nullptr;
        QPushButton* cmdClearFilter = nullptr;
        QTableView* grdEntries = nullptr;
        QLabel* lblDetails = nullptr;
        QLineEdit* txtNote = nullptr;
        QPushButton* cmdSaveNote = nullptr;
        QPushButton* cmdDelete = nullptr;
        QPushButton* cmdExportCsv = nullptr;
        QPushButton* cmdPrintDay = nullptr;
        QLineEdit* txtVenue = nullptr;
        QLineEdit* txtRecorder = nullptr;
        QCheckBox* chkLogging = nullptr;
        QLabel* lblLogFile = nullptr;
        QPushButton* cmdBack = nullptr;
    };

    void FillFilterLists();
    void ArrangeColumns();
    void ShowSelected();
    std::optional<qint64> SelectedId() const;
    QString ChooseFile(const QString& suggested);
    void ClearFilter();
    void SaveSettings();

    Controls ui_;
    LogTableModel model_;
    Question question_;
    FileChooser fileChooser_;
    bool columnsArranged_ = false;
};

} // namespace pyrelle
