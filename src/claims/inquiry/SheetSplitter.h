#pragma once

#include <QSplitter>

#include <functional>

namespace claims {

// The splitter between the inquiry's claims and the claim's sheet: as it
// narrows, the claims give up their room (down to their least) before the
// sheet goes below what it needs (`sheetNeeds`, pixels) to show every column
// of its lines and approval steps.
class SheetSplitter : public QSplitter {
public:
    SheetSplitter(std::function<int()> sheetNeeds, QWidget* parent = nullptr);

    // The sheet widened, at the claims' cost, to what it needs now.
    void keepSheetWhole();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<int()> sheetNeeds_;
};

} // namespace claims
