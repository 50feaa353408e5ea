// What the check lets through: the typed readers, the reader of shown
// figures, a record's key from a hidden cell or a table's item, and the
// leading number of a stored value.
#include <QLineEdit>
#include "platform/grid/FlexGrid.h"

void Window::save()
{
    const Money amount = platform::typedCents(amount_->text(), texts::notNumber);
    const auto price = platform::typedAmountOrNone(Text1[2]->text());
    const Money shown = platform::shownAmount(grid_->textMatrix(r, 3));
    const qint64 key = grid_->textMatrix(r, keyCol).toLongLong();
    const qint64 id = table_->item(row, 2)->text().toLongLong();
    const Money stored = Money::fromText(record.amount);
    const double score = platform::rt::val(row.text(u"得分"_s));
}

// A box's text kept and shown, a locale writing a number, a stored value's
// whole number and the figures of a grid the window fills from the database.
void Window::show()
{
    const QString name = name_->text();
    title_->setText(name + QLocale().toString(count));
    bool ok = false;
    const int year = record.value(u"年度"_s).toInt(&ok);
    list_->setTextMatrix(r, 2, record.text(u"金额"_s));
    const Money shownTotal = platform::shownAmount(list_->textMatrix(r, 2));
}

// A grid with a cell editor: its figures read as the cells hold them, its
// summaries as texts and its keys as whole numbers.
void Window::lines()
{
    lines_->addCellEditor(amount_, [this] { return takeAmount(); });
    const std::optional<Money> amount = lines_->figure(r, 4);
    const QString summary = lines_->textMatrix(r, 1);
    const qint64 line = lines_->textMatrix(r, keyCol).toLongLong();
    lines_->setFigure(r, 4, platform::typedCents(amount_->text(), texts::notNumber), true);
}
