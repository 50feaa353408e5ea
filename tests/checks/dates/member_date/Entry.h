/* A title with its day; a default-made entry holds an invalid date. */
struct Entry {
    QString title;
    QDate when;
};
