#include "qt_bridge.h"

#include <QTextStream>

#include "batch.h"
#include "io.h"
#include "model_table.h"
#include "models/hazard.h"
#include "models/vocabulary.h"

namespace pyrelle::calc {

namespace {

    template <typename Entries, typename NameOf>
    QStringList names(const Entries& entries, NameOf nameOf)
    {
        QStringList list;
        for (const auto& entry : entries) {
            const std::string_view name = nameOf(entry);
            list.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        }
        return list;
    }

} // namespace

const ModelSpec* findModel(QStringView name) { return findModel(name.toUtf8().toStdString()); }

QStringList hourNames()
{
    return names(kTimesOfDay, [](const auto& entry) { return entry.name; });
}

QStringList skyNames()
{
    return names(kSkyConditions, [](const auto& entry) { return entry.name; });
}

QStringList sportNames()
{
    return names(kSports, [](const auto& entry) { return entry.caption; });
}

int runBatch(const ModelSpec& model, const QByteArray& csv, const QString& sourceName,
    QTextStream& out, QTextStream& err)
{
    Input input
        = Input::fromMemory(std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())),
            sourceName.toStdString());
    Output results;
    Output messages;
    const int status = runBatch(model, input, results, messages, BatchOptions {});
    out << QString::fromStdString(results.text());
    err << QString::fromStdString(messages.text());
    return status;
}

} // namespace pyrelle::calc
