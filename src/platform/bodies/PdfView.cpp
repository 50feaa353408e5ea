/*
 * Finds the function that makes PDF views, linked in or taken from a side library, and calls it
 * for each view asked for.
 */
#include "platform/bodies/PdfView.h"

#include "platform/core/SideLibrary.h"

using namespace Qt::StringLiterals;

#ifdef QUENLOR_PDFVIEW_LINKED
extern "C" platform::PdfView* quenlorCreatePdfView(QWidget* parent);
#endif

namespace platform {

namespace {

using CreatePdfView = PdfView* (*)(QWidget*);

CreatePdfView loadPdfView()
{
#ifdef QUENLOR_PDFVIEW_LINKED
    return &quenlorCreatePdfView;
#else
    return reinterpret_cast<CreatePdfView>(
        requireSideLibrary(u"quenlor_pdfview"_s, "quenlorCreatePdfView", u"PDF文件显示失败"_s));
#endif
}

} // namespace

PdfView* createPdfView(QWidget* parent)
{
    // A load that throws leaves this unset, so the next call tries again.
    static const CreatePdfView create = loadPdfView();
    return create(parent);
}

} // namespace platform
