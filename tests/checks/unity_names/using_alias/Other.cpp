namespace {
using Row = QStringList;
}
