// A grid of ours built on a view.
class Grid : public QTableView {
};
