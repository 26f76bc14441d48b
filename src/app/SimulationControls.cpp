// The Inputs window's controls of a simulation: run, pause, steps, scan time, speed, breakpoints,
// plant.
#include "app/SimulationControls.h"

#include "app/Simulation.h"
#include "document/Error.h"
#include "runtime/Signals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace torvale {
namespace {

struct SpeedChoice {
    const char* caption;
    double speed;
};
constexpr SpeedChoice Speeds[] = {
    {"0.1 \u00d7", 0.1},
    {"0.2 \u00d7", 0.2},
    {"0.5 \u00d7", 0.5},
    {"1 \u00d7", 1},
    {"2 \u00d7", 2},
    {"5 \u00d7", 5},
    {"10 \u00d7", 10},
    {"20 \u00d7", 20},
    {"50 \u00d7", 50},
    {"100 \u00d7", 100},
    {"as fast as possible", ControllerDriver::Fastest},
};

Condition BreakpointCondition(const std::string& text) {
    return ParseCondition(ConditionWords(text), "Y0 on", "D5 > 100");
}

} // namespace

SimulationControls::SimulationControls(const std::vector<QAction*>& actions, QWidget* parent)
    : QWidget(parent) {
    setObjectName("SimulationControls");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* buttons = new QHBoxLayout;
    for (QAction* action : actions) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setObjectName(action->objectName() + "Button");
        buttons->addWidget(button);
    }
    stepCount_ = new QSpinBox(this);
    stepCount_->setObjectName("StepCount");
    stepCount_->setRange(1, 1'000'000);
    stepCount_->setValue(10);
    stepCount_->setToolTip("the scans Step N runs");
    buttons->addWidget(stepCount_);
    buttons->addStretch();
    column->addLayout(buttons);

    auto* timing = new QHBoxLayout;
    timing->addWidget(new QLabel("Scan", this));
    scanTime_ = new QSpinBox(this);
    scanTime_->setObjectName("ScanTime");
    scanTime_->setRange(ControllerDriver::ShortestScanMs, ControllerDriver::LongestScanMs);
    scanTime_->setValue(10);
    scanTime_->setSuffix(" ms");
    timing->addWidget(scanTime_);
    timing->addWidget(new QLabel("Speed", this));
    speed_ = new QComboBox(this);
    speed_->setObjectName("SpeedFactor");
    for (const auto& choice : Speeds)
        speed_->addItem(QString::fromUtf8(choice.caption), choice.speed);
    speed_->setCurrentIndex(3);
    speed_->setToolTip("controller time against wall time");
    timing->addWidget(speed_);
    timing->addStretch();
    column->addLayout(timing);
    connect(scanTime_, &QSpinBox::valueChanged, this, [this] { ApplySpeed(); });
    connect(speed_, &QComboBox::currentIndexChanged, this, [this] { ApplySpeed(); });

    status_ = new QLabel(this);
    status_->setObjectName("SimulationStatus");
    status_->setWordWrap(true);
    column->addWidget(status_);

    auto* breakRow = new QHBoxLayout;
    breakpointText_ = new QLineEdit(this);
    breakpointText_->setObjectName("BreakpointText");
    breakpointText_->setPlaceholderText("break on: Y0 on, D5 > 100");
    auto* add = new QPushButton("Add", this);
    add->setObjectName("AddBreakpoint");
    auto* remove = new QPushButton("Remove", this);
    remove->setObjectName("RemoveBreakpoint");
    breakRow->addWidget(breakpointText_, 1);
    breakRow->addWidget(add);
    breakRow->addWidget(remove);
    column->addLayout(breakRow);
    breakpoints_ = new QListWidget(this);
    breakpoints_->setObjectName("BreakpointList");
    breakpoints_->setToolTip("a ticked breakpoint pauses the scan its condition turns true on");
    breakpoints_->setMaximumHeight(80);
    column->addWidget(breakpoints_);
    auto addTyped = [this] {
        std::string why;
        if (AddBreakpoint(breakpointText_->text().toLatin1().toStdString(), why))
            breakpointText_->clear();
        else
            emit Refused(QString::fromLatin1(why.c_str()));
    };
    connect(add, &QPushButton::clicked, this, addTyped);
    connect(breakpointText_, &QLineEdit::returnPressed, this, addTyped);
    connect(remove, &QPushButton::clicked, this, [this] {
        delete breakpoints_->currentItem();
        ApplyBreakpoints();
    });
    connect(breakpoints_, &QListWidget::itemChanged, this, [this] { ApplyBreakpoints(); });

    auto* plantRow = new QHBoxLayout;
    auto* loadPlant = new QPushButton("Load plant\u2026", this);
    loadPlant->setObjectName("LoadPlant");
    plantName_ = new QLabel("no plant", this);
    plantName_->setObjectName("PlantName");
    plantRow->addWidget(loadPlant);
    plantRow->addWidget(plantName_, 1);
    column->addLayout(plantRow);
    connect(loadPlant, &QPushButton::clicked, this, &SimulationControls::LoadPlantAsked);

    statusTimer_ = new QTimer(this);
    statusTimer_->setInterval(200);
    connect(statusTimer_, &QTimer::timeout, this, &SimulationControls::ShowStatus);
}

