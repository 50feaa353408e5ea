#pragma once

namespace platform {

class Db;

// Writes that belong together share one Transaction. The constructor begins
// one (or joins the one already open); commit() ends it; leaving the scope
// without commit() rolls it back. Only the outermost commits: an inner
// transaction left without commit() makes the outer commit() fail and roll
// back, so a half-done group never lands.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Db& db_;
    bool done_ = false;
};

} // namespace platform
