#pragma once

// What a calculator screen hands the readings log after a successful Calculate. A calculator with
// an engine reading hands its Assessment (models/assessment.h): the entry is rendered from it,
// never read back off the boxes. The event safety screen, whose choices and points are its boxes,
// is read through a table of its controls.
//
// Called after the results are written and before the handler returns, so the entry is on the
// disk before the results are painted.

#include <QStringList>
#include <string>
#include <vector>

namespace pyrelle {

class Screen;
struct Assessment;
struct ReadingEntry;

// Records the assessment in ReadingsLog::Current(), if there is one and logging is on.
void LogAssessment(const Assessment& assessment);

// The entry LogAssessment would record, without time, venue or recorder: the readings by name
// (the hour and the sky as listed), every result as shown without its leading blank, the level
// line ("Level 2 of 3: High Risk"), the lines that explain it and the warnings.
ReadingEntry EntryOf(const Assessment& assessment);

// The event safety screen's Calculate: its choices, points and total as shown, and its document.
void LogCalculation(const Screen& screen, const std::vector<std::string>& documents);

// The names of the controls the table reads on the form: the event safety screen's; empty for
// any other form. For the check that each exists.
QStringList LoggedControls(const QString& formName);

} // namespace pyrelle