void SimulationControls::SetSimulation(Simulation* simulation) {
    simulation_ = simulation;
    if (simulation_) {
        ApplySpeed();
        ApplyBreakpoints();
        simulation_->SetPlant(plant_);
        connect(simulation_, &Simulation::StateChanged, this, &SimulationControls::ShowStatus);
        statusTimer_->start();
    } else {
        statusTimer_->stop();
    }
    ShowStatus();
}

int SimulationControls::StepCount() const {
    return stepCount_->value();
}

bool SimulationControls::AddBreakpoint(const std::string& text, std::string& why) {
    Condition condition;
    try {
        condition = BreakpointCondition(text);
    } catch (const TorvaleError& error) {
        why = "'" + text + "': " + error.what();
        return false;
    }
    auto* item = new QListWidgetItem(QString::fromLatin1(condition.text.c_str()));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    const QSignalBlocker quiet(breakpoints_);
    breakpoints_->addItem(item);
    ApplyBreakpoints();
    return true;
}

void SimulationControls::ApplyBreakpoints() {
    if (!simulation_) return;
    // The list is the truth; the driver's breakpoints follow it in its order.
    Breakpoints& breaks = simulation_->Breaks();
    breaks.Clear();
    for (int row = 0; row < breakpoints_->count(); ++row) {
        const QListWidgetItem* item = breakpoints_->item(row);
        const int number = breaks.Add(BreakpointCondition(item->text().toLatin1().toStdString()),
                                      simulation_->Engine());
        breaks.SetEnabled(number, item->checkState() == Qt::Checked);
    }
}

void SimulationControls::ApplySpeed() {
    if (!simulation_) return;
    simulation_->SetScanMs(scanTime_->value());
    simulation_->SetSpeed(speed_->currentData().toDouble());
}

void SimulationControls::SetPlant(std::vector<PlantRule> rules, const std::string& name) {
    plant_ = std::move(rules);
    plantName_->setText(plant_.empty() ? "no plant" : QString::fromLocal8Bit(name.c_str()));
    plantName_->setToolTip(QString::number(plant_.size()) +
                           (plant_.size() == 1 ? " rule" : " rules"));
    if (simulation_) simulation_->SetPlant(plant_);
}

void SimulationControls::ShowStatus() {
    if (!simulation_) {
        status_->setText("not simulating");
        return;
    }
    const ControllerDriver& driver = simulation_->Driver();
    std::string text = driver.StatusText();
    // At a breakpoint, the value that made it hit.
    if (driver.State() == RunState::AtBreakpoint) {
        const int signal = driver.HitCondition().signal;
        text += ": " + SignalName(signal) + " = " +
                ValueText(signal, SignalValue(simulation_->Engine(), signal));
    }
    status_->setText(QString::fromLatin1(text.c_str()));
}

} // namespace torvale
