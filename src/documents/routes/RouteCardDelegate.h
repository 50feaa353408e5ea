#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace documents {

// Draws a step card of the route grid: a rounded card with a band down its
// left edge (blue for the recipient, green otherwise), an arrow towards the
// next step, and the step's text, red on the marked card. `cardAt` answers the
// card picture of a cell (negative for none), `marked` whether it is marked.
class RouteCardDelegate : public QStyledItemDelegate {
public:
    RouteCardDelegate(std::function<int(int, int)> cardAt, std::function<bool(int, int)> marked, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<int(int, int)> cardAt_;
    std::function<bool(int, int)> marked_;
};

} // namespace documents
