/*
 * Draws the 24-hour axis and its arrows by hand and lays real buttons over it for the punches.
 * setPunches() rebuilds the buttons, placeMarkers() positions them, and a resize only repositions
 * them. The painted arrows and the markers both take their x from xOfHours(), so they stay aligned
 * at any width.
 */
#include "attendance/PunchChart.h"

#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace attendance {

namespace {
constexpr int axisLeft = 20;
constexpr int axisRightMargin = 20;
constexpr int axisY = 70;
constexpr int markerWidth = 48;
constexpr int markerHeight = 40;
} // namespace

PunchChart::PunchChart(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(130);
}

double PunchChart::xOfHours(double hours) const
{
    // At a width of 760 an hour is (760 - 20 - 20) / 24 = 30 pixels, so 8.5 hours lies at 20 + 255
    // = 275.
    const double hourWidth = double(width() - axisLeft - axisRightMargin) / 24.0;
    return axisLeft + hours * hourWidth;
}

void PunchChart::setPunches(const QList<Punch>& punches)
{
    // The old buttons are deleted at once, so no pointer to one may be kept across this call.
    qDeleteAll(markers_);
    qDeleteAll(tags_);
    markers_.clear();
    tags_.clear();
    punches_ = punches;
    for (int i = 0; i < punches_.size(); ++i) {
        auto* marker = new QPushButton(punches_[i].time, this);
        marker->setObjectName(u"Image1(%1)"_s.arg(i));
        marker->setStyleSheet(u"background:white; border:1px solid green; color:black;"_s);
        QObject::connect(marker, &QPushButton::clicked, this, [this, i, marker] {
            // Markers of close punches overlap; raising the picked one brings it to the front.
            marker->raise();
            if (onPicked)
                onPicked(i);
        });
        auto* tag = new QPushButton(u"记录"_s + QString::number(i + 1), this);
        tag->setObjectName(u"Picture3(%1)"_s.arg(i));
        tag->setStyleSheet(u"background:#ffffc0; border:1px solid gray;"_s);
        QObject::connect(tag, &QPushButton::clicked, this, [this, i] {
            markers_[i]->raise();
            if (onPicked)
                onPicked(i);
        });
        markers_.append(marker);
        tags_.append(tag);
        // A child created after its parent is already visible stays hidden until shown.
        marker->show();
        tag->show();
    }
    placeMarkers();
    update();
}

void PunchChart::placeMarkers()
{
    for (int i = 0; i < markers_.size(); ++i) {
        const int x = int(xOfHours(punchHours(punches_[i].time)));
        // The marker spans y 24 to 60, ending at axisY - 10, where paintEvent() starts the arrow.
        markers_[i]->setGeometry(x - markerWidth / 2, axisY - markerHeight - 6, markerWidth, markerHeight - 4);
        // Tags are placed by index, not by time: the third one starts at 20 + 2 * 51 = 122.
        tags_[i]->setGeometry(axisLeft + i * (50 + 1), axisY + 28, 50, 20);
    }
}

void PunchChart::resizeEvent(QResizeEvent*)
{
    placeMarkers();
}

void PunchChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(Qt::darkGreen, 2));
    p.drawLine(QPointF(xOfHours(0), axisY), QPointF(xOfHours(24), axisY));
    p.setPen(Qt::black);
    for (int h = 0; h <= 24; ++h) {
        const double x = xOfHours(h);
        p.drawLine(QPointF(x, axisY - 4), QPointF(x, axisY + 4));
        p.drawText(QRectF(x - 10, axisY + 6, 20, 16), Qt::AlignCenter, QString::number(h));
    }
    // The arrows under the markers point at their moments.
    p.setPen(QPen(Qt::darkGreen, 1));
    for (const Punch& punch : punches_) {
        const double x = xOfHours(punchHours(punch.time));
        p.drawLine(QPointF(x, axisY - 10), QPointF(x, axisY));
    }
}

} // namespace attendance
