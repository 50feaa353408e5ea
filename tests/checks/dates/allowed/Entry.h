// A date member shows through a form; a member that is no date may be read as text.
struct Entry {
    QDate when;
    QVariant name;
    QString when_text;
};
