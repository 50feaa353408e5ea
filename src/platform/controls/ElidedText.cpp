#include "platform/controls/ElidedText.h"

#include "platform/controls/UiHelpers.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace platform {

namespace {

// The room a cut text still leaves a few characters of, in the widget's font.
int fewCharacters(const QWidget* widget)
{
    return widget->fontMetrics().horizontalAdvance(QStringLiteral("中中…"));
}

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setWholeText(text);
}

void ElidedLabel::setWholeText(const QString& text)
{
    whole_ = text;
    elide();
}

void ElidedLabel::elide()
{
    const int room = contentsRect().width() - 2 * margin() - std::max(indent(), 0);
    const QString shown = fontMetrics().elidedText(whole_, Qt::ElideRight, std::max(room, 0));
    QLabel::setText(shown);
    setToolTip(shown == whole_ ? QString() : whole_);
}

QSize ElidedLabel::sizeHint() const
{
    return minimumSizeHint();
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {fewCharacters(this) + 2 * margin() + m.left() + m.right(),
            fontMetrics().height() + 2 * margin() + m.top() + m.bottom()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

ElidedComboBox::ElidedComboBox(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) { setToolTip(text); });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int i = first; i <= last; ++i)
            setItemData(i, itemText(i), Qt::ToolTipRole);
    });
}

QString ElidedComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(field.width() - 2, 0));
}

void ElidedComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    } else {
        option.currentText = shownText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

namespace {

// What readCutTextsByKeys keeps on a view: the tip the keys showed, and the
// entry they last left current.
class CutTextsByKeys : public QObject {
public:
    using TipOf = std::function<QString(const QModelIndex& current, QRect& cell)>;
    CutTextsByKeys(QAbstractItemView* view, TipOf tipOf) : QObject(view), view_(view), tipOf_(std::move(tipOf))
    {
        setObjectName(QStringLiteral("quenlorCutTextsByKeys"));
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        // The tip goes with its entry, whatever moved the current one.
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    if (!tip_.isEmpty() && current != QModelIndex(tipAt_))
                        hide();
                });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_->viewport()) {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
                looked_ = view_->currentIndex();   // an entry the mouse made current is none the keys reached
            return false;
        }
        if (watched != view_)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && !shown().isEmpty()) {
                event->accept();
                hide();
                return true;
            }
            if (key->key() == Qt::Key_F1 && modifiers == Qt::ShiftModifier && show()) {
                event->accept();
                return true;
            }
            return false;
        }
        // A key that made another entry current shows its tip as it comes
        // up: the first Down of a list may be taken before the view sees it.
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat() && view_->hasFocus()
                && view_->currentIndex() != QModelIndex(looked_)) {
                looked_ = view_->currentIndex();
                show();
            }
            return false;
        case QEvent::FocusOut:
            hide();
            return false;
        default:
            return false;
        }
    }

private:
    QString shown() const
    {
        return !tip_.isEmpty() && QToolTip::isVisible() && QToolTip::text() == tip_ ? tip_ : QString();
    }

    // The current entry's tip, where the view has the keys and the entry
    // cuts a text; else the one shown put away. Says whether a tip shows.
    bool show()
    {
        const QModelIndex current = view_->currentIndex();
        QRect cell;
        const QString tip = view_->hasFocus() && current.isValid() ? tipOf_(current, cell) : QString();
        if (tip.isEmpty() || cell.isEmpty()) {
            hide();
            return false;
        }
        showTipForKeys(view_, cell, tip);
        tip_ = tip;
        tipAt_ = current;
        return true;
    }

    void hide()
    {
        if (!shown().isEmpty())
            QToolTip::hideText();
        tip_.clear();
    }

    QAbstractItemView* view_;
    TipOf tipOf_;
    QPersistentModelIndex looked_;   // the current entry as a key or click last left it
    QString tip_;                    // the tip the keys showed, and its entry
    QPersistentModelIndex tipAt_;
};

} // namespace

void readCutTextsByKeys(QAbstractItemView* view, std::function<QString(const QModelIndex&, QRect&)> tipOf)
{
    new CutTextsByKeys(view, std::move(tipOf));
}

