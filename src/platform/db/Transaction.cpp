// Transactions: begun, joined, committed by the outermost, rolled back when left.

#include "platform/db/DbShared.h"

#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace platform {

// The count rises only as the last step, so a begin that throws leaves depth_ at 0 and the next
// call starts afresh.
void Db::begin()
{
    if (depth_ == 0) {
        // Cleared only here, so a mark left by an inner transaction holds until the outermost one
        // ends.
        doomed_ = false;
        if (engine() == Engine::Sqlite) {
            exec(u"BEGIN IMMEDIATE"_s);
            // The file's write lock is held: its version stays as read.
            try {
                dbshared::refuseWritingNewerFile(sqliteHandle(u"BEGIN IMMEDIATE"_s, std::source_location::current()),
                                                 d_->guard);
            } catch (...) {
                // The Transaction constructor is still running, so its destructor won't follow;
                // the open BEGIN must be undone here.
                rollbackOutermost();
                throw;
            }
        } else if (!d_->database().transaction())
            throw dbshared::connectionError(d_->database(), u"BEGIN TRANSACTION"_s, std::source_location::current());
    }
    ++depth_;
}

void Db::commitOutermost()
{
    if (engine() == Engine::Sqlite) {
        exec(u"COMMIT"_s);
    } else if (!d_->database().commit()) {
        throw dbshared::connectionError(d_->database(), u"COMMIT TRANSACTION"_s, std::source_location::current());
    }
}

void Db::rollbackOutermost()
{
    if (!isOpen())
        return;
    if (engine() == Engine::Sqlite) {
        QSqlQuery q(d_->database());
        q.exec(u"ROLLBACK"_s);   // nothing to report: the failure that led here is already on its way
    } else {
        d_->database().rollback();
    }
}

Transaction::Transaction(Db& db) : db_(db)
{
    db_.begin();
}

Transaction::~Transaction()
{
    if (done_)
        return;
    // An inner transaction can't undo its part alone: at depth 2 it sets doomed_ and drops to 1,
    // and the outermost commit() then rolls everything back and throws.
    if (db_.depth_ == 1)
        db_.rollbackOutermost();
    else if (db_.depth_ > 1)
        db_.doomed_ = true;
    if (db_.depth_ > 0)
        --db_.depth_;
}

void Transaction::commit()
{
    if (done_)
        return;
    // Set before anything can throw, so the destructor neither rolls back nor lowers depth_ a
    // second time.
    done_ = true;
    if (db_.depth_ > 1) {
        --db_.depth_;
        return;
    }
    if (db_.doomed_) {
        db_.rollbackOutermost();
        db_.depth_ = 0;
        throw DbError(u"事务中的一部分操作没有完成，全部操作已撤消。"_s, errnum::generic, QString(), {},
                      QString::fromLatin1(std::source_location::current().function_name()));
    }
    try {
        db_.commitOutermost();
    } catch (...) {
        // A failed COMMIT may leave the transaction open, which would make the next BEGIN fail.
        db_.rollbackOutermost();
        db_.depth_ = 0;
        throw;
    }
    db_.depth_ = 0;
}

} // namespace platform
