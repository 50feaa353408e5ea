#pragma once

#include "evaluation/run/RunTypes.h"

// Who scores an evaluated object on one subjective item: the rules that turn
// the scorer settings of a system into the score rows of a sheet item.
namespace evaluation::run {

// What the rules need besides the sheet item itself.
struct ScorerContext {
    int typeCode = noType;
    QList<ScorerSetting> scorers;       // in the order they were loaded
    QList<PeerSelfSetting> peerSelf;
    QList<RunSheet> sheets;             // every sheet of the run
    QHash<QString, QString> headPosts;  // department code -> its head post
};

// The department of an object number: its text before the first blank.
QString objectDepartment(const QString& objectNumber);
// The post of an object number: its second blank-separated part.
QString objectPost(const QString& objectNumber);

// The score rows of one subjective sheet item of `sheet`, in the order the
// rules make them: superior, subordinate and independent rows of the scorer
// settings, then peer and self rows. `servingDepts` are the departments that
// serve a supplier or contract object. Equal rows may come twice; the writer
// skips a row whose equal exists. Throws RuleError for an object-choice
// weight list with fewer parts than the choice needs.
QList<NewScoreRow> scoreRowsFor(const ScorerContext& context, const RunSheet& sheet, qint64 sheetItemId,
                                const QString& itemCode, const QStringList& servingDepts);

} // namespace evaluation::run
