#pragma once

#include <QList>
#include <QString>

namespace shell {
class Session;
}

namespace evaluation::setup {

// One scoring standard of an item (项目考评标准). Grade rows fill 等级; band
// rows fill 大于等于 and 小于. Numbers are kept as the texts shown ("" for Null).
struct Standard {
    qint64 id = 0;
    QString 等级;
    QString 分值;
    QString 大于等于;
    QString 小于;
    QString 备注;
    bool operator==(const Standard&) const = default;
};

// Which entry box a refused entry sends the user back to.
enum class StandardField { None, Grade, Score, Lower, Upper };

struct EntryProblem {
    QString text;                       // empty: the entry may be stored
    StandardField field = StandardField::None;
    explicit operator bool() const { return !text.isEmpty(); }
};

// A system or item offered by the copy panel.
struct CopyChoice {
    qint64 id = 0;
    QString text;                       // number, a blank, name
    bool operator==(const CopyChoice&) const = default;
};

// The scoring standards of an item and the copy from another item. Every
// write checks, in its transaction, that the user's post keeps the item's
// system. Throws DbError and RuleError.
class StandardsService {
public:
    explicit StandardsService(shell::Session& session) : s_(session) {}

    // The item's standards in ascending 序.
    QList<Standard> standards(qint64 itemId);

    // The checks before a write; the first failure's message and box. A
    // grade's boxes may be empty; its score, where given, is a number.
    static EntryProblem gradeProblem(const Standard& entry);
    static EntryProblem bandProblem(const Standard& entry);

    // Inserts at position `order` (序); answers the new 标准ID. Entries are
    // trimmed here; a refused entry throws RuleError with its message.
    qint64 addGrade(qint64 itemId, const Standard& entry, int order);
    qint64 addBand(qint64 itemId, const Standard& entry, int order);
    // Changes a row, giving it its position `order`. A grade change renews
    // the row stamp; a band change keeps it.
    // A standard as the list showed it (`listed`) takes the entry, or goes;
    // one another station changed since refuses
    // (platform::changedByAnotherStation()) and nothing is written.
    void updateGrade(qint64 itemId, const Standard& entry, int order, const Standard& listed);
    void updateBand(qint64 itemId, const Standard& entry, int order, const Standard& listed);
    void deleteStandard(qint64 itemId, const Standard& listed);

    // Every system, voided ones and those of other posts included.
    QList<CopyChoice> systems();
    // The items of a system scored by grades (graded) or not.
    QList<CopyChoice> items(qint64 systemId, bool graded);
    // Copies every standard of the source item onto the target item (all
    // columns but the key), after deleting the target's own standards unless
    // keep; all in one transaction. Copying an item onto itself is refused.
    // Answers the copies in the source's order.
    QList<Standard> copy(qint64 targetItemId, qint64 sourceItemId, bool keep);

private:
    shell::Session& s_;
};

} // namespace evaluation::setup