namespace {

// What shareListWidth keeps on a list: the widths asked for, and the list's
// resizes and tips it follows.
class ListWidthShare : public QObject {
public:
    explicit ListWidthShare(QTreeView* list) : QObject(list), list_(list)
    {
        setObjectName(QStringLiteral("quenlorListWidthShare"));
        list->viewport()->installEventFilter(this);
        readCutTextsByKeys(list, [this](const QModelIndex& current, QRect& cell) { return cutTexts(current, cell); });
        // Rows come and go after the widths are given: the texts they bring
        // are measured again once they are in.
        QAbstractItemModel* model = list->model();
        for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, changed, this, [this] { fitLater(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { fitLater(); });
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { fitLater(); });
    }

    // The width the columns need at the least fit() lets them have before
    // numbers, dates and amounts go below their texts.
    int least() const
    {
        const QHeaderView* header = list_->header();
        const QAbstractItemView* view = list_;
        const int count = std::min(int(widths_.size()), header->count());
        int least = 0;
        for (int c = 0; c < count; ++c) {
            if (header->isSectionHidden(c))
                continue;
            const int needed = view->sizeHintForColumn(c);
            int shown = widths_[c];
            if (givingWay_ >= 0 && c != givingWay_)
                shown = std::max(shown, std::max(needed, header->sectionSizeHint(c)));
            const int heading = std::min(shown, header->sectionSizeHint(c));
            const bool givesWay = c == givingWay_ || names_.contains(c);
            least += givesWay ? heading : std::clamp(needed, heading, shown);
        }
        return least;
    }

    void setWidths(const QList<int>& pixels, int givingWay, const QList<int>& names)
    {
        widths_ = pixels;
        givingWay_ = givingWay;
        names_ = names;
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != list_->viewport())
            return false;
        if (event->type() == QEvent::Resize)
            fit();
        else if (event->type() == QEvent::ToolTip)
            return tip(static_cast<QHelpEvent*>(event));
        return false;
    }

private:
    void fitLater()
    {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            fit();
        });
    }

    void fit()
    {
        QHeaderView* header = list_->header();
        const int count = std::min(int(widths_.size()), header->count());
        // The list's width, less a scroll bar down the side that more rows
        // may bring.
        int room = list_->viewport()->width();
        if (list_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !list_->verticalScrollBar()->isVisible())
            room -= list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_->verticalScrollBar());
        // Narrower than the widths asked for, the columns give up first the
        // room their texts do not need, then the room beyond their headings
        // (a text cut shows whole in its tip), each in proportion to what it
        // can spare.
        QList<int> shown(count, 0), texts(count, 0), headings(count, 0), asked(count, 0);
        int wanted = -room;
        for (int c = 0; c < count; ++c) {
            if (header->isSectionHidden(c))
                continue;
            shown[c] = widths_[c];
            // (Public on the view, where the tree's own override is protected.)
            const QAbstractItemView* view = list_;
            const int needed = view->sizeHintForColumn(c);
            // Beside a column that gives way, the others show their texts
            // whole, wider than asked where their texts need it.
            if (givingWay_ >= 0 && c != givingWay_)
                shown[c] = std::max(shown[c], std::max(needed, header->sectionSizeHint(c)));
            headings[c] = std::min(shown[c], header->sectionSizeHint(c));
            texts[c] = std::clamp(needed, headings[c], shown[c]);
            asked[c] = c == givingWay_ ? shown[c] : std::clamp(widths_[c], headings[c], shown[c]);
            wanted += shown[c];
        }
        // Each pass gives up room down to a least width: of every column, or
        // of the columns that take part.
        const QList<bool> every(count, true);
        const auto giveUp = [&](const QList<int>& least, const QList<bool>& part) {
            if (wanted <= 0)
                return;
            int spare = 0;
            for (int c = 0; c < count; ++c)
                if (part[c])
                    spare += std::max(0, shown[c] - least[c]);
            const int give = std::min(wanted, spare);
            for (int c = 0; c < count && spare > 0; ++c)
                if (part[c] && shown[c] > least[c])
                    shown[c] -= int(std::ceil(double(give) * (shown[c] - least[c]) / spare));
            wanted -= give;
        };
        giveUp(texts, every);
        const bool giving = givingWay_ >= 0 && givingWay_ < count && !header->isSectionHidden(givingWay_);
        QList<bool> names(count, false), namesAndTitle(count, false);
        for (int c = 0; c < count; ++c) {
            names[c] = !header->isSectionHidden(c) && c != givingWay_ && names_.contains(c);
            namesAndTitle[c] = names[c] || (giving && c == givingWay_);
        }
        // A name widened beyond the width asked for to show a long text
        // gives that back before the title goes below its own: a long name
        // is cut (whole in its tip) rather than the title.
        for (int c = 0; c < count; ++c)
            asked[c] = std::min(asked[c], shown[c]);
        giveUp(asked, names);
        // Then the title shares what is left with the names that cut a long
        // text already, each down to its heading, before any other name cuts
        // a text: the title is not cut to a few characters while a long name
        // keeps the width asked for it. Then every name and the title go
        // down to their headings; numbers, dates and amounts keep their
        // texts whole until nothing else is left to give.
        if (giving) {
            QList<bool> cutting(count, false);
            for (int c = 0; c < count; ++c)
                cutting[c] = c == givingWay_ || (names[c] && shown[c] < texts[c]);
            giveUp(headings, cutting);
        }
        giveUp(headings, namesAndTitle);
        giveUp(headings, every);
        for (int c = 0; c < count; ++c)
            if (!header->isSectionHidden(c) && header->sectionSize(c) != shown[c])
                header->resizeSection(c, shown[c]);
    }

    // Whether the cell's column cuts its text.
    bool cuts(const QModelIndex& index) const
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const int margin = list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
        int needed = list_->fontMetrics().horizontalAdvance(text) + 2 * margin;
        if (!index.data(Qt::DecorationRole).isNull())
            needed += list_->iconSize().width() + margin;
        return !text.isEmpty() && needed > list_->visualRect(index).width();
    }

    // The whole texts of the entry's cells that their columns cut, for
    // the keys' tip (readCutTextsByKeys): one alone as the pointer's tip
    // shows it, more each after its heading; `cell` the first of them.
    QString cutTexts(const QModelIndex& current, QRect& cell) const
    {
        QStringList texts;
        QString alone;
        const QAbstractItemModel* model = list_->model();
        for (int c = 0; c < model->columnCount(current.parent()); ++c) {
            const QModelIndex index = current.siblingAtColumn(c);
            if (list_->header()->isSectionHidden(c) || index.data(Qt::ToolTipRole).isValid() || !cuts(index))
                continue;
            const QRect shown = list_->visualRect(index).intersected(list_->viewport()->rect());
            if (shown.isEmpty())
                continue;
            if (texts.isEmpty()) {
                cell = shown;
                alone = index.data(Qt::DisplayRole).toString();
            }
            texts << model->headerData(c, Qt::Horizontal).toString().trimmed() + u'：'
                         + index.data(Qt::DisplayRole).toString();
        }
        return texts.size() == 1 ? alone : texts.join(u'\n');
    }

    // The whole text of a cell its column cuts, as the cell's tip.
    bool tip(QHelpEvent* help)
    {
        const QModelIndex index = list_->indexAt(help->pos());
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
            return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = list_->visualRect(index);
        if (cuts(index)) {
            QToolTip::showText(help->globalPos(), text, list_->viewport(), cell);
        } else {
            QToolTip::hideText();
            help->ignore();
        }
        return true;
    }

    QTreeView* list_;
    QList<int> widths_;   // pixels
    int givingWay_ = -1;  // the column that gives way first, or none
    QList<int> names_;    // the columns that narrow to their headings before the others cut a text
    bool pending_ = false;
};

} // namespace

