#include "print/Workbook.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace print {

QString columnLetters(int column)
{
    if (column < 0 || column >= maxSheetColumns)
        return {};
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

namespace {

// The zero-based number of a run of column letters; -1 when it is none.
int columnNumber(QStringView letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int n = 0;
    for (QChar c : letters) {
        const QChar u = c.toUpper();
        if (u < u'A' || u > u'Z')
            return -1;
        n = n * 26 + (u.unicode() - u'A' + 1);
    }
    return n <= maxSheetColumns ? n - 1 : -1;
}

// The zero-based number of a row number's text; -1 when it is none.
int rowNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 7)
        return -1;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n >= 1 && n <= maxSheetRows ? n - 1 : -1;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'\\' || c == u'$' || c == u'?';
}

const QRegularExpression& cellReference()
{
    static const QRegularExpression re(u"^(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]{1,7})$"_s);
    return re;
}
const QRegularExpression& columnReference()
{
    static const QRegularExpression re(u"^(\\$?)([A-Za-z]{1,3})$"_s);
    return re;
}
const QRegularExpression& rowReference()
{
    static const QRegularExpression re(u"^(\\$?)([0-9]{1,7})$"_s);
    return re;
}

// The run of name characters that starts at `at`.
qsizetype runEnd(const QString& text, qsizetype at)
{
    while (at < text.size() && isNameChar(text[at]))
        ++at;
    return at;
}

// A run that is half of a column or row range ("A:C", "$3:5"): the other
// half sits beyond the colon next to it.
bool isRangeHalf(const QString& text, qsizetype begin, qsizetype end, const QRegularExpression& form)
{
    if (end < text.size() && text[end] == u':') {
        const qsizetype otherEnd = runEnd(text, end + 1);
        return form.match(QStringView(text).mid(end + 1, otherEnd - end - 1)).hasMatch();
    }
    if (begin > 0 && text[begin - 1] == u':') {
        qsizetype otherBegin = begin - 1;
        while (otherBegin > 0 && isNameChar(text[otherBegin - 1]))
            --otherBegin;
        return form.match(QStringView(text).mid(otherBegin, begin - 1 - otherBegin)).hasMatch();
    }
    return false;
}

QString shiftedRun(const QString& text, qsizetype begin, qsizetype end, int rows, int columns)
{
    const QStringView run = QStringView(text).mid(begin, end - begin);
    if (const auto m = cellReference().match(run); m.hasMatch()) {
        int column = columnNumber(m.capturedView(2));
        int row = rowNumber(m.capturedView(4));
        if (column < 0 || row < 0)
            return run.toString();   // a name such as "LOG10" or "ABCD1"
        if (m.capturedView(1).isEmpty())
            column += columns;
        if (m.capturedView(3).isEmpty())
            row += rows;
        if (column < 0 || column >= maxSheetColumns || row < 0 || row >= maxSheetRows)
            return u"#REF!"_s;
        return m.captured(1) + columnLetters(column) + m.captured(3) + QString::number(row + 1);
    }
    if (isRangeHalf(text, begin, end, columnReference())) {
        const auto m = columnReference().match(run);
        if (m.hasMatch() && m.capturedView(1).isEmpty()) {
            const int column = columnNumber(m.capturedView(2));
            if (column < 0)
                return run.toString();
            const int moved = column + columns;
            return moved < 0 || moved >= maxSheetColumns ? u"#REF!"_s : columnLetters(moved);
        }
        return run.toString();
    }
    if (isRangeHalf(text, begin, end, rowReference())) {
        const auto m = rowReference().match(run);
        if (m.hasMatch() && m.capturedView(1).isEmpty()) {
            const int row = rowNumber(m.capturedView(2));
            if (row < 0)
                return run.toString();
            const int moved = row + rows;
            return moved < 0 || moved >= maxSheetRows ? u"#REF!"_s : QString::number(moved + 1);
        }
    }
    return run.toString();
}

} // namespace

std::optional<CellPosition> cellPosition(QStringView address)
{
    // Read by hand: the reader calls this for every cell of a sheet.
    qsizetype i = 0;
    const qsizetype n = address.size();
    if (i < n && address[i] == u'$')
        ++i;
    const qsizetype lettersBegin = i;
    while (i < n && address[i].isLetter() && address[i].unicode() < 128)
        ++i;
    const int column = columnNumber(address.mid(lettersBegin, i - lettersBegin));
    if (i < n && address[i] == u'$')
        ++i;
    const qsizetype digitsBegin = i;
    while (i < n && address[i] >= u'0' && address[i] <= u'9')
        ++i;
    const int row = i == n ? rowNumber(address.mid(digitsBegin, i - digitsBegin)) : -1;
    if (column < 0 || row < 0)
        return std::nullopt;
    return CellPosition{row, column};
}

QString shiftFormula(const QString& formula, int rows, int columns)
{
    QString out;
    out.reserve(formula.size() + 8);
    qsizetype i = 0;
    while (i < formula.size()) {
        const QChar c = formula[i];
        if (c == u'"' || c == u'\'' || c == u'[') {
            // A text, a quoted sheet name or a bracketed part: copied whole.
            const QChar close = c == u'[' ? u']' : c;
            qsizetype j = i + 1;
            while (j < formula.size()) {
                if (formula[j] == close) {
                    if (close != u']' && j + 1 < formula.size() && formula[j + 1] == close) {
                        j += 2;   // a doubled quote inside
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, formula.size());
            out += QStringView(formula).mid(i, j - i);
            i = j;
            continue;
        }
        if (!isNameChar(c)) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype end = runEnd(formula, i);
        const bool sheetName = end < formula.size() && formula[end] == u'!';
        const bool function = end < formula.size() && formula[end] == u'(';
        if (sheetName || function)
            out += QStringView(formula).mid(i, end - i);
        else
            out += shiftedRun(formula, i, end, rows, columns);
        i = end;
    }
    return out;
}

int Workbook::addStyle(const CellStyle& style)
{
    const qsizetype at = styles.indexOf(style);
    if (at >= 0)
        return int(at);
    styles.append(style);
    return int(styles.size() - 1);
}

int Workbook::sheetIndex(const QString& name) const
{
    for (qsizetype i = 0; i < sheets.size(); ++i)
        if (sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace print
