// The "Timing chart" window: chosen devices over controller time, from a simulation or a connected
// controller.
#include "app/TimingChartWindow.h"

#include "document/Error.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace torvale {
namespace {

constexpr int MostRows = 32;
constexpr double FinestMsPerPixel = 0.05, CoarsestMsPerPixel = 60'000;

} // namespace

TimingChartPlot::TimingChartPlot(QWidget* parent) : QWidget(parent) {
    setObjectName("TimingChart");
    setMinimumSize(400, ChartHeight(4));
    setMouseTracking(false);
}

void TimingChartPlot::paintEvent(QPaintEvent*) {
    if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
    static const ChangeRecorder none;
    PaintTimingChart(image_, history ? *history : none, devices, view, texts_, summary_);
    QPainter(this).drawImage(0, 0, image_);
}

void TimingChartPlot::mousePressEvent(QMouseEvent* event) {
    if (event->position().x() < ChartNameWidth) return;
    view.cursorMs = TimeOfX(view, static_cast<int>(event->position().x()));
    emit CursorMoved();
    update();
}

void TimingChartPlot::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) mousePressEvent(event);
}

void TimingChartPlot::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) return;
    if (event->modifiers() & Qt::ControlModifier)
        emit Zoomed(notches > 0 ? 0.5 : 2.0, static_cast<int>(event->position().x()));
    else
        emit Scrolled(-notches * 100);
    event->accept();
}

TimingChartWindow::TimingChartWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("TimingChartWindow");
    setWindowTitle("Timing chart");
    auto* column = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    tools->addWidget(new QLabel("Devices", this));
    signalText_ = new QLineEdit(this);
    signalText_->setObjectName("ChartSignals");
    signalText_->setPlaceholderText("X0,Y0,D5 (empty: every device that changed)");
    tools->addWidget(signalText_, 1);
    auto button = [&](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(tip);
        tools->addWidget(b);
        return b;
    };
    QToolButton* zoomIn = button("ChartZoomIn", "+", "zoom in (Ctrl+wheel)");
    QToolButton* zoomOut = button("ChartZoomOut", "\u2212", "zoom out (Ctrl+wheel)");
    follow_ = button("ChartFollow", "Follow", "keep the latest time in view");
    follow_->setCheckable(true);
    follow_->setChecked(true);
    QToolButton* exportVcd =
        button("ChartExportVcd", "Export VCD\u2026", "the recorded history as a value change dump");
    column->addLayout(tools);

    plot_ = new TimingChartPlot(this);
    column->addWidget(plot_, 1);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName("ChartScroll");
    column->addWidget(scroll_);
    cursorTime_ = new QLabel(this);
    cursorTime_->setObjectName("ChartCursorTime");
    column->addWidget(cursorTime_);

    connect(signalText_, &QLineEdit::returnPressed, this, [this] {
        std::string why;
        if (!ChooseSignals(signalText_->text().toLatin1().toStdString(), why))
            emit Refused(QString::fromLatin1(why.c_str()));
    });
    connect(zoomIn, &QToolButton::clicked, this, [this] { Zoom(0.5); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { Zoom(2); });
    connect(follow_, &QToolButton::toggled, this, [this] { Refresh(); });
    connect(exportVcd, &QToolButton::clicked, this, &TimingChartWindow::ExportAsked);
    connect(scroll_, &QScrollBar::sliderMoved, this, [this](int value) {
        follow_->setChecked(false);
        plot_->view.startMs = value;
        plot_->update();
    });
    connect(plot_, &TimingChartPlot::CursorMoved, this, &TimingChartWindow::ShowCursorTime);
    connect(plot_, &TimingChartPlot::Scrolled, this, [this](int pixels) {
        follow_->setChecked(false);
        plot_->view.startMs += static_cast<std::int64_t>(pixels * plot_->view.msPerPixel);
        Refresh();
    });
    connect(plot_, &TimingChartPlot::Zoomed, this, [this](double factor, int atX) {
        // The time under the mouse stays where it is.
        const std::int64_t anchor = TimeOfX(plot_->view, atX);
        Zoom(factor);
        if (!follow_->isChecked())
            plot_->view.startMs =
                anchor - static_cast<std::int64_t>((atX - ChartNameWidth) * plot_->view.msPerPixel);
        Refresh();
    });

    refresh_ = new QTimer(this);
    refresh_->setInterval(100);
    connect(refresh_, &QTimer::timeout, this, &TimingChartWindow::Refresh);
    refresh_->start();
    resize(900, ChartHeight(8) + 90);
}

