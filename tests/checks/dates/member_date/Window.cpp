/*
 * Joins title and day directly, the day in Qt's default text form.
 */
#include "Entry.h"

void Window::showEntry(const Entry& row)
{
    Label5->setText(row.title + row.when.toString());
}
