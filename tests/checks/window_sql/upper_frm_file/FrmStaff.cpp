// Queries from a class and file whose names begin with a capital Frm.
void FrmStaff::load()
{
    const auto rows = db_.query(u"SELECT 姓名 FROM 员工档案"_s);
}
