/*
 * Gives QTableView a type of its own in claims and adds no behaviour.
 */
#include <QTableView>

namespace claims {
class ClaimGrid : public QTableView {
};
}