void showTipForKeys(QAbstractItemView* view, const QRect& cell, const QString& text)
{
    QToolTip::showText(view->viewport()->mapToGlobal(cell.bottomLeft()), text, view->viewport(), cell,
                       std::numeric_limits<int>::max());
}

int listLeastWidth(const QTreeView* list)
{
    const auto* share = list->findChild<const ListWidthShare*>(QStringLiteral("quenlorListWidthShare"),
                                                               Qt::FindDirectChildrenOnly);
    if (!share)
        return list->minimumSizeHint().width();
    // The frame and what stands beside the columns, and room for a scroll
    // bar down the side that more rows may bring, as fit() keeps it.
    int beside = list->width() - list->viewport()->width();
    if (list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !list->verticalScrollBar()->isVisible())
        beside += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    return share->least() + beside;
}

void shareListWidth(QTreeView* list, const QList<int>& twips, int givingWay, const QList<int>& names)
{
    auto* share = list->findChild<ListWidthShare*>(QStringLiteral("quenlorListWidthShare"), Qt::FindDirectChildrenOnly);
    if (!share)
        share = new ListWidthShare(list);
    QList<int> pixels;
    for (const int t : twips)
        pixels << twipsToPixels(list, t);
    share->setWidths(pixels, givingWay, names);
}

} // namespace platform
