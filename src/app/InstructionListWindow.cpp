// The instruction list window "Cmd_List VIEW".
#include "app/InstructionListWindow.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace torvale {
namespace {

const QColor ListGreen(0, 128, 0);

QTableWidgetItem* Cell(const QString& text, bool heading) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | (heading ? Qt::NoItemFlags : Qt::ItemIsSelectable));
    item->setForeground(ListGreen);
    return item;
}

} // namespace

// A tool window of its owner stays above the owner alone: kept above every
// window, it would cover the owner's file dialogs.
InstructionListWindow::InstructionListWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName("Form3");
    setWindowTitle("Cmd_List VIEW");
    resize(458, 283);
    move(163, 355);

    // The heading row is the table's own header, so it stays in place while
    // the steps scroll under it; row r of the table is step r.
    instructionGrid = new QTableWidget(1, 6, this);
    instructionGrid->setObjectName("StringGrid2");
    instructionGrid->verticalHeader()->hide();
    instructionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    instructionGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    instructionGrid->setTabKeyNavigation(true);
    QFont font("Liberation Sans"); // Arial's metrics
    font.setPixelSize(11);
    font.setBold(true);
    instructionGrid->setFont(font);
    const int widths[] = {40, 80, 80, 80, 80, 80};
    for (int c = 0; c < 6; ++c)
        instructionGrid->setColumnWidth(c, widths[c]);
    instructionGrid->verticalHeader()->setMinimumSectionSize(1);
    instructionGrid->verticalHeader()->setDefaultSectionSize(16);
    const char* const headers[] = {"No.", "Cmd", "Data...", "...", "...", "..."};
    for (int c = 0; c < 6; ++c)
        instructionGrid->setHorizontalHeaderItem(c, Cell(headers[c], true));
    instructionGrid->horizontalHeader()->setFixedHeight(16);
    instructionGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    instructionGrid->horizontalHeader()->setHighlightSections(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(instructionGrid);
}

void InstructionListWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit Closed();
}

void InstructionListWindow::ShowInstructionList(const InstructionList& list) {
    instructionGrid->setRowCount(static_cast<int>(list.size()));
    for (int step = 0; step < static_cast<int>(list.size()); ++step) {
        instructionGrid->setItem(step, 0, Cell(QString::number(step), true));
        const Instruction instruction = list[step];
        for (int c = 1; c < 6; ++c) {
            const std::size_t field = static_cast<std::size_t>(c - 1);
            const QString text =
                field < instruction.size() ? QString::fromLatin1(instruction[field]) : QString();
            instructionGrid->setItem(step, c, Cell(text, false));
        }
    }
}

} // namespace torvale
