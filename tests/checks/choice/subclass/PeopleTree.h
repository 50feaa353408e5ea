#pragma once

class PeopleTree : public QTreeView {
public:
    explicit PeopleTree(QWidget* parent = nullptr);
};

class StaffTree final : public PeopleTree {
};
