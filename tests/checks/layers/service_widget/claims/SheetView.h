#include "claims/ClaimGrid.h"

// Built on a grid of ours, which is built on a view.
class SheetView final : public claims::ClaimGrid {
};
