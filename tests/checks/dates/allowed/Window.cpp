// The day shows as "YYYY-MM-DD" in the label; a key "yyyyMM" goes to the service.
void Window::showDay(const QDate& day)
{
    Label5->setText(platform::rt::format(day, platform::rt::forms::dashDate));
    Label6->setText(platform::rt::format(amount, u"#,##0.00"_s));
    DTPicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    const QDate typed = QDate::fromString(Text1->text(), u"yyyyMMdd"_s);
    Label7->setText(QString::number(typed.year()) + u"年"_s);
    link->setText(u"http://example.org/"_s + name.toString()); // the page of "yyyy/mm/dd"
}

// A stored value's text, a locale writing a number, a year alone and a form
// of rt::forms chosen in place pass.
void Window::showCount(const QVariant& value, const QDate& day, bool withTime)
{
    Label8->setText(value.toString() + QLocale().toString(count));
    Label9->setText(u"%1年"_s.arg(day.year()));
    Label10->setText(platform::rt::format(day, withTime ? platform::rt::forms::generalDate : platform::rt::forms::shortDate));
}

void Window::showEntry(const Entry& row)
{
    Label11->setText(row.name.toString() + platform::rt::format(row.when, platform::rt::forms::shortDate));
}
