#pragma once

#include <QColor>
#include <QList>
#include <QStringList>

class QWidget;

namespace platform {

// A bar chart of one row of values over named categories, on a vertical
// scale from nought to a full mark. The chart engine brings OpenGL and EGL
// with it: the chart is built into a library of its own, beside the
// client's, loaded when the first chart is created, so that a process that
// draws no chart (the login, a service, a tool) never loads them.
class BarChartView {
public:
    virtual ~BarChartView() = default;
    // The chart's widget; it belongs to the parent it was created with.
    virtual QWidget* widget() = 0;
    // The names under the bars, left to right.
    virtual void setCategories(const QStringList& names) = 0;
    virtual void setBarColour(const QColor& colour) = 0;
    // Each bar's value written above it.
    virtual void setValueLabelsVisible(bool visible) = 0;
    // The top of the vertical scale; bars above it are clipped there.
    virtual void setFullMark(double fullMark) = 0;
    virtual void clearValues() = 0;
    // The bars' values, left to right, all in one; a chart that shows them
    // already is left as it is.
    virtual void setValues(const QList<double>& values) = 0;
    // The bar heights shown now, left to right.
    virtual QList<double> values() const = 0;
};

// A new chart, a child of parent (which owns it through its widget). Throws
// AppError 75 when the chart's library cannot be loaded.
BarChartView* createBarChartView(QWidget* parent);

} // namespace platform
