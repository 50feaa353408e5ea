// Queries inside Sheet, which is a widget only by way of Grid and QTableView.
void Sheet::load()
{
    rows_ = db_.query(u"SELECT * FROM 报销单表"_s);
}
