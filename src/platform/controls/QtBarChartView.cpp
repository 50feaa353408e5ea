// The bar chart on Qt Charts, built into a library of its own (see
// platform/controls/BarChartView.h); only this file includes the chart engine's headers.

#include "platform/controls/BarChartView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

class QtBarChartView : public QChartView, public BarChartView {
public:
    explicit QtBarChartView(QWidget* parent)
        : QChartView(new QChart, parent)
    {
        QChart* c = chart();
        c->legend()->hide();
        c->setMargins(QMargins(4, 4, 4, 4));
        bars_ = new QBarSet(QString(), c);
        bars_->setLabelColor(Qt::black);
        series_ = new QBarSeries(c);
        series_->append(bars_);
        series_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        c->addSeries(series_);
        categories_ = new QBarCategoryAxis(c);
        c->addAxis(categories_, Qt::AlignBottom);
        series_->attachAxis(categories_);
        scale_ = new QValueAxis(c);
        scale_->setRange(0, 100);
        scale_->setLabelFormat(u"%.0f"_s);
        c->addAxis(scale_, Qt::AlignLeft);
        series_->attachAxis(scale_);
        setRenderHint(QPainter::Antialiasing);
    }

    QWidget* widget() override { return this; }

    void setCategories(const QStringList& names) override
    {
        categories_->clear();
        categories_->append(names);
        fitCategoryLabels();
        // Never narrower than the names need standing upright, one beside
        // the other under their bars, with the scale at the left.
        const QFontMetrics metrics(categories_->labelsFont());
        const QFontMetrics scale(scale_->labelsFont());
        setMinimumWidth(int(names.size()) * 3 * metrics.height() + scale.horizontalAdvance(u"100"_s) + 48);
    }

    void setBarColour(const QColor& colour) override { bars_->setColor(colour); }

    void setValueLabelsVisible(bool visible) override { series_->setLabelsVisible(visible); }

    void setFullMark(double fullMark) override { scale_->setRange(0, fullMark); }

    void clearValues() override
    {
        if (bars_->count() > 0)
            bars_->remove(0, bars_->count());
    }

    // Each change of the set lays the bars out again, and a removal or an
    // append also makes the bars and their value labels anew: the same number
    // of bars has only the values that differ replaced in place, another
    // number takes one removal and one append.
    void setValues(const QList<double>& values) override
    {
        if (values.size() == bars_->count()) {
            for (int i = 0; i < values.size(); ++i)
                if (bars_->at(i) != values[i])
                    bars_->replace(i, values[i]);
            return;
        }
        clearValues();
        if (!values.isEmpty())
            bars_->append(values);
    }

    QList<double> values() const override
    {
        QList<double> v;
        for (int i = 0; i < bars_->count(); ++i)
            v << bars_->at(i);
        return v;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QChartView::resizeEvent(event);
        fitCategoryLabels();
    }

private:
    // The names stand upright under their bars when a bar's share of the
    // width cannot hold the widest of them lying down, so none is cut short.
    void fitCategoryLabels()
    {
        const QStringList names = categories_->categories();
        if (names.isEmpty())
            return;
        const QFontMetrics metrics(categories_->labelsFont());
        int widest = 0;
        for (const QString& name : names)
            widest = std::max(widest, metrics.horizontalAdvance(name));
        const qreal share = chart()->plotArea().width() / names.size();
        categories_->setLabelsAngle(widest + 2 * metrics.averageCharWidth() > share ? -90 : 0);
    }

    QBarSet* bars_;
    QBarSeries* series_;
    QBarCategoryAxis* categories_;
    QValueAxis* scale_;
};

} // namespace

} // namespace platform

extern "C" Q_DECL_EXPORT platform::BarChartView* quenlorCreateBarChartView(QWidget* parent)
{
    return new platform::QtBarChartView(parent);
}
