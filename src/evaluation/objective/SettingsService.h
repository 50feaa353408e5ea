#pragma once

#include "evaluation/objective/ObjectiveData.h"

namespace shell {
class Session;
}

namespace evaluation::objective {

// Objective-data items and their raw-data definitions: listing, numbering,
// adding and changing them. Writes require the current post's grant of the
// settings menu item. Throws DbError and RuleError.
class SettingsService {
public:
    explicit SettingsService(shell::Session& session);

    // The current items (no end date) in number order.
    QList<ObjectiveItem> items();
    // Adds the item with the next free number; fills in its K编号 and id.
    void addItem(ObjectiveItem& item);
    // Writes the item with its K编号 back over the item as the window read
    // it (`listed`); the number never changes. An item another station
    // changed since refuses (platform::changedByAnotherStation()).
    void updateItem(const ObjectiveItem& item, const ObjectiveItem& listed);

    QList<RawDefinition> definitions(const QString& kNo);
    // Adds a definition to a saved item with the next free number; fills in
    // its Y编号 and id.
    void addDefinition(RawDefinition& definition);
    // Writes a saved definition back over it as the list showed it, or
    // deletes it; its number and item never change. A definition another
    // station changed since refuses (platform::changedByAnotherStation()).
    void updateDefinition(const RawDefinition& definition, const RawDefinition& listed);
    void deleteDefinition(const RawDefinition& listed);

    // The result column names of a select statement, as the field list offers
    // them: upper case, one per comma-separated item before FROM.
    static QStringList fieldList(const QString& statement);
    // The keyword check of the statement editor for the select (3), group (4)
    // and where (5) columns: the message, or empty text when it passes.
    static QString statementProblem(int column, const QString& text);

private:
    void requireGrant();
    shell::Session& session_;
};

} // namespace evaluation::objective
