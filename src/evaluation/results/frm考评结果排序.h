#pragma once

#include "evaluation/results/ResultsService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace platform {
class AppError;
class BarChartView;
class ElidedLabel;
class FlexGrid;
}

namespace evaluation::results {

// Ranks the published sheets of one run by score: the list, the run's
// figures, bar charts of the best and (from twenty objects) the ten lowest,
// the ranks stored on request and the list handed to the Excel export.
class frm考评结果排序 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评结果排序(shell::Session& session, QWidget* parent = nullptr);

    double 获取满分值(qint64 itemId);
    void ClearLabel();
    void Combo1_Click();
    void Combo2_Click();
    void Command1_Click();
    void Command2_Click();

    // The bar heights the charts show now, place 1 first (for a look in tests).
    QList<double> topBars() const;
    QList<double> bottomBars() const;

protected:
    void activated() override;

private:
    QWidget* makeChart(QWidget* parent, const QString& name, const QStringList& places,
                       platform::BarChartView*& chart, const QColor& colour);
    void showTop(bool top);
    void showNames(const QStringList& top, const QStringList& bottom);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ResultsService service_;
    QList<RunByPeriod> runs_;
    QList<RankedSheet> ranked_;   // the grid's sheets as listed, in grid order
    double fullScore_ = 100;   // the scale of the bars

    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* Picture5 = nullptr;
    QFrame* Picture4 = nullptr;
    // Null where the chart library cannot be loaded: the figures and the
    // list still work then.
    platform::BarChartView* topChart_ = nullptr;
    platform::BarChartView* bottomChart_ = nullptr;
    bool chartFailureShown_ = false;
    QLabel* Label3[4] = {};
    QLabel* Label6[4] = {};
    QLabel* Label11[3] = {};
    // The name lists: a long name is cut at the end rather than widening the
    // window, and reads whole as the label's tip.
    platform::ElidedLabel* Label2[10] = {};
    platform::ElidedLabel* Label9[10] = {};
};

} // namespace evaluation::results
