void Window::build()
{
    connect(tree_, SIGNAL(itemClicked(QTreeWidgetItem*, int)), this, SLOT(open()));
}
