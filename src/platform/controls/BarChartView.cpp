/*
 * Creates bar charts through a factory function that is either linked in or looked up by name in a
 * side library.
 */
#include "platform/controls/BarChartView.h"

#include "platform/core/SideLibrary.h"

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
    // The cast checks nothing: the library's function must keep exactly this signature.
    return reinterpret_cast<CreateBarChartView>(
        requireSideLibrary(u"quenlor_barchart"_s, "quenlorCreateBarChartView", u"图表显示失败"_s));
#endif
}

} // namespace

BarChartView* createBarChartView(QWidget* parent)
{
    // Resolved once, on the first call; if that throws, the next call tries again.
    static const CreateBarChartView create = loadBarChartView();
    return create(parent);
}

} // namespace platform
