#pragma once

// What a calculator screen hands the readings log after a successful Calculate: itself and the
// guidance it loaded. Which of its boxes are inputs and results, and under which of the command
// line's names, is a table here, one row per calculator; the screen's own code stays one line.
//
// Called after the results are written and before the handler returns, so the entry is on the
// disk before the results are painted.

#include <QStringList>
#include <string>
#include <vector>

namespace pyrelle {

class Screen;
struct ReadingEntry;

// Records the screen's reading in ReadingsLog::Current(), if there is one and logging is on.
void LogCalculation(const Screen& screen, const std::vector<std::string>& documents = {});

// The entry LogCalculation would record, without time, venue or recorder.
ReadingEntry EntryOfScreen(const Screen& screen, const std::vector<std::string>& documents);

// The names of the controls the table reads on the form; empty for a form that is not a
// calculator. For the check that every named control exists.
QStringList LoggedControls(const QString& formName);

} // namespace pyrelle
