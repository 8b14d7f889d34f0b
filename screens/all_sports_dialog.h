#pragma once

// Every sport at the reading on a calculator's screen: one row a sport (its level N of M, the
// level's name, the verdict, the document it opens), and beneath the table the document of the
// row chosen. The rows come made from the engine (models/all_sports.h); the dialog only lays them
// out. It reads the calculation it was opened on and is not updated by later ones.

#include "models/all_sports.h"
#include "models/temperature_units.h"

#include <QDialog>
#include <QString>
#include <vector>

class QPushButton;
class QTableWidget;

namespace pyrelle {

class RichTextPane;

class AllSportsDialog : public QDialog {
    Q_OBJECT

public:
    // `headline`: what the reading gave, in both units ("WBGT 93.4 °F (34.1 °C)"); the verdicts'
    // temperatures are given in `unit` first.
    AllSportsDialog(std::vector<SportAtReading> rows, const QString& headline, TemperatureUnit unit,
        QWidget* parent);

    QTableWidget& Table() const { return *table_; }
    RichTextPane& Document() const { return *pane_; }
    const std::vector<SportAtReading>& Rows() const { return rows_; }

    // The columns, left to right.
    enum Column { SportColumn, LevelColumn, NameColumn, VerdictColumn, DocumentColumn };

private:
    void ShowDocumentOf(int row);

    std::vector<SportAtReading> rows_;
    QTableWidget* table_ = nullptr;
    RichTextPane* pane_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace pyrelle
