#pragma once

#include <QSplitter>

#include <functional>

namespace claims {

// The splitter between the inquiry's claims and the claim's sheet. Each
// keeps its part of the width (the design's, or where the user last moved
// the handle) while the other has what it needs: the sheet widens beyond
// its part to what it needs (`sheetNeeds`, pixels) to show every column of
// its lines and approval steps, never taking the claims below what they need
// (`claimsNeed`) to read their dates and amounts whole, and gives the room
// back once a claim needs less.
class SheetSplitter : public QSplitter {
public:
    SheetSplitter(std::function<int()> claimsNeed, std::function<int()> sheetNeeds, QWidget* parent = nullptr);

    // The sheet's part of the width where neither needs more (0 to 1).
    void setSheetShare(double share) { share_ = share; }
    // The widths worked out again for what each needs now.
    void keepSheetWhole();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<int()> claimsNeed_;
    std::function<int()> sheetNeeds_;
    double share_ = 0.5;
};

} // namespace claims
