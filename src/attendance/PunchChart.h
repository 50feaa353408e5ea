#pragma once

#include "attendance/AttendanceService.h"

#include <QList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace attendance {

// The day's 24-hour strip: an axis with hour ticks 0 to 24, one marker per
// punch whose middle marks the moment, and a row of record tags. Clicking a
// marker or its tag picks that punch. Painted here rather than drawn by the
// chart engine: the strip is an axis, hour labels and clickable markers and
// tags, no data series, and the engine is kept out of the client library,
// loaded only with the first bar chart (platform/controls/BarChartView.h).
class PunchChart : public QWidget {
public:
    explicit PunchChart(QWidget* parent = nullptr);

    void setPunches(const QList<Punch>& punches);
    const QList<Punch>& punches() const { return punches_; }
    // The x of an hour (0..24) on the axis.
    double xOfHours(double hours) const;
    std::function<void(int index)> onPicked;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void placeMarkers();

    QList<Punch> punches_;
    QList<QPushButton*> markers_;
    QList<QPushButton*> tags_;
};

} // namespace attendance
