// Scripts of statements separated by GO.

#include "platform/db/Db.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace platform {

// Runs a script batch by batch, split at lines holding only GO in any letter case; a batch that
// throws ends the run, leaving later ones unexecuted.
void Db::executeScript(const QString& script)
{
    static const QRegularExpression separator(u"^\\s*GO\\s*$"_s,
                                              QRegularExpression::MultilineOption
                                                  | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commentLine(u"^\\s*--[^\\n]*$"_s, QRegularExpression::MultilineOption);
    for (const QString& chunk : script.split(separator)) {
        QString statement = chunk;
        // Whole-line comments go first, so that a batch of nothing else becomes empty and is
        // skipped.
        statement.remove(commentLine);
        statement = statement.trimmed();
        if (statement.isEmpty())
            continue;
        exec(dialect_.ddl(statement));
    }
}

} // namespace platform
