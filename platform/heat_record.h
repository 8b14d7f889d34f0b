#pragma once

// The printable heat record of one day: the date, the venues and recorders, and for each reading
// in words its time, calculator and sport, the readings with their units (the hour and the sky by
// name), the WBGT in °C and °F (or the heat index or the event total), "Level N of M: name", what
// drove it, its warnings and its note, with "Page n of m" on every page. A reading that does not
// fit on a page continues on the next, line by line: nothing is cut. Written as PDF through
// QPdfWriter (A4 portrait, 300 dpi).

#include "platform/readings_log.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace pyrelle {

// `entries` oldest first, all of `day`. False, with `error` set, when the file cannot be written.
bool WriteHeatRecord(const QString& path, const QDate& day, const QList<ReadingEntry>& entries,
    QString* error = nullptr);

// "dry bulb 31.5 °C, relative humidity 60 %, hour 12 Noon, sky Sunny": an entry's inputs in words.
QString ReadingsText(const ReadingEntry& entry);

// The lines that stand for one entry in the record, before wrapping: its heading, readings,
// results, level, explanation, warnings and note.
QStringList HeatRecordLines(const ReadingEntry& entry);

} // namespace pyrelle
