#pragma once

// pyrelle-calc's lists and batch for callers that work in Qt's strings (the model benchmarks).
// pyrelle-calc itself does not use them: its row path holds no Qt string.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

class QTextStream;

namespace pyrelle::calc {

struct ModelSpec;

const ModelSpec* findModel(QStringView name);
QStringList hourNames();
QStringList skyNames();
QStringList sportNames();

// The CSV batch over bytes in memory, its output and messages handed to Qt streams.
int runBatch(const ModelSpec& model, const QByteArray& csv, const QString& sourceName,
    QTextStream& out, QTextStream& err);

} // namespace pyrelle::calc
