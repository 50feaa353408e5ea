#pragma once

#include <QLabel>

namespace claims {

// The claim's heading in the inquiry (Label1(14)): its date, its
// department's name and its amount. Where the heading is short of room the
// department's name is cut (the whole heading its tip); the date and the
// amount read whole, the least the heading takes.
class ClaimHeading : public QLabel {
public:
    explicit ClaimHeading(QWidget* parent = nullptr);

    // The heading of three parts, the middle one (a name) cut first.
    void setParts(const QString& lead, const QString& name, const QString& tail);
    // A heading of one part, read whole.
    void setWhole(const QString& text) { setParts(text, {}, {}); }
    QString whole() const { return lead_ + name_ + tail_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize withMargins(int textWidth) const;
    void fit();

    QString lead_, name_, tail_;
};

} // namespace claims
