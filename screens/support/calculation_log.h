#pragma once

// What a calculator screen hands the readings log after a successful Calculate: its Assessment
// (models/assessment.h). The entry is rendered from it, never read back off the boxes.
//
// Called after the results are written and before the handler returns, so the entry is on the
// disk before the results are painted.

namespace pyrelle {

struct Assessment;
struct ReadingEntry;

// Records the assessment in ReadingsLog::Current(), if there is one and logging is on.
void LogAssessment(const Assessment& assessment);

// The entry LogAssessment would record, without time, venue or recorder: the readings by name
// (the hour and the sky as listed), every result as shown without its leading blank, the level
// line ("Level 2 of 3: High Risk"), the lines that explain it and the warnings.
ReadingEntry EntryOf(const Assessment& assessment);

} // namespace pyrelle
