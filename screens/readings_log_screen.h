#pragma once

// The Readings Log screen: the log's entries newest first, grouped by day, narrowed by dates,
// venue, sport and level; a note per entry, delete after a confirmation, the filtered entries to
// CSV, a day's heat record to PDF, and the log's settings (venue, recorder, logging on or off).
//
// The table reads the log a page at a time as it is scrolled to, through the log's own read-only
// connection, one short statement per page: a log of any size opens at once, and the screen never
// holds back the copy that records. It refreshes after each change the log makes. Long venues and
// notes are cut short in the lists and shown whole in the entry's details and note box. Questions
// and file choices go through replaceable functions, so tests answer them without a window.

#include "platform/readings_log.h"
#include "platform/screen.h"

#include <QAbstractTableModel>
#include <QDate>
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
class RichTextPane;
}

namespace pyrelle {

// The entries as the table shows them. Column 0 holds the day only on the first entry of each day,
// in bold: the days read as headings of their groups.
class LogTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Day, Time, Venue, Sport, Calculator, Wbgt, Level, Note, Id };
    // Rows read at a time, and the length past which a text is cut short in the list.
    static constexpr int kPageRows = 256;
    static constexpr int kListTextLength = 80;

    using QAbstractTableModel::QAbstractTableModel;
    // Shows the entries of `log` the filter keeps, newest first; the rows arrive as they are
    // needed.
    void Show(const ReadingsLog& log, const LogFilter& filter);
    void Clear();
    qint64 IdAt(int row) const;
    QDate DayAt(int row) const;
    // The row of the entry `id` among those read so far, or -1.
    int RowOf(qint64 id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Row {
        qint64 id = 0;
        QDate day;
        QString time;
        QString venue;
        QString sport;
        QString screen;
        QString wbgt;
        QString level;
        QString note;
    };
    const ReadingsLog* log_ = nullptr;
    LogFilter filter_;
    QList<Row> rows_;
    bool more_ = false;
};

class ReadingsLogScreen : public Screen {
    Q_OBJECT

public:
    ReadingsLogScreen();
    ~ReadingsLogScreen() override;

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

protected:
    void showEvent(QShowEvent* event) override;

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
        RichTextPane* txtDetails = nullptr;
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

    // The constructor's steps, in the order it takes them.
    void CreateControls();
    void DescribeControls();
    void LayOutControls();
    void SetUpEntriesTable();
    void ShowLog();
    void ConnectControls();

    void FillFilterLists();
    void ArrangeColumns();
    void ShowSelected();
    std::optional<qint64> SelectedId() const;
    QString ChooseFile(const QString& suggested);
    void ClearFilter();
    void SaveSettings();
    // After a change to the log: the lists and the table read again, the chosen entry kept.
    void Refresh();

    Controls ui_;
    LogTableModel model_;
    Question question_;
    FileChooser fileChooser_;
    bool columnsArranged_ = false;
    ReadingsLog* log_ = nullptr;
    int listener_ = 0;
};

} // namespace pyrelle
