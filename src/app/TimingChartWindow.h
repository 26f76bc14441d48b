// The "Timing chart" window: chosen devices over controller time, from a simulation or a connected
// controller.
#pragma once

#include "runtime/ChangeRecorder.h"
#include "view/TimingChart.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;
class QToolButton;

namespace torvale {

// The plot itself: paints the chart image and turns clicks into the cursor and
// the wheel into scrolling (Ctrl: zoom).
class TimingChartPlot : public QWidget {
    Q_OBJECT
  public:
    explicit TimingChartPlot(QWidget* parent);
    ChartView view;
    const ChangeRecorder* history = nullptr;
    std::vector<int> devices;

  signals:
    void CursorMoved();
    void Scrolled(int pixels);
    void Zoomed(double factor, int atX);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QImage image_;
    ChartTexts texts_;
    ChartSummary summary_;
};

class TimingChartWindow : public QWidget {
    Q_OBJECT
  public:
    explicit TimingChartWindow(QWidget* parent);

    // The history shown, not owned; null shows an empty chart.
    void SetHistory(const ChangeRecorder* history);
    const ChangeRecorder* History() const { return plot_->history; }
    // The signals chosen, or every one with a history (at most 32) when none is.
    const std::vector<int>& Signals() const { return plot_->devices; }
    // The signals the user named; none when the chart shows what changed.
    const std::vector<int>& Chosen() const { return chosen_; }
    // Names the signals: "X0,Y0,D5"; false with the reason when a name is none.
    bool ChooseSignals(const std::string& text, std::string& why);
    void PutCursorAt(std::int64_t timeMs);
    const ChartView& View() const { return plot_->view; }
    void Zoom(double factor);
    void Refresh();

  signals:
    void ExportAsked();
    void Refused(const QString& why);

  private:
    void FollowEnd();
    void ShowCursorTime();

    TimingChartPlot* plot_;
    QLineEdit* signalText_;
    QToolButton* follow_;
    QScrollBar* scroll_;
    QLabel* cursorTime_;
    QTimer* refresh_;
    std::vector<int> chosen_;
};

} // namespace torvale
