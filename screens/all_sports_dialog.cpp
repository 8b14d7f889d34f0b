#include "screens/all_sports_dialog.h"

#include "models/hazard.h"
#include "platform/rich_text_pane.h"
#include "screens/support/calculator_boxes.h"
#include "screens/support/pane_documents.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace pyrelle {

namespace {
    // The document as the row names it: without the "\" that joins it to the program's folder.
    QString ShownDocumentName(const std::string& document)
    {
        QString name = TextFromEngine(document);
        if (name.startsWith(QLatin1Char('\\')))
            name.remove(0, 1);
        return name;
    }
} // namespace

AllSportsDialog::AllSportsDialog(std::vector<SportAtReading> rows, const QString& headline,
    TemperatureUnit unit, QWidget* parent)
    : QDialog(parent)
    , rows_(std::move(rows))
{
    setObjectName(QStringLiteral("dlgAllSports"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Every sport at this reading"));
    setAccessibleName(windowTitle());

    auto* layout = new QVBoxLayout(this);
    auto* reading = new QLabel(headline.isEmpty()
            ? QStringLiteral("Each sport's guidance at the reading calculated:")
            : QStringLiteral("Each sport's guidance at %1:").arg(headline),
        this);
    reading->setObjectName(QStringLiteral("lblAllSportsReading"));
    layout->addWidget(reading);

    table_ = new QTableWidget(int(rows_.size()), 5, this);
    table_->setObjectName(QStringLiteral("tblAllSports"));
    table_->setAccessibleName(QStringLiteral("Every sport at this reading"));
    table_->setAccessibleDescription(reading->text());
    table_->setHorizontalHeaderLabels({ QStringLiteral("Sport"), QStringLiteral("Level"),
        QStringLiteral("Name"), QStringLiteral("Verdict"), QStringLiteral("Document") });
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the document and the button; the arrows move between sports.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    for (int row = 0; row < int(rows_.size()); ++row) {
        const SportAtReading& sport = rows_[std::size_t(row)];
        const QStringList cells { TextFromEngine(SportCaption(sport.sport)),
            TextFromEngine(sport.LevelText()), TextFromEngine(sport.level.name),
            TextFromEngine(TextInUnit(sport.verdict, unit)), ShownDocumentName(sport.Document()) };
        for (int column = 0; column < cells.size(); ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);

    pane_ = new RichTextPane(this);
    pane_->setObjectName(QStringLiteral("txtAllSportsDocument"));
    pane_->setAccessibleName(QStringLiteral("Document of the sport chosen"));
    layout->addWidget(pane_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close_ = buttons->button(QDialogButtonBox::Close);
    close_->setAccessibleName(QStringLiteral("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(table_, &QTableWidget::currentCellChanged, this,
        [this](int row, int, int, int) { ShowDocumentOf(row); });
    int width = table_->verticalHeader()->width() + 4;
    for (int column = 0; column < table_->columnCount(); ++column)
        width += table_->columnWidth(column);
    resize(qMin(width + 40, 1100), 560);
    table_->setCurrentCell(0, SportColumn);
    table_->setFocus();
}

void AllSportsDialog::ShowDocumentOf(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    LoadPaneDocuments(*pane_, { rows_[std::size_t(row)].Document() });
}

} // namespace pyrelle
