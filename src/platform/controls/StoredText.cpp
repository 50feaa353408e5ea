/*
 * Rewrites each line break as CR LF, and reads and compares a box's text in that form.
 */
#include "platform/controls/StoredText.h"

#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace platform {

QString withStoredLineEnds(const QString& text)
{
    QString out;
    // Room for each LF to become two characters; lone CRs can still make the string grow.
    out.reserve(text.size() + text.count(u'\n'));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            out += u"\r\n"_s;
            // The LF of a pair is skipped, so CR LF gives one break, while LF CR gives two.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString storedText(const QPlainTextEdit* box)
{
    return withStoredLineEnds(box->toPlainText());
}

QString storedText(const QTextEdit* box)
{
    return withStoredLineEnds(box->toPlainText());
}

bool sameAsStored(const QPlainTextEdit* box, const QString& stored)
{
    return storedText(box) == withStoredLineEnds(stored);
}

bool sameAsStored(const QTextEdit* box, const QString& stored)
{
    return storedText(box) == withStoredLineEnds(stored);
}

} // namespace platform
