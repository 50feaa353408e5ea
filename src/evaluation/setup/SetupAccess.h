#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Db;
}
namespace shell {
class Session;
}

namespace evaluation::setup {

// Who may change a system's set-up: the post responsible for it
// (考评体系标识.考评岗位代号). Every write of the set-up windows calls this
// inside its transaction, so a check made when a window opened is made again
// at the write. Throws RuleError when the user's post is not responsible for
// the system (or the system does not exist), DbError on a failed read.
void requireOwnSystem(shell::Session& session, qint64 systemId);
// The same for the system an item belongs to; answers that system's 标识ID.
qint64 requireOwnItem(shell::Session& session, qint64 itemId);

// The text before the first blank of a picker entry ("01 行政部" gives "01");
// an entry without a blank is its own code.
QString entryCode(const QString& entry);
// The text after the first blank; empty when there is none.
QString entryName(const QString& entry);

// A text for a column that is Null when the text is empty.
QVariant textOrNull(const QString& text);

// The number in a set-up number box: a plain decimal number, blanks around
// it ignored. Nothing for any other text, such as one pasted or dropped past
// the box's key filter, which is then refused rather than stored as 0.
std::optional<double> enteredNumber(const QString& text);

// The message shown when the user's post does not keep the system.
QString notOwnSystemText();

} // namespace evaluation::setup
