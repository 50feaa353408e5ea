// Puts a prefix before the padded day: 截至 2024年03月05日.
QString ReportService::caption(const QDate& day) const
{
    return u"截至 "_s + day.toString(u"yyyy年MM月dd日"_s);
}
