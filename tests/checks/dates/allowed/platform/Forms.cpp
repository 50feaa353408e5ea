// Fixed-width fields from year to milliseconds let stored texts sort by time.
QString storedText(const QDateTime& value)
{
    return value.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}
