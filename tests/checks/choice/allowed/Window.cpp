// What the check lets through: buttons', combo boxes' and tabs' signals of
// the shared names, the grid's choice helpers, a layout's itemAt, another
// namespace's indexAt and a declaration of one.
#include "Cards.h"

class 收费明细表 : public platform::FlexGrid {
};

int indexAt(int row, int column);

void Window::build()
{
    connect(ok_, &QPushButton::clicked, this, &Window::accept);
    connect(ok_, SIGNAL(clicked()), this, SLOT(accept()));
    connect(kind_, &QComboBox::activated, this, &Window::show);
    connect(kind_, &QComboBox::currentTextChanged, this, &Window::show);
    connect(tabs_, &QTabBar::currentChanged, this, &Window::show);
    connect(grid_, &platform::FlexGrid::rowChosen, this, &Window::show);
    connect(grid_, &platform::FlexGrid::cellActivated, this, &Window::open);
    connect(grid_, &收费明细表::doubleClicked, this, &Window::open);
    const int card = cards::indexAt(row, col);
    QLayoutItem* first = layout()->itemAt(0);
}
