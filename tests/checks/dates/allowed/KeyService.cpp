QVariantList KeyService::monthKeys(const QDate& day)
{
    return {day.toString(u"yyyyMM"_s), day.toString(u"yyyyMMdd"_s)};
}