void TimingChartWindow::SetHistory(const ChangeRecorder* history) {
    plot_->history = history;
    plot_->view.cursorMs.reset();
    ShowCursorTime();
    Refresh();
}

bool TimingChartWindow::ChooseSignals(const std::string& text, std::string& why) {
    std::vector<int> chosen;
    if (text.find_first_not_of(' ') != std::string::npos) {
        try {
            chosen = ParseSignalList(text);
        } catch (const TorvaleError& error) {
            why = error.what();
            return false;
        }
    }
    if (chosen.size() > MostRows) {
        why = "the chart shows up to 32 devices";
        return false;
    }
    chosen_ = chosen;
    signalText_->setText(QString::fromLatin1(text.c_str()));
    Refresh();
    return true;
}

void TimingChartWindow::PutCursorAt(std::int64_t timeMs) {
    plot_->view.cursorMs = timeMs;
    follow_->setChecked(false);
    // The cursor in the middle of the plot.
    const int plotWidth = std::max(plot_->width() - ChartNameWidth, 1);
    plot_->view.startMs =
        timeMs - static_cast<std::int64_t>(plotWidth / 2 * plot_->view.msPerPixel);
    ShowCursorTime();
    Refresh();
}

void TimingChartWindow::Zoom(double factor) {
    ChartView& view = plot_->view;
    const int plotWidth = std::max(plot_->width() - ChartNameWidth, 1);
    const std::int64_t middle =
        view.startMs + static_cast<std::int64_t>(plotWidth / 2 * view.msPerPixel);
    view.msPerPixel = std::clamp(view.msPerPixel * factor, FinestMsPerPixel, CoarsestMsPerPixel);
    view.startMs = middle - static_cast<std::int64_t>(plotWidth / 2 * view.msPerPixel);
    Refresh();
}

void TimingChartWindow::Refresh() {
    const ChangeRecorder* history = plot_->history;
    plot_->devices = chosen_;
    if (chosen_.empty() && history)
        for (int signal = 0; signal < SignalCount && plot_->devices.size() < MostRows; ++signal)
            if (!SignalName(signal).empty() && history->HasHistory(signal))
                plot_->devices.push_back(signal);
    plot_->setMinimumHeight(ChartHeight(static_cast<int>(plot_->devices.size())));
    if (history && !history->Empty()) {
        if (follow_->isChecked()) FollowEnd();
        const QSignalBlocker quiet(scroll_);
        const int plotWidth = std::max(plot_->width() - ChartNameWidth, 1);
        const auto visibleMs = static_cast<std::int64_t>(plotWidth * plot_->view.msPerPixel);
        scroll_->setRange(
            static_cast<int>(history->StartMs()),
            static_cast<int>(std::max(history->StartMs(), history->EndMs() - visibleMs / 2)));
        scroll_->setPageStep(static_cast<int>(std::min<std::int64_t>(visibleMs, 1'000'000'000)));
        scroll_->setValue(static_cast<int>(plot_->view.startMs));
    }
    plot_->update();
}

void TimingChartWindow::FollowEnd() {
    const int plotWidth = std::max(plot_->width() - ChartNameWidth, 1);
    // The latest time a tenth from the right edge, so new changes come in sight.
    plot_->view.startMs = plot_->history->EndMs() -
                          static_cast<std::int64_t>(plotWidth * 0.9 * plot_->view.msPerPixel);
}

void TimingChartWindow::ShowCursorTime() {
    const auto& cursor = plot_->view.cursorMs;
    cursorTime_->setText(cursor
                             ? QString::fromLatin1(("cursor at " + ChartTimeText(*cursor)).c_str())
                             : "click the chart to read the values at a time");
}

} // namespace torvale
