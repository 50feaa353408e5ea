/*
 * Creates the bar chart widget through a factory function that is either linked in or resolved
 * from a side library at run time, so callers need only createBarChartView().
 */
#include "platform/BarChartView.h"

#include "platform/AppError.h"
#include "platform/SideLibrary.h"

using namespace Qt::StringLiterals;

#ifdef QUENLOR_BARCHART_LINKED
extern "C" platform::BarChartView* quenlorCreateBarChartView(QWidget* parent);
#endif

namespace platform {

namespace {

using CreateBarChartView = BarChartView* (*)(QWidget*);

CreateBarChartView loadBarChartView()
{
#ifdef QUENLOR_BARCHART_LINKED
    return &quenlorCreateBarChartView;
#else
    QString reason;
    auto create = reinterpret_cast<CreateBarChartView>(
        resolveSideLibrary(u"quenlor_barchart"_s, "quenlorCreateBarChartView", &reason));
    if (!create) {
        qWarning("The bar chart cannot be loaded: %s", qPrintable(reason));
        throw AppError(errnum::pathFileAccess, u"图表显示失败"_s);
    }
    return create;
#endif
}

} // namespace

BarChartView* createBarChartView(QWidget* parent)
{
    // Resolved once, on the first call. If loading throws, the static stays uninitialised and the
    // next call tries again.
    static const CreateBarChartView create = loadBarChartView();
    return create(parent);
}

} // namespace platform
