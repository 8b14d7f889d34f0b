#pragma once

// The printable heat record of one day: the date, the venues and recorders, and for each reading
// its time, the readings as typed, the WBGT, the level and the note, with "Page n of m" on every
// page. Written as PDF through QPdfWriter (A4 portrait, 300 dpi).

#include "platform/readings_log.h"

#include <QDate>
#include <QList>
#include <QString>

namespace pyrelle {

// `entries` oldest first, all of `day`. False, with `error` set, when the file cannot be written.
bool WriteHeatRecord(const QString& path, const QDate& day, const QList<ReadingEntry>& entries,
    QString* error = nullptr);

// "dry-bulb 31.5, rh 60, hour 12, sky 2": an entry's inputs as one line for a record.
QString ReadingsText(const ReadingEntry& entry);

} // namespace pyrelle
