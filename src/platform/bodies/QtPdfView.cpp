// The PDF view on Qt's PDF engine, built into a library of its own (see
// platform/bodies/PdfView.h); only this file includes the engine's headers.

#include "platform/bodies/PdfView.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>

namespace platform {

namespace {

class QtPdfView : public QPdfView, public PdfView {
public:
    explicit QtPdfView(QWidget* parent)
        : QPdfView(parent), document_(new QPdfDocument(this)), bytes_(new QBuffer(this))
    {
        setPageMode(QPdfView::PageMode::MultiPage);
        setZoomMode(QPdfView::ZoomMode::FitToWidth);
        setDocument(document_);
    }

    // The document goes first: closing it tells the view, which must still
    // be whole then.
    ~QtPdfView() override
    {
        setDocument(nullptr);
        delete document_;
    }

    QWidget* widget() override { return this; }

    bool showDocument(const QByteArray& bytes) override
    {
        // The document reads from memory: the file never lands on disk.
        clear();
        bytes_->setData(bytes);
        bytes_->open(QIODevice::ReadOnly);
        document_->load(bytes_);
        if (document_->status() == QPdfDocument::Status::Ready)
            return true;
        clear();
        return false;
    }

    void clear() override
    {
        document_->close();
        bytes_->close();
        bytes_->setData(QByteArray());
    }

private:
    QPdfDocument* document_;
    QBuffer* bytes_;
};

} // namespace

} // namespace platform

extern "C" Q_DECL_EXPORT platform::PdfView* quenlorCreatePdfView(QWidget* parent)
{
    return new platform::QtPdfView(parent);
}
